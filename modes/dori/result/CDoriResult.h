// CDoriResult: the screen after a cleared stage, which books the stage's best results into the save data, grades the clear and waits for go on or retry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "modes/dori/DoriResultList.h"
#include "modes/dori/town/CDoriTown.h"

class CCscvTable;
class OperateExpl;
struct FlagSet;
struct StageBest;

// Built like a town for its backdrop; it runs none of the town's walking, objects or entries.
class CDoriResult : public CDoriTown {
 public:
  static constexpr int kSceneId = 37;
  static constexpr int kStatsSceneId = 46;
  static constexpr int kEndingSceneId = 39;
  // A clear faster than this earns the stamp.
  static constexpr int32_t kFastClearMs = 30000;
  // A total play time this short is no real clear and counts as 7 minutes.
  static constexpr int32_t kShortestClearMs = 1000;
  static constexpr int32_t kShortClearMs = 420000;
  static constexpr int32_t kEndOfCourse = 100;
  static constexpr int kDecideKey = 5;
  static constexpr int kRetryKey = 7;
  static constexpr int kRetry = -10;
  enum LeaveMode : int32_t { kWaiting = 0, kGoingOn = 1, kRetrying = 2 };
  enum ConditionKind : int32_t { kTimeAtMost = 0, kTimeAtLeast, kFlagSet, kGoldAtLeast, kLevelAtLeast };

  // What the clear reached against the stage's result row.
  struct Grading {
    bool met[2] = {};
    int32_t metMask = 0;
    int32_t grade = 4;       // 0 best title to 4
    int32_t gradeClass = 2;  // 0 best, 1 second, 2 any other
  };

  // Books the stage under the root (layer 1); nothing without it.
  CDoriResult();
  ~CDoriResult() override;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  // The town's online broadcast and after-update do not run here.
  int PreUpdate() override { return 0; }
  int Update() override;
  int PostUpdate() override { return 0; }
  int Draw() override;
  int PostDraw() override { return 0; }
  // Leaves towards the stage end (or the total result after the last stage).
  void Finish();

  // The clear time in ms from the timer's total: a total below a second counts as 7 minutes.
  static int32_t ClearTimeMs(float totalMs);
  // Whether one extra condition of the row holds for this clear; a flag
  // number outside the flag set never holds.
  static bool ConditionMet(int32_t kind, int32_t value, int32_t clearMs, const FlagSet* flags, int32_t gold,
                           int32_t level);
  // The grade: the first limit of the row not below the time, lifted by one
  // per met condition, within 0..4.
  static Grading Grade(const tagCscvResultList& row, int32_t clearMs, const FlagSet* flags, int32_t gold,
                       int32_t level);
  // Books one clear into a best record; true when it set a new best time.
  static bool BookBest(StageBest& best, int32_t level, int32_t gold, int32_t clearMs);
  // A stage's collection mark: 0 when it offers none of the mask, bit 0 when
  // it does, bit 1 too once every one of them is owned.
  static uint8_t CollectionMark(const FlagSet& owned, const FlagSet& mask);

  // The clear time as shown: minutes, seconds and hundredths between bars,
  // apostrophes for English and Japanese, colons for the other languages.
  static void FormatClearTime(char* out, size_t size, int32_t clearMs, const char* language);
  // The stages reachable on the world map from the stage list's first row,
  // depth first along the route texts, each once; up to capacity of them
  // go to out. Returns how many there are (61 without a stage list).
  static int ReachableStages(const CCscvTable& table, int32_t* out, int capacity);
  static constexpr int kMaxReachable = 128;
  // The fast-clear stamp's alpha while it bounces.
  static int StampAlpha(int32_t phase, float scale);

  // The picture code of the caravan town's backdrop: the last counting setting row's.
  int32_t BackdropCode() const { return backdropCode_; }
  const Grading& Graded() const { return grading_; }
  const tagCscvResultList& Row() const { return row_; }
  bool NewRecord() const { return newRecord_; }
  bool FastClear() const { return fastClear_; }
  int32_t ClearMs() const { return clearMs_; }
  int32_t GoldHeld() const { return goldHeld_; }
  int32_t GoldGiven() const { return goldGiven_; }
  int32_t TotalGold() const { return totalGold_; }
  int32_t Prayers() const { return prayers_; }
  int32_t EquipmentBadge() const { return equipmentBadge_; }
  int32_t RouteBadge() const { return routeBadge_; }
  int32_t ItemBadge() const { return itemBadge_; }
  int32_t LeaveModeNow() const { return leaveMode_; }
  float StampScale() const { return stampScale_; }
  int32_t StampPhase() const { return stampPhase_; }
  const char* ConditionName(int slot) const { return conditionNames_[slot]; }

 private:
  void Book();
  // Whether the cleared stage's route flag is set: its next stage is then B, else A.
  bool RouteTaken() const;
  // The caravan town of the stage as the backdrop: its back and front layers.
  void LoadBackdrop();
  void BookRoute(int32_t stage);
  void BookCollections(int32_t stage);
  void ShareItemFlags(int32_t stage);
  void ComputeScore();
  void BounceStamp();
  void CheckAchievements();
  void SetBadges();
  void SetTexts();
  static void Sprite(int32_t texture, float x, float y, float depth, float size, float srcX, float srcY);
  // Draws a one-line text slot with its middle on x (the slot is laid out left-aligned).
  static void DrawCentred(int slot, float x, float y, float scale, uint32_t colour);
  void DrawClassic() const;
  void DrawNewLook();
  void Leave(int32_t mode);
  void Retry();

  std::unique_ptr<OperateExpl> guide_;
  int32_t backdropCode_ = 0;
  tagCscvResultList row_{};
  Grading grading_;
  bool newRecord_ = false;
  int32_t goldHeld_ = 0;
  int32_t goldGiven_ = 0;
  int32_t prayers_ = 0;
  int32_t totalGold_ = 0;
  int32_t clearMs_ = 0;
  char conditionNames_[2][tagCscvResultList::kTextSize] = {};
  float stampScale_ = 1.0f;
  int32_t stampPhase_ = 0;
  bool fastClear_ = false;
  int32_t equipmentBadge_ = 0;
  int32_t routeBadge_ = 0;
  int32_t itemBadge_ = 0;
  int32_t leaveMode_ = kWaiting;
  bool exited_ = false;
};
