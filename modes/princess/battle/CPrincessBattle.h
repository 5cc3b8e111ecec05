// CPrincessBattle: the princess battle scene on layer 2 - it makes, owns and joins every object of one stage, runs the stage clock, the pause dialogs and the frame's fixed order, and ends the stage in the result, game-over, retry or stage-select scene.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "modes/princess/battle/PrincessScriptStage.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "modes/princess/ui/CPrincessUICtr.h"
#include "runtime/draw/DrawPacket.h"

class CGameTimer;
class CPrincessArrowSet;
class CPrincessEnemySet;
class CPrincessFeature;
class CPrincessGate;
class CPrincessGoddess;
class CPrincessGroupSet;
class CPrincessHUD;
class CPrincessKnightSet;
class CPrincessMapCtr;
class CPrincessPlayer;
class CPrincessTreasureSet;
class CPrincessZemra;
struct PrincessBattleLinks;

class CPrincessBattle : public CPrincessUICtr, public PrincessBattleClock {
 public:
  static constexpr int kSceneId = 70;
  static constexpr int kResultSceneId = 71;
  static constexpr int kStageSelectSceneId = 69;
  static constexpr int kGameOverSceneId = 75;
  // The label a stage's own script opens with.
  static constexpr const char* kStartLabel = "Start";
  static constexpr uint32_t kEngineOwner = 0x30000;
  static constexpr int kStageEndFlag = 198;
  static constexpr int kGoalFlag = 199;
  static constexpr int kCoolDowns = 4;
  static constexpr int32_t kDisplayValue = 100;
  static constexpr int kSoundPause = 4;
  static constexpr int kSoundCountdown = 10;
  // The countdown beeps only below this shown time.
  static constexpr int32_t kCountdownFromMs = 4000;
  // Frames after the princess's fall before the knights' loss ends the stage.
  static constexpr int32_t kFallenWait = 100;
  static constexpr const char* kPauseDesign = "PrincessPauseOnGame";
  static constexpr const char* kRetryDesign = "PrincessPauseRetry";
  static constexpr const char* kRetireDesign = "PrincessPauseRetire";
  static constexpr int kFadeFrames = 15;

  // Every part made in order (each registers with the root) and joined; the
  // stage clock becomes the root's timer; the fade-in starts.
  CPrincessBattle();
  ~CPrincessBattle() override;

  // The battle on layer 2, or null while another princess scene runs there.
  static CPrincessBattle* GetCurrent();

  // The stage of the root's current setting: its flags, dictionary, scripts,
  // map, objects and feature.
  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int PreUpdate() override;
  int Update() override;
  int Draw() override;
  int PostDraw() override;

  // ---- the stage's ends ----
  void GoGameOver();
  void GoRetire();
  void GoRetry();
  // The root's result record filled first.
  void GoResult();

  // The pause dialog with the cursor on the entry.
  void OpenPause(int32_t cursor);
  // The pause dialog's answers; false refuses the entry.
  bool OnPauseDialog(int32_t value);
  bool OnRetryDialog(int32_t value);
  bool OnRetireDialog(int32_t value);

  // Where the battle's own sounds go; null (the default) plays them.
  using SoundSink = void (*)(int number);
  static void SetSoundSink(SoundSink sink);

  // ---- the clock the timed units and the sets read ----
  uint32_t ShownRemainingMs() const override;
  uint32_t FrameCounter() const override { return static_cast<uint32_t>(frameCounter); }
  uint32_t DisplayValue() const override { return static_cast<uint32_t>(displayValue); }
  // The remaining time set (a purchase); nothing without a clock.
  void SetRemainingMs(int32_t ms);
  bool CoolDownRunning(int n) const { return n >= 1 && n <= kCoolDowns && coolDowns[n - 1] > 0; }

  // ---- the parts ----
  PrincessScriptStage& Scripts() const { return *scripts_; }
  CPrincessHUD& Hud() const { return *hud_; }
  CPrincessMapCtr& Map() const { return *map_; }
  CPrincessPlayer& Player() const { return *player_; }
  CPrincessGoddess& Goddess() const { return *goddess_; }
  CPrincessGate& Gate() const { return *gate_; }
  CPrincessArrowSet& Arrows() const { return *arrows_; }
  CPrincessEnemySet& Enemies() const { return *enemies_; }
  CPrincessGroupSet& Groups() const { return *groups_; }
  CPrincessKnightSet& Knights() const { return *knights_; }
  CPrincessTreasureSet& Treasures() const { return *treasures_; }
  CPrincessFeature* Feature() const { return feature_.get(); }
  CGameTimer* Timer() const { return timer_.get(); }
  PrincessBattleLinks& Links() const { return *links_; }

  // ---- state ----
  bool winRequest = false;
  int32_t frameCounter = 0;
  int32_t gold = 0;
  int32_t score = 0;
  int32_t playFrames = 0;
  int32_t displayValue = kDisplayValue;
  int32_t groupBonus = 0;
  int32_t cycleTokens = 0;  // cycle tokens still on the stage
  std::array<int32_t, kCoolDowns> coolDowns{};  // 1 strong arrows, 2 knights, 3 terrain, 4 rapid fire
  bool timeUp = false;
  bool knightsGone = false;

 private:
  // The feature of the stage setting's kind (1 to 8), or none.
  void MakeFeature(int32_t kind);
  // Scenes 3 and 4 emptied and the scene asked for on layer 2.
  static void Leave(int sceneId);
  static void PlaySound(int number);
  // A confirmation's answer: 1 leaves the stage that way, 2 goes back to the
  // pause dialog on the entry that led here.
  bool OnConfirmDialog(int32_t value, void (CPrincessBattle::*leave)(), int32_t back);
  void CountDownCoolDowns();
  void CheckKnights();

  CPrincessZemra* root_ = nullptr;
  std::unique_ptr<PrincessBattleLinks> links_;
  std::unique_ptr<CGameTimer> timer_;
  std::unique_ptr<CPrincessHUD> hud_;
  std::unique_ptr<PrincessScriptStage> scripts_;
  std::unique_ptr<CPrincessMapCtr> map_;
  std::unique_ptr<CPrincessPlayer> player_;
  std::unique_ptr<CPrincessGoddess> goddess_;
  std::unique_ptr<CPrincessGate> gate_;
  std::unique_ptr<CPrincessArrowSet> arrows_;
  std::unique_ptr<CPrincessEnemySet> enemies_;
  std::unique_ptr<CPrincessGroupSet> groups_;
  std::unique_ptr<CPrincessKnightSet> knights_;
  std::unique_ptr<CPrincessTreasureSet> treasures_;
  std::unique_ptr<CPrincessFeature> feature_;
  DrawPacket worldPacket_{};
  DrawPacket shadowPacket_{};
  DrawPacket hudPacket_{};
};
