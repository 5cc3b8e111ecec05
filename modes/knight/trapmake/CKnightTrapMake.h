// CKnightTrapMake: the night before a knight battle (scene 59): tools made against a time budget, the rest turned into bonuses by sleeping.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"
#include "modes/knight/root/KnightGuide.h"

class CBaseUI;
class CKnightZemra;
struct KnightSaveRecord;

class CKnightTrapMake : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 59;
  static constexpr int kBattleSceneId = 60;
  static constexpr int kStageSelectSceneId = 58;
  static constexpr const char* kDesign = "KnightTrapMake";
  static constexpr const char* kMusic = "KISI_YONABE";
  static constexpr int kTools = 5;
  // Cursor 1..5 a tool, 6 sleep, -1 none.
  static constexpr int kSleepEntry = 6;
  static constexpr int kNoCursor = -1;
  static constexpr int kGuideSize = knightguide::kSize;
  static constexpr int kGuideLines = knightguide::kLines;
  static constexpr int kTimeSlot = 0;
  static constexpr int kFirstGuideSlot = 1;
  static constexpr int kPromptSlot = 4;
  static constexpr int kFadeInFrames = 30;
  static constexpr int kBuildSoundFrames = 90;
  static constexpr int kBuildSoundPeriod = 30;
  static constexpr int kBuildSound = 50;
  static constexpr int kLevelText = 286;
  enum Sound : int { kSoundDecide = 0, kSoundMove = 1, kSoundCancel = 2, kSoundRefused = 3 };
  enum State : int32_t {
    kStateIdle = 0,
    kStateFadeIn = 1,
    kStateWaitFadeIn = 2,
    kStateSettle = 3,
    kStateGuide = 4,
    kStateInput = 5,
    kStateChosen = 6,
    kStateFadeOut = 7,
    kStateWaitFadeOut = 8,
    kStateGoNext = 9,
  };

  CKnightTrapMake();
  ~CKnightTrapMake() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  // Clears the guide slots and fills them with entry i's guide (0..4 a tool, 5 sleep).
  void ShowGuide(int i);
  // The time left as a share of the budget, turned into the root's two bonuses.
  void ConvertRestTime();

  int32_t Budget() const { return budget_; }
  int32_t TimeLeft() const { return timeLeft_; }
  int32_t Cost() const { return cost_; }
  int32_t MadeCount() const { return madeCount_; }
  int32_t Cursor() const { return cursor_; }
  int32_t GetState() const { return state_; }
  int32_t NextScene() const { return nextScene_; }
  bool Skipping() const { return skip_; }
  CKnightZemra* Root() const { return root_; }
  // The last sound effect the scene played (-1 none) and the building knocks so far.
  int32_t LastSound() const { return lastSound_; }
  int32_t BuildKnocks() const { return buildKnocks_; }
  // Guide line n as shown, or null past the lines shown.
  const char* GuideLine(int n) const { return guide_.Line(n); }
  // Makable tool i's level in the save record; 0 without one or outside 0..4.
  int32_t ToolLevel(int i) const;

  // Node callbacks of the design; each node's work number is its entry 0..5.
  static int IconBaseNode(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int IconNode(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int FontNode(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);
  static int FireNode(int message, int32_t argument, CSeqSkeleton* owner, CBaseUI* node);

 private:
  // Each step reports whether the state machine moves on.
  bool StartFadeIn();
  bool IsFadeDone() const;
  bool HandleInput();
  bool StartFadeOut();
  bool WaitFadeOut();
  bool GoNext();
  bool Full() const { return timeLeft_ < cost_ || madeCount_ >= kTools; }
  void MakeTool(int i);
  void ShowTimeLeft() const;
  void Sound(int number);
  void DrawPrompts() const;

  KnightSaveRecord* save_ = nullptr;
  CKnightZemra* root_ = nullptr;
  CBaseUI* design_ = nullptr;
  int32_t budget_ = 0;
  int32_t timeLeft_ = 0;
  int32_t madeCount_ = 0;
  int32_t cost_ = 0;
  bool skip_ = false;
  int32_t state_ = kStateIdle;
  int32_t nextScene_ = 0;
  int32_t cursor_ = 1;
  int32_t lastSound_ = -1;
  int32_t buildKnocks_ = 0;
  knightguide::GuideText guide_;
};
