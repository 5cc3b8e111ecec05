// CStaffroll: the staff roll that ends a hero quest (scene 41), and the end-of-quest records it writes before the next hero scene.
#pragma once

#include <cstdint>

#include "runtime/ui/design/CUIDesignBase.h"

class CCscvTable;
class CDoriZemra;
class OperateExpl;
struct tagStaffroll;

class CStaffroll : public CUIDesignBase {
 public:
  static constexpr int kSceneId = 41;
  static constexpr const char* kControlDesign = "DoriStaffeRoll_Contlor";
  static constexpr const char* kRollDesign = "DoriStaffeRoll";
  static constexpr const char* kTableName = "S01_Staffroll.dat";
  static constexpr const char* kMusic = "BGM_DORI_STAFFEROLL";
  // The roll's timeline length and its two speeds (the step is the integer part).
  static constexpr int32_t kPeriod = 3780;
  static constexpr float kNormalSpeed = 2.6666667f;
  static constexpr float kFastSpeed = 53.333332f;
  // The wallpaper flashes white once the roll's counter passes this.
  static constexpr uint32_t kFlashAt = 3420;
  static constexpr uint32_t kFlashPeriod = 10;
  // Timeline kinds: the text roll, the end cue, the white flash.
  static constexpr int32_t kTimelineRoll = 0;
  static constexpr int32_t kTimelineCue = 1;
  static constexpr int32_t kTimelineFlash = 2;
  // Where the lines start (below the screen) and their centre x.
  static constexpr float kStartY = 746.6667f;
  static constexpr float kCentreX = 640.0f;
  // The button guide while rolling, and once decide moves on.
  static constexpr int kGuideRolling = 59;
  static constexpr int kGuideContinue = 25;
  // The hero scenes the roll moves on to.
  static constexpr int kResultSceneId = 37;
  static constexpr int kStatsSceneId = 46;

  // embedded: 0 as a scene; the credits page passes its own flag.
  explicit CStaffroll(uint8_t embedded = 0);
  ~CStaffroll() override;

  // The end-of-quest records, each only while layer 1 holds the hero root.
  // A best-time mark for the evil-lord, princess and knight quests.
  void RecordBestTime();
  // Carries the quest's flags to later stages and closes the stage's record.
  void RecordDoriClear();
  // The completion marks of the root's current stage record.
  void UpdateStageRecord();

  // For tests and the credits: the roll's state.
  float LineY() const { return y_; }
  float Speed() const { return speed_; }
  int32_t RowCount() const { return rowCount_; }
  int RollStep() const { return step_; }
  bool Fast() const { return fast_ != 0; }
  // Text slots the roll filled in its last frame.
  int LinesShown() const { return linesShown_; }
  OperateExpl* Guide() const { return guide_; }

 protected:
  int OnOpen(int requestInt, const char* requestText, CBaseUI* root) override;
  int OnClose(CBaseUI* root) override;
  void UpdateUI() override;
  void OnTimeline(int32_t linkValue, UITimelineNode* link, CBaseUI* node, int32_t timelineValue) override;
  void RequestNextScene() override;

  // Attaches the roll's two timelines (the text roll and the end cue).
  void AttachRoll();
  // Kind 0: moves the lines by this call's share of the roll's height and
  // shows those on screen; the credits draw them on their own depth.
  void RollLines(UITimelineNode* link, bool credits);
  // Decide held rolls fast; released, at the normal speed.
  void ReadFastForward();
  // The line of record i as plain text ("" past the table).
  const char* LineOf(int32_t i) const;

  CDoriZemra* doriRoot_ = nullptr;
  CCscvTable* table_ = nullptr;
  const tagStaffroll* rows_ = nullptr;
  float x_ = kCentreX;
  float y_ = kStartY;
  int32_t rowCount_ = 0;
  int32_t period_ = kPeriod;
  uint8_t fast_ = 0;
  float speed_ = kNormalSpeed;
  OperateExpl* guide_ = nullptr;
  // The roll's own progress: 0 rolling, 1 waiting for decide, 2 fading out, 3 closing.
  int step_ = 0;
  int linesShown_ = 0;

 private:
  void ShowWallpaper(CBaseUI* rollRoot);
};
