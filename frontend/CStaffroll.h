// CStaffroll: the staff roll that ends a hero quest (scene 41), and the end-of-quest records it writes before the next hero scene.
#pragma once

#include <cstdint>

#include "runtime/ui/design/CUIDesignBase.h"

class CCscvTable;
class CDoriZemra;
class CUITex;
class OperateExpl;

// A design scene for the small layout: "DoriStaffeRoll_Contlor" opens the
// roll's design "DoriStaffeRoll", whose root carries the text roll's
// timeline and whose "wallpaper" node the end cue's and the flash's.
class CStaffroll : public CUIDesignBase {
 public:
  static constexpr int kSceneId = 41;
  static constexpr const char* kControlDesign = "DoriStaffeRoll_Contlor";
  static constexpr const char* kRollDesign = "DoriStaffeRoll";
  static constexpr const char* kWallpaperNode = "wallpaper";
  static constexpr const char* kPictureNode = "BG";
  static constexpr const char* kMusic = "BGM_DORI_STAFFEROLL";
  // The roll's timeline length and its two speeds (the step is the integer part).
  static constexpr int32_t kPeriod = 3780;
  static constexpr float kNormalSpeed = 2.6666667f;
  static constexpr float kFastSpeed = 53.333332f;
  // The wallpaper flashes white once the cue's counter passes this.
  static constexpr uint32_t kFlashAt = 3420;
  static constexpr uint32_t kFlashPeriod = 10;
  // Timeline kinds: the text roll, the end cue, the white flash.
  static constexpr int32_t kTimelineRoll = 0;
  static constexpr int32_t kTimelineCue = 1;
  static constexpr int32_t kTimelineFlash = 2;
  // Where the lines start (below the screen) and their centre x.
  static constexpr float kStartY = 746.6667f;
  static constexpr float kCentreX = 640.0f;
  static constexpr float kTextDepth = 10000.0f;
  // At most this many lines fit between the limits at once.
  static constexpr int kLineSlots = 16;
  // The button guide while rolling, and once decide moves on.
  static constexpr int kGuideRolling = 59;
  static constexpr int kGuideContinue = 25;
  static constexpr float kGuideDepth = 5000.0f;
  // The hero scenes the roll moves on to.
  static constexpr int kResultSceneId = 37;
  static constexpr int kStatsSceneId = 46;
  // Texture slots of the wallpaper picture and of the extra modes' logos.
  static constexpr int kWallpaperSlot = 95;
  static constexpr int kExtraLogoSlot = 96;
  // The two extra hero modes of the mode select.
  static constexpr int kModeFirstExtra = 4;
  static constexpr int kModeSecondExtra = 5;

  // The roll's own progress.
  enum Step : int {
    kStepRolling = 0,       // decide held fast-forwards
    kStepWaitDecide = 1,    // the roll has ended
    kStepFadingOut = 2,
    kStepClosing = 3,
  };

  // embedded: 0 as a scene; the credits page passes its own flag.
  explicit CStaffroll(uint8_t embedded = 0);
  // Embedded and never ended: the close hook runs and "Close" is fired while
  // the design is still open.
  ~CStaffroll() override;

  int Exit() override;

  // The hero root while layer 1 holds it, else null.
  static CDoriZemra* HeroRoot();

  // The end-of-quest records, each only while layer 1 holds the hero root.
  // A best-time mark for the evil-lord, princess and knight quests.
  void RecordBestTime();
  // Carries the quest's flags to later stages and closes the stage's record.
  void RecordDoriClear();
  // The completion marks of the root's current stage record.
  void UpdateStageRecord();

  float LineY() const { return y_; }
  float Speed() const { return speed_; }
  int32_t RowCount() const { return rowCount_; }
  int RollStep() const { return step_; }
  bool Fast() const { return fast_ != 0; }
  // Text slots the roll filled in its last call.
  int LinesShown() const { return linesShown_; }
  OperateExpl* Guide() const { return guide_; }

 protected:
  int OnOpen(int requestInt, const char* requestText, CBaseUI* root) override;
  int OnClose(CBaseUI* root) override;
  void UpdateUI() override;
  void OnTimeline(int32_t linkValue, UITimelineNode* link, CBaseUI* node, int32_t timelineValue) override;
  void RequestNextScene() override;

  // The depth the lines are drawn at.
  virtual float TextDepth() const { return kTextDepth; }
  // The end cue reached the end of the period (the credits wait for decide then).
  virtual void OnCue(UITimelineNode* link);

  // Attaches the roll's two timelines (the text roll and the end cue).
  void AttachRoll();
  // Kind 0: moves the lines by this call's share of the roll's height and
  // shows those on screen.
  void RollLines(UITimelineNode* link);
  // Decide held rolls fast; released, at the normal speed.
  void ReadFastForward();
  // Decide went down this frame (a key held from the fast-forward never repeats into a press).
  static bool DecidePressed();
  // The integer part of the speed: the step the timelines take next.
  uint32_t TimelineStep() const;
  // Stops a timeline once its counter has reached its period.
  static void StopAtPeriod(UITimelineNode* link);
  void SetGuideKind(int kind);
  void SetSpeed(float speed) { speed_ = speed; }

  CCscvTable* table_ = nullptr;
  float x_ = kCentreX;
  float y_ = kStartY;
  int32_t rowCount_ = 0;
  int32_t period_ = kPeriod;
  uint8_t fast_ = 0;
  float speed_ = kNormalSpeed;
  OperateExpl* guide_ = nullptr;
  int step_ = kStepRolling;
  int linesShown_ = 0;

 private:
  // The white flash over the wallpaper (kind 2).
  void Flash(UITimelineNode* link, CBaseUI* node);
  // The "BG" picture: the extra modes' logo or the wallpaper slot.
  void ShowPicture();
  // Moves on to the result or stats scene of the hero quest.
  void MoveOn();

  bool flashStarted_ = false;
  bool exited_ = false;
  // The logo entry built for the picture, released on closing; -1 none.
  int logoBuilt_ = -1;
};
