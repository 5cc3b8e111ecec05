// CPrincessResult: the princess stage result (scene 71): grades the battle, keeps the records, hires knights and counts it all up in its window while the princess hops.
#pragma once

#include <cstdint>
#include <memory>

#include "modes/princess/result/PrincessResultRules.h"
#include "modes/princess/ui/CPrincessUICtr.h"
#include "runtime/draw/DrawPacket.h"

class CBaseUI;
class CPrincessEffectSet;
class CPrincessUIWindow;
class CPrincessZemra;
struct PrincessEffect;

class CPrincessResult : public CPrincessUICtr {
 public:
  static constexpr int kSceneId = 71;
  static constexpr int kPostEventSceneId = 73;
  static constexpr const char* kWindowDesign = "PrincessResultWin";
  static constexpr const char* kBackdropDesign = "PrincessResultBG";
  static constexpr const char* kMusic = "BGM_OUJO_RESULT";
  static constexpr const char* kClassRow = "PrincessClass";
  static constexpr int kNewRecordEffect = 130;
  static constexpr int32_t kTimeStep = 43;     // 60ths a frame while the time counts up
  static constexpr int32_t kScoreStep = 1847;  // points a frame while the score counts up
  static constexpr int32_t kPause = 30;        // frames between the lines
  static constexpr int32_t kKnightBeat = 3;    // frames between two knights paid for
  static constexpr int32_t kScoreShownTimes = 100;
  // The display's states: waits (0, 2, 4, 6), the time and score counting up
  // (1, 3), the rank (5), the knights paid for one by one (7), everything
  // shown (8) and gone (9).
  enum Display : uint8_t {
    kWaitTime = 0,
    kCountTime = 1,
    kWaitScore = 2,
    kCountScore = 3,
    kWaitRank = 4,
    kShowRank = 5,
    kWaitKnights = 6,
    kCountKnights = 7,
    kAllShown = 8,
    kLeft = 9,
  };

  CPrincessResult();
  ~CPrincessResult() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  // One frame of the display with decide pressed or not; Update reads the key.
  void Step(bool decide);

  const princessresult::StageOutcome& Outcome() const { return outcome_; }
  uint8_t DisplayState() const { return display_; }
  uint8_t ShownState() const { return shown_; }
  uint32_t ShownTime() const { return shownTime_; }
  uint32_t ShownScore() const { return shownScore_; }
  int32_t ShownGold() const { return shownGold_; }
  int32_t ShownKnights() const { return shownKnights_; }
  const PrincessEffect* Picture() const { return picture_; }
  CBaseUI* WindowRoot() const;
  CBaseUI* BackdropRoot() const;

 private:
  void Count(bool decide);
  void Show(uint8_t shown);
  void ShowGold();
  void ShowBackdropGold();
  void SetText(const char* node, const char* text);
  void SetCaption(const char* node, const char* textName);
  void MakePicture();
  void LeaveForEvent();

  CPrincessZemra* root_ = nullptr;
  std::unique_ptr<CPrincessEffectSet> effects_;
  PrincessEffect* picture_ = nullptr;
  CPrincessUIWindow* window_ = nullptr;  // the base's window while it is the result's
  std::unique_ptr<CPrincessUIWindow> backdrop_;
  int32_t classBaseRow_ = -1;
  uint8_t display_ = kWaitTime;
  uint8_t shown_ = kWaitTime;
  princessresult::KnightHiring hiring_;
  princessresult::StageOutcome outcome_;
  uint32_t shownStageScore_ = 0;  // the scores as shown: 100 times the points
  uint32_t shownBestScore_ = 0;
  int32_t wait_ = kPause;
  uint32_t shownTime_ = 0;
  uint32_t shownScore_ = 0;
  int32_t shownGold_ = 0;
  int32_t shownKnights_ = 0;
  DrawPacket packet_{};
};
