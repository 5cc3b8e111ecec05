// CPrincessFeature_Blaze: the jointed monster of a head and two arms of a shoulder and five links that chases the princess and pushes her along, hangs curtains of flames from its arms on the script's word, and opens the gate when it is gone.
#pragma once

#include <array>
#include <cstdint>

#include "modes/princess/features/CPrincessOwnedFeature.h"

class CPrincessFeature_Blaze : public CPrincessOwnedFeature {
 public:
  enum State : int32_t { kWaiting = 0, kAppeared = 1, kFighting = 2, kAllGone = 3, kFinished = 4 };
  static constexpr int32_t kHeadUnit = 330;
  static constexpr int32_t kShoulderUnit = 331;
  static constexpr int32_t kLinkUnit = 332;
  static constexpr int32_t kFlameUnit = 334;
  static constexpr int kLinksPerArm = 5;
  static constexpr int kFlamesPerCurtain = 25;
  static constexpr int32_t kUnbeatenPoints = 32000;
  static constexpr const char* kGateSound = "SE_OUJOGATE_OPEN";

  explicit CPrincessFeature_Blaze(PrincessFeatureLinks* links = nullptr);

  void Update() override;
  // Walks the head toward the position.
  void MoveTo(const Vec2& position, float speed) override;
  bool IsMoving() const override;
  // On: a curtain of flames hung from each arm's end.
  void SetActive(bool on) override;
  void SetAngle(float radians) override { flameAngle = radians; }
  // The monster dismissed: every part leaves play.
  void Trigger() override { dismissed = true; }

  static bool HeadCallback(PrincessFeatureEnemy* enemy, int message);
  static bool ShoulderCallback(PrincessFeatureEnemy* enemy, int message);
  static bool LinkCallback(PrincessFeatureEnemy* enemy, int message);
  static bool FlameCallback(PrincessFeatureEnemy* enemy, int message);

  PrincessFeatureEnemy* head = nullptr;
  std::array<PrincessFeatureEnemy*, 2> armEnd{};  // left, right: each arm's last link
  float flameAngle = 0.0f;
  bool active = false;
  bool dismissed = false;

 private:
  void Build();
  // A shoulder or link placed and flagged as the monster's part.
  PrincessFeatureEnemy* MakePart(int32_t unitId, PrincessFeatureCallback callback, uint8_t undefeatable);
  void HangCurtain(const PrincessFeatureEnemy& end, float side);
  // Each part's frame; true when it leaves play.
  bool HeadFrame(PrincessFeatureEnemy& part);
  bool Chase(PrincessFeatureEnemy& part);
  bool ShoulderFrame(PrincessFeatureEnemy& part);
  bool LinkFrame(PrincessFeatureEnemy& part);
  // Arrow hits that cannot beat it, and the escort's contact while no script runs.
  void HitUnbeaten(PrincessFeatureEnemy& part);
  // The princess pushed down out of the part's way.
  void Push(const PrincessFeatureEnemy& part);
  // A head, shoulder or link leaving: no more curtains can be hung.
  bool PartGone(PrincessFeatureEnemy* part);
  void Finish();
};
