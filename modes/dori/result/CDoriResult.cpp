// The stage result: booking the clear into the save data, grading it against the stage's result row, and the wait for go on or retry.
#include "modes/dori/result/CDoriResult.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compat/Log.h"
#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriKeys.h"
#include "modes/dori/DoriLayers.h"
#include "modes/dori/result/GradeLine.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/QuestFlagNumbers.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/Achievements.h"
#include "runtime/data/DataContext.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/TextSlot.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/OperateExpl.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/util/OneStringFormat.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CharRecords.h"
#include "world/chars/DoriPorts.h"
#include "world/draw/CDrawDori.h"
#include "world/effect/EffectPool.h"

namespace {

// Upper bound for flag numbers taken from table rows; they are checked against it before FlagSet
// is asked.
constexpr int kFlagCount = 720;
constexpr int kLastStage = 60;
// Flag 200 + item id marks an owned item.
using questflags::kFirstItemFlag;
using questflags::kLastItemFlag;
// Head, body, foot and the two hands count as equipment to collect; kind 8 as items.
constexpr int32_t kFirstCollectedEquipKind = 2;
constexpr int32_t kLastCollectedEquipKind = 6;
constexpr int32_t kCollectedItemKind = 8;
constexpr int kFlagAfterManyResults = 99;
constexpr int32_t kManyResults = 107;
using dori::kMessageLayer;
constexpr int kMessageBoxSceneId = 108;
using dori::kBlack;
// Counted at 60 frames per second: 61 frames at 60, 50 at 50.
constexpr int kFadeInFrames = 60;
constexpr int kFadeOutFrames = 15;
constexpr int kStartPriceRow = 2;
constexpr int kEndAchievement = 6;
constexpr int kExtraModeA = 4;
constexpr int kExtraModeB = 5;
constexpr int kExtraModeAAchievement = 7;
constexpr int kExtraModeAHardAchievement = 3;
constexpr int kExtraModeBAchievement = 8;

constexpr int kResultLayer = 4;
constexpr int kNewRecordEffect = 130;
constexpr int kLeaveEffect = 44;
constexpr int kClassicWindowStyle = 1;  // the frame from part 58
constexpr int kBoxWindowStyle = 0;      // the window frame whose pieces start at sheet cell 49
constexpr float kWindowDepth = 100.0f;
constexpr float kBoxLeft = 750.0f;
constexpr float kPanelWidth = 482.0f;
constexpr float kBoxHeight = 326.0f;
constexpr float kBoxHeightWithBadges = 390.0f;
constexpr uint32_t kBandColour = 0x66000000u;
constexpr uint32_t kBoxColour = 0xCCFFFFFFu;
using dori::kSeparatorColour;
constexpr int32_t kBadgeTexture = 64;
constexpr float kStampDepth = 200.0f;
constexpr int kGuideKind = 26;
constexpr float kGuideDepth = 5000.0f;
constexpr float kFigureDepth = 200.0f;
constexpr int kBadgePlain = 1;
constexpr int kBadgeComplete = 2;
// Achievement limits: every stage within 30.00 s, stage 4's route within 27 s.
constexpr int32_t kFastestStageTime = 3000;
// In milliseconds, compared with clearMs_, whereas the stage limit above is in hundredths like
// StageBest::bestTime.
constexpr int32_t kQuickRouteTime = 27000;
constexpr int kAllConditionsAchievement = 11;
constexpr int kAllFastAchievement = 19;
constexpr int kRouteStage = 4;
constexpr int kQuickRouteAchievement = 18;
constexpr int kMilestoneStage = 9;
constexpr int kMilestoneAchievement = 14;
constexpr int kConditionStage = 29;
constexpr int kConditionAchievement = 4;
constexpr int kSwordStageA = 30;
constexpr int kSwordStageB = 57;
constexpr int kSwordAchievement = 20;
// Stages counted by their marks: plain equipment, a single boss hit, no cure item.
constexpr int kPlainAchievement = 29;
constexpr int kOneHitAchievement = 30;
constexpr int kNoCureAchievement = 31;
constexpr int kSwordPart = 3;
constexpr int32_t kSwordItem = 32;
constexpr int kPlainParts = 5;

// Text slots of the screen.
constexpr int kTitleSlot = 0;
constexpr int kTimeCaptionSlot = 1;
constexpr int kTimeSlot = 2;
constexpr int kLevelCaptionSlot = 3;
constexpr int kLevelSlot = 4;
constexpr int kGoldCaptionSlot = 5;
constexpr int kGoldSlot = 6;
constexpr int kGradeCaptionSlot = 9;
constexpr int kGradeSlot = 10;
constexpr int kConditionSlot = 11;
// Their captions in the text table.
constexpr int kTitleText = 229;
constexpr int kTimeCaptionText = 231;
constexpr int kLevelCaptionText = 268;
constexpr int kLevelText = 286;
constexpr int kGoldCaptionText = 232;
constexpr int kGradeCaptionText = 234;
constexpr int kLineSize = 96;
constexpr float kTextDepth = 101.0f;
constexpr float kCaptionScale = 0.625f;
constexpr float kBoxCentreX = 987.0f;
using dori::kWhite;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kYellow = 0xFFFFFF00u;
constexpr uint32_t kPlain = 0xFFE5E5E5u;
constexpr uint32_t kUnmet = 0xFF7F7F7Fu;
constexpr uint32_t kGoldColour = 0xFFB2A03Cu;
// The alpha byte is left at zero because DrawNewLook puts in the value from StampAlpha.
constexpr uint32_t kStampColour = 0x00FFEA03u;

using dori::Pressed;

CCharDori* OwnHero(CDoriZemra* root) { return root != nullptr ? root->State().ownHero : nullptr; }

}  // namespace

// Times under the shortest accepted clear are replaced by one fixed value, so records, grading and
// display all work from the same floor.
int32_t CDoriResult::ClearTimeMs(float totalMs) {
  const int32_t ms = Whole(totalMs);
  return ms < kShortestClearMs ? kShortClearMs : ms;
}

// All limits are inclusive. A flag number outside the table's range or an unknown kind counts as
// not met.
bool CDoriResult::ConditionMet(int32_t kind, int32_t value, int32_t clearMs, const FlagSet* flags, int32_t gold,
                               int32_t level) {
  switch (kind) {
    case kTimeAtMost:
      return value >= clearMs;
    case kTimeAtLeast:
      return clearMs >= value;
    case kFlagSet:
      return flags != nullptr && value >= 0 && value < kFlagCount && flags->Test(value);
    case kGoldAtLeast:
      return gold >= value;
    case kLevelAtLeast:
      return level >= value;
    default:
      return false;
  }
}

// The time picks a grade, with 0 the best, and each condition met improves it by one. A time that
// reaches grade 2 with one condition met ends as grade 1.
CDoriResult::Grading CDoriResult::Grade(const tagCscvResultList& row, int32_t clearMs, const FlagSet* flags,
                                        int32_t gold, int32_t level) {
  Grading grading;
  const int32_t kinds[2] = {row.condition1Kind, row.condition2Kind};
  const int32_t values[2] = {row.condition1Value, row.condition2Value};
  int met = 0;
  for (int k = 0; k < 2; ++k) {
    grading.met[k] = ConditionMet(kinds[k], values[k], clearMs, flags, gold, level);
    if (!grading.met[k]) continue;
    // Bit 0 stands for the first condition and bit 1 for the second, so both together give 3.
    // CheckAchievements relies on that.
    grading.metMask |= 1 << k;
    ++met;
  }
  // Stays at kGrades when the time is over every limit; the clamp then turns it into the last
  // grade. With one condition met it is still the last grade.
  int reached = tagCscvResultList::kGrades;
  for (int i = 0; i < tagCscvResultList::kGrades; ++i) {
    // The first limit that fits wins, so the limits must rise from the best grade to the worst.
    if (row.gradeTime[i] >= clearMs) {
      reached = i;
      break;
    }
  }
  grading.grade = std::clamp(reached - met, 0, tagCscvResultList::kGrades - 1);
  // Grades from 2 on share one class, which selects the stamp picture and is passed to the grade
  // line.
  grading.gradeClass = std::min(grading.grade, 2);
  return grading;
}

// Level, gold and time are kept as separate bests, possibly from different clears. The result
// tells only whether the time is a new record: true for a first clear, false for an equal time.
bool CDoriResult::BookBest(StageBest& best, int32_t level, int32_t gold, int32_t clearMs) {
  // Records are in hundredths: 12345 ms becomes 1234.
  const int32_t time = clearMs / 10;
  // The level is stored in one byte, so it is limited to 255 instead of wrapping.
  const auto shownLevel = static_cast<uint8_t>(std::clamp(level, 0, 255));
  if (best.set == 1) {
    best.bestLevel = std::max(best.bestLevel, shownLevel);
    best.bestGold = std::max(best.bestGold, gold);
    if (time >= best.bestTime) return false;
    best.bestTime = time;
    return true;
  }
  best = StageBest{};
  best.set = 1;
  best.bestLevel = shownLevel;
  best.bestGold = gold;
  best.bestTime = time;
  return true;
}

// The clear is booked on construction, before Init computes the score. ComputeScore depends on
// that for newRecord_ and SetBadges for the routes and collection marks.
CDoriResult::CDoriResult() {
  if (root_ == nullptr) return;
  if (CCharDori* hero = Hero()) hero->sceneId = kSceneId;
  Book();
}

CDoriResult::~CDoriResult() {
  // Exit unlocks achievements and extras, so it is run here only if it has not run already.
  if (!exited_) CDoriResult::Exit();
  if (root_ != nullptr) root_->ResetHeroAfterResult();
  EffectEntry(0, kResultLayer, 0.0f, 0.0f, 0.0f, kLeaveEffect, 0, 0.0f, 0.0f);
}

// Writes the clear into the save data. The steps build on each other: the timer stops before its
// total is read, the next stage is chosen before BookRoute uses it, and the records are filled
// before the equipment is stored. Without a Global it ends after stopping the quest's display and
// timer.
void CDoriResult::Book() {
  Global* global = Global::Existing();
  root_->State().hud = 0;
  root_->ResetMessages(false);
  root_->QuestTimer().running = 0;
  newRecord_ = false;
  if (global == nullptr) return;
  SaveData& save = global->Progress();
  CCharDori* hero = OwnHero(root_);
  const int32_t level = hero != nullptr ? hero->level : 0;
  const int32_t gold = hero != nullptr ? hero->GetGold() : 0;
  const int32_t stage = root_->CurrentStage();
  // Chosen once, while the stage's flags are still its own: the caravan starts this stage.
  root_->nextStageChosen = RouteTaken() ? root_->stageRecord.nextStageB : root_->stageRecord.nextStageA;
  if (stage >= 0 && stage <= kLastStage) {
    // Normal and hard mode keep separate best records, at index 0 and 1.
    StageBest& best = save.bestRecords[save.hard_mode != 0 ? 1 : 0][stage];
    newRecord_ = BookBest(best, level, gold, ClearTimeMs(root_->QuestTimer().total));
    ShareItemFlags(stage);
    BookRoute(stage);
    if (save.resultCounter > kManyResults && global->eventFlags != nullptr) {
      global->eventFlags->Set(kFlagAfterManyResults, 1);
    }
  }
  root_->stagesReached = std::max(root_->stagesReached, CDoriZemra::StagePlace(root_->stageRecord));
  root_->StoreStageEventFlags(-1);
  root_->SaveEquipment();
  BookCollections(stage);
  CPostSeq::SetFade(kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), kFadeInFrames);
}

// True when the flag named by the stage's row is set. A row with a flag number out of range has no
// second route, so nextStageA is taken.
bool CDoriResult::RouteTaken() const {
  const Global* global = Global::Existing();
  const int32_t flag = root_->stageRecord.routeFlag;
  return global != nullptr && global->eventFlags != nullptr && flag >= 0 && flag < kFlagCount &&
         global->eventFlags->Test(flag);
}

// Expects a stage from 0 to 60 and an existing Global, which Book has checked.
void CDoriResult::BookRoute(int32_t stage) {
  Global* global = Global::Existing();
  SaveData& save = global->Progress();
  StageRecord& record = save.stages[stage];
  const int32_t next = root_->nextStageChosen;
  // Bit 0 marks the first route and bit 1 the second; a stage cleared both ways holds 3.
  record.routes |= RouteTaken() ? 2 : 1;
  const auto rows = static_cast<int32_t>(root_->StageTable().GetNum());
  if (next >= 0 && next <= kLastStage && next < rows) {
    // A nonzero marker means that the stage has been opened; SetBadges reads it that way.
    save.stages[next].equipmentMarker = -1;
  } else if (next >= rows) {
    // The end of the course keeps the stage itself open on the map.
    record.equipmentMarker = -1;
  }
}

void CDoriResult::BookCollections(int32_t stage) {
  Global* global = Global::Existing();
  SaveData& save = global->Progress();
  if (stage >= CDoriZemra::kEvilLordStage && stage <= CDoriZemra::kKnightStage) {
    // One bit per final stage, counted from kEvilLordStage. It is booked before the range check
    // below, so it does not depend on those ids lying within 0 to 60.
    save.finalStagesReached |= 1 << (stage - CDoriZemra::kEvilLordStage);
  }
  if (stage < 0 || stage > kLastStage || global->eventFlags == nullptr) return;
  StageRecord& record = save.stages[stage];
  // Finds are merged into the record, so a collection can be completed over several clears.
  record.moreFlags.Merge(global->eventFlags->bytes);
  FlagSet equipment;
  FlagSet items;
  const CCscvTable* table = root_->State().itemTable;
  for (int flag = kFirstItemFlag; flag <= kLastItemFlag; ++flag) {
    // stageItems says what there is to collect here; the sets built below are the targets, not
    // what was found.
    if (!root_->stageItems.Test(flag)) continue;
    const DoriItemRow* row = ItemRowOf(table, flag - kFirstItemFlag);
    if (row == nullptr) continue;
    if (row->kind >= kFirstCollectedEquipKind && row->kind <= kLastCollectedEquipKind) {
      equipment.Set(flag, 1);
    } else if (row->kind == kCollectedItemKind) {
      items.Set(flag, 1);
    }
  }
  // Both marks compare the same merged finds, once with the equipment and once with the items.
  record.itemCompletion = CollectionMark(record.moreFlags, equipment);
  record.specialCompletion = CollectionMark(record.moreFlags, items);
}

// Applies to the hero mode only, and only to a stage within the table.
void CDoriResult::ShareItemFlags(int32_t stage) {
  Global* global = Global::Existing();
  SaveData& save = global->Progress();
  const CCscvTable& table = root_->StageTable();
  if (global->gameMode != Global::kModeHero || global->eventFlags == nullptr ||
      stage >= static_cast<int32_t>(table.GetNum())) {
    return;
  }
  // Items found here are already owned on every later stage.
  FlagSet mask;
  for (int flag = kFirstItemFlag; flag <= kLastItemFlag; ++flag) {
    if (global->eventFlags->Test(flag)) mask.Set(flag, 1);
  }
  // Limited by both the table and the save's array, as i indexes the two of them.
  const uint32_t rows = std::min<uint32_t>(table.GetNum(), SaveData::kHeroStages);
  for (uint32_t i = 0; i < rows; ++i) {
    tagCscvMapSetting later{};
    // Copied into a local record, so the raw table bytes are not read through a typed pointer.
    std::memcpy(&later, table.GetData(i), sizeof later);
    // Which stages are later is decided by the row's number field, not by its position in the
    // table.
    if (later.number > root_->stageRecord.number) save.stages[i].eventFlags.Merge(mask.bytes);
  }
  save.saveFlags.Merge(mask.bytes);
}

// 0 means nothing to collect, 1 something still missing, 3 everything found. The owned flags are
// first cut down to the mask, so items from elsewhere cannot spoil the comparison.
uint8_t CDoriResult::CollectionMark(const FlagSet& owned, const FlagSet& mask) {
  if (mask.IsEmpty()) return 0;
  FlagSet found;
  FlagSet::MaskCopy(&found, owned, mask.bytes);
  return found.Equals(mask) ? 3 : 1;
}

int CDoriResult::Init(int, const char*) {
  guide_ = std::make_unique<OperateExpl>(kGuideKind, kGuideDepth);
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(0.0f, 0.0f);
  if (root_ != nullptr) {
    LoadBackdrop();
    ComputeScore();
  }
  leaveMode_ = kWaiting;
  return 0;
}

void CDoriResult::LoadBackdrop() {
  backdropCode_ = 0;
  // One byte longer than the field and zeroed, so a name that fills the field still ends.
  char name[sizeof root_->stageRecord.caravanTown + 1] = {};
  std::memcpy(name, root_->stageRecord.caravanTown, sizeof root_->stageRecord.caravanTown);
  CCscvTable* table = root_->TownTable(0);
  if (name[0] != '\0' && table != nullptr) {
    // The root's first town table is reused, so its old rows are released before the caravan's
    // town is loaded into it.
    table->Release();
    if (table->LoadChecked(name, tagCscvTownTable::kRecordSize, tagCscvTownTable::kStructTag)) {
      town_ = table;
      townIndex_ = 0;
      const uint32_t rows = table->GetNum();
      for (uint32_t i = 0; i < rows; ++i) {
        auto* row = reinterpret_cast<tagCscvTownTable*>(table->GetData(i));
        row->savedKind = row->kind;
        // If several setting rows count, the last one decides the picture.
        if (row->kind == kSettingRow && RowCounts(*row)) backdropCode_ = row->picture;
      }
    } else {
      compat::LogLine("result: the caravan town \"%s\" is missing; the backdrop stays plain", name);
    }
  }
  // Runs in every case; without a town or a counting row the code is still 0.
  SetupBackLayer(backdropCode_);
  SetupFrontLayer(backdropCode_);
}

// Collects the figures for the screen, grades the clear, then updates the save. The achievement
// check and the badges come last because they read the records written here.
void CDoriResult::ComputeScore() {
  Global* global = Global::Existing();
  CCharDori* hero = OwnHero(root_);
  goldHeld_ = hero != nullptr ? hero->GetGold() : 0;
  // The root tracks what the goddess took, trump included.
  goldGiven_ = root_->goddessGoldGiven;
  // Summed wide: gold from a damaged save or table must not wrap the total.
  totalGold_ = ClampToInt32(int64_t{goldHeld_} + goldGiven_);
  if (global != nullptr) {
    const int32_t start = Whole(global->GetDoriBallanceValue1(kStartPriceRow));
    const int32_t step = Whole(global->GetDoriBallanceValue2(kStartPriceRow));
    // Works back from the price reached to the number of raises: with a start of 10 and a step of
    // 5, a price of 25 gives 3. A step of zero or less gives 0 instead of a division by zero.
    prayers_ = step > 0 ? ClampToInt32(std::max<int64_t>(0, (int64_t{root_->goddessPrice} - start) / step)) : 0;
  }
  clearMs_ = ClearTimeMs(root_->QuestTimer().total);
  fastClear_ = clearMs_ < kFastClearMs;
  // A fast clear starts the bounce of the time at phase 4 and ten times its size; otherwise phase
  // 0 leaves BounceStamp idle at scale 1.
  stampPhase_ = fastClear_ ? 4 : 0;
  stampScale_ = fastClear_ ? 10.0f : 1.0f;

  const int32_t stage = root_->CurrentStage();
  // A stage without a result row is graded against a zeroed one.
  if (!LoadDoriResultList(stage, &row_)) row_ = tagCscvResultList{};
  const FlagSet* flags = global != nullptr ? global->eventFlags : nullptr;
  grading_ = Grade(row_, clearMs_, flags, goldHeld_, hero != nullptr ? hero->level : 0);
  const bool classic = LookFlag();
  const char* names[2] = {row_.condition1Name, row_.condition2Name};
  int slot = 0;
  for (int k = 0; k < 2; ++k) {
    // The classic look packs the names of met conditions to the front. The new look keeps both in
    // their places, because DrawNewLook colours line k by met[k].
    if (classic && !grading_.met[k]) continue;
    std::memcpy(conditionNames_[slot], names[k], tagCscvResultList::kTextSize);
    TerminateField(conditionNames_[slot]);
    ++slot;
  }
  if (global == nullptr) return;
  SaveData& save = global->Progress();
  if (stage >= 0 && stage <= kLastStage) {
    StageRecord& record = save.stages[stage];
    int16_t& best = record.bestGrade[save.hard_mode != 0 ? 1 : 0];
    // Stored the other way round, so that higher is better: grade 0 is kept as 4 and grade 2 as 2.
    // A worse later clear does not lower it.
    best = static_cast<int16_t>(std::max<int32_t>(best, 4 - grading_.grade));
    // Conditions add up over clears: meeting the first today and the second another time also ends
    // in 3.
    for (int16_t& bits : record.conditionBits) bits = static_cast<int16_t>(bits | grading_.metMask);
  }
  save.resultGoldAdded += totalGold_;
  save.resultTimeAdded += Whole(root_->QuestTimer().total);
  if (newRecord_) EffectEntry(0, kResultLayer, 640.0f, 170.66667f, 400.0f, kNewRecordEffect, 0, 0.0f, 0.0f);
  global->PlayBgm("BGM_DORI_RESULT");
  // Comes after the condition bits are stored, so this clear already counts.
  CheckAchievements();
  SetBadges();
}

void CDoriResult::SetBadges() {
  const StageRecord* record = nullptr;
  const int32_t stage = root_->CurrentStage();
  Global* global = Global::Existing();
  if (global != nullptr && stage >= 0 && stage <= kLastStage) record = &global->Progress().stages[stage];
  // Reads the marks of CollectionMark: 3 has bit 1 set and is complete, 1 is plain, 0 shows no
  // badge.
  auto collectionBadge = [](uint8_t mark) { return (mark & 2) != 0 ? kBadgeComplete : mark != 0 ? kBadgePlain : 0; };
  equipmentBadge_ = record != nullptr ? collectionBadge(record->itemCompletion) : 0;
  itemBadge_ = record != nullptr ? collectionBadge(record->specialCompletion) : 0;
  routeBadge_ = 0;
  const tagCscvMapSetting& setting = root_->stageRecord;
  if (global != nullptr && setting.nextStageA >= 0 && setting.nextStageA <= kLastStage) {
    const SaveData& save = global->Progress();
    // Complete needs a second route and both target stages opened. A stage with a single route
    // stays at the plain badge.
    const bool both = setting.nextStageB >= 0 && setting.nextStageB <= kLastStage &&
                      save.stages[setting.nextStageA].equipmentMarker != 0 &&
                      save.stages[setting.nextStageB].equipmentMarker != 0;
    routeBadge_ = both ? kBadgeComplete : kBadgePlain;
  }
}

// Follows the routes from the table's first row and lists each stage once. The caller must limit
// the returned count to its array.
int CDoriResult::ReachableStages(const CCscvTable& table, int32_t* out, int capacity) {
  const uint32_t rows = table.GetNum();
  // An empty table or one with another record size cannot be walked, so all of 0 to 60 are taken
  // as reachable. The full 61 is returned even if fewer fitted into out.
  if (rows == 0 || table.GetRecordSize() != tagCscvMapSetting::kRecordSize) {
    const int count = std::min(capacity, kLastStage + 1);
    for (int i = 0; i < count; ++i) out[i] = i;
    return kLastStage + 1;
  }
  auto recordOf = [&](int32_t id, tagCscvMapSetting* record) {
    for (uint32_t i = 0; i < rows; ++i) {
      std::memcpy(record, table.GetData(i), sizeof *record);
      if (record->id == id) return true;
    }
    return false;
  };
  auto listed = [&](int32_t id, int count) { return std::find(out, out + count, id) != out + count; };
  // Depth first over a stack of ids still to visit, the latest first.
  int32_t pending[kMaxReachable];
  int pendingCount = 0;
  int count = 0;
  tagCscvMapSetting record{};
  std::memcpy(&record, table.GetData(0), sizeof record);
  pending[pendingCount++] = record.id;
  while (pendingCount > 0 && count < capacity) {
    const int32_t id = pending[--pendingCount];
    // Skipping listed ids ends loops in the route graph; ids without a row are dropped too.
    if (listed(id, count) || !recordOf(id, &record)) continue;
    out[count++] = id;
    char routes[sizeof record.routes + 1] = {};
    std::memcpy(routes, record.routes, sizeof record.routes);
    // A target needs a token of at least three characters, so one place per byte of the field is
    // more than enough.
    int32_t targets[sizeof record.routes];
    int targetCount = 0;
    for (char* token = routes; token != nullptr && *token != '\0';) {
      char* end = std::strchr(token, '|');
      if (end != nullptr) *end = '\0';
      // The number is read from the third character on, so the direction prefix has to open the
      // token. From "l_12|r_7" come 12 and 7, and 12 is visited first.
      const bool named = std::strstr(token, "l_") != nullptr || std::strstr(token, "r_") != nullptr ||
                         std::strstr(token, "u_") != nullptr || std::strstr(token, "d_") != nullptr;
      if (named && std::strlen(token) > 2) targets[targetCount++] = static_cast<int32_t>(std::atoi(token + 2));
      token = end != nullptr ? end + 1 : nullptr;
    }
    // The first route is visited first.
    for (int i = targetCount - 1; i >= 0 && pendingCount < kMaxReachable; --i) pending[pendingCount++] = targets[i];
  }
  return count;
}

// Expects an existing Global and a root; ComputeScore calls it after checking the first.
void CDoriResult::CheckAchievements() {
  Global* global = Global::Existing();
  SaveData& save = global->Progress();
  const int hard = save.hard_mode != 0 ? 1 : 0;
  int32_t stages[kMaxReachable];
  const int listedCount = ReachableStages(root_->StageTable(), stages, kMaxReachable);
  // The count can exceed what was written to the array, so the loop uses the limited one. The
  // no-cure test at the end compares with the full count.
  const int shown = std::min(listedCount, kMaxReachable);
  bool allConditions = true;
  bool allFast = true;
  for (int i = 0; i < shown; ++i) {
    const int32_t id = stages[i];
    if (id < 0 || id > kLastStage) continue;
    const StageRecord& record = save.stages[id];
    // The bits of both entries are joined; anything below 3 means that one of the two conditions
    // has not been met yet.
    if ((record.conditionBits[0] | record.conditionBits[1]) < 3) allConditions = false;
    // The time is taken from the hard records if the stage was cleared on hard, otherwise from the
    // normal ones.
    const StageBest& best = save.bestRecords[record.hardClear != 0 ? 1 : 0][id];
    // One uncleared stage, missing record or time above 30.00 s is enough to fail.
    if (!record.IsCleared() || best.set != 1 || best.bestTime > kFastestStageTime) allFast = false;
  }
  if (allConditions) UnlockAchievement(kAllConditionsAchievement);
  if (allFast) UnlockAchievement(kAllFastAchievement);

  const int32_t stage = root_->CurrentStage();
  CCharDori* hero = OwnHero(root_);
  const bool routeTaken = RouteTaken();
  auto holds = [&](int part, int32_t item) {
    const DoriPart* record = hero != nullptr ? hero->GetEquipRecord(part) : nullptr;
    return record != nullptr && record->item == item;
  };
  if (stage == kRouteStage && clearMs_ <= kQuickRouteTime && routeTaken) UnlockAchievement(kQuickRouteAchievement);
  if (stage == kMilestoneStage) UnlockAchievement(kMilestoneAchievement);
  // Tests the stored bits for the current difficulty, so the condition may also have been met in
  // an earlier clear.
  if (stage == kConditionStage && (save.stages[stage].conditionBits[hard] & 1) != 0) {
    UnlockAchievement(kConditionAchievement);
  }
  if ((stage == kSwordStageA || stage == kSwordStageB) && holds(kSwordPart, kSwordItem)) UnlockAchievement(kSwordAchievement);
  // The tests above compare exact stage numbers; from here on the stage indexes the save's array.
  if (stage < 0 || stage > kLastStage) return;

  // The stage's marks count once each: plain equipment, one boss hit, no cure item.
  bool plain = hero != nullptr;
  for (int part = 0; part < kPlainParts && plain; ++part) {
    const DoriPart* record = hero->GetEquipRecord(part);
    // One missing record or one nonzero value among the five parts ends the loop with plain false.
    plain = record != nullptr && record->value == 0;
  }
  const bool marks[3] = {plain, root_->progressCounts[CDoriZemra::kBossHits] == 1, root_->noCureItem != 0};
  int32_t& word = save.stages[stage].markWord;
  for (int bit = 0; bit < 3; ++bit) {
    // A bit already in the stage's word is not counted again, so repeating one stage cannot raise
    // the counters.
    if (!marks[bit] || (word & (1 << bit)) != 0) continue;
    word |= 1 << bit;
    // Relies on the three counters standing next to each other in progressCounts, in the order of
    // the bits.
    ++root_->progressCounts[CDoriZemra::kMarkBit0Stages + bit];
  }
  // Checked after counting, so this clear is included: three plain stages, five one-hit stages,
  // and as many no-cure stages as are reachable.
  if (root_->progressCounts[CDoriZemra::kMarkBit0Stages] > 2) UnlockAchievement(kPlainAchievement);
  if (root_->progressCounts[CDoriZemra::kMarkBit1Stages] > 4) UnlockAchievement(kOneHitAchievement);
  if (root_->progressCounts[CDoriZemra::kMarkBit2Stages] >= listedCount) UnlockAchievement(kNoCureAchievement);
}

// Called from Update, fades included, so the slots are filled while the screen is still fading in.
void CDoriResult::SetTexts() {
  const bool classic = LookFlag();
  auto set = [](int slot, const char* text, uint32_t alignment) { SetTextSlotF(text, alignment, slot, 0.0f, 0); };
  auto text = [](int id) {
    const char* found = GetTextById(id);
    // An unknown text id becomes an empty text, since a null pointer must not reach the %s formats
    // below.
    return found != nullptr ? found : "";
  };
  char line[kLineSize];
  set(kTitleSlot, text(kTitleText), 0);
  set(kTimeCaptionSlot, text(kTimeCaptionText), 0);
  FormatClearTime(line, sizeof line, clearMs_, DataLanguageSuffix());
  set(kTimeSlot, line, 0);
  set(kLevelCaptionSlot, text(kLevelCaptionText), 0);
  const CCharDori* hero = root_ != nullptr ? root_->State().ownHero : nullptr;
  // The caption from the table is an argument, never the format.
  const int level = hero != nullptr ? hero->level : 0;
  std::snprintf(line, sizeof line, classic ? "%s\x81\x40%2d" : "%s%d", text(kLevelText), level);
  set(kLevelSlot, line, 0);
  set(kGoldCaptionSlot, text(kGoldCaptionText), 0);
  std::snprintf(line, sizeof line, classic ? "%d\x81\x40\x82\x66" : "%d\x82\x66", goldHeld_);
  set(kGoldSlot, line, 0);
  FormatOneString(line, sizeof line, "%s:", text(kGradeCaptionText));
  set(kGradeCaptionSlot, line, TextSlot::kAlignRight);
  set(kGradeSlot, row_.gradeTitle[grading_.grade], 0);
  set(kConditionSlot, conditionNames_[0], 0);
  set(kConditionSlot + 1, conditionNames_[1], 0);
}

// Splits the time after rounding it to hundredths: 83450 ms gives 8345, so 1 minute, 23 seconds
// and 45. Minutes are not wrapped into hours.
void CDoriResult::FormatClearTime(char* out, size_t size, int32_t clearMs, const char* language) {
  const int32_t hundredths = CGameTimer::Round10(static_cast<float>(clearMs)) / 10;
  const int32_t minutes = hundredths / 6000;
  const int32_t seconds = hundredths / 100 % 60;
  // A missing language is tested first, because strcmp must not be given null.
  const bool apostrophe = language == nullptr || std::strcmp(language, "eng") == 0 || std::strcmp(language, "jpn") == 0;
  std::snprintf(out, size, apostrophe ? "|%02d\x81\x66%02d\x81\x66%02d|" : "|%02d\x81\x46%02d\x81\x46%02d|", minutes,
                seconds, hundredths % 100);
}

// Leaving takes two stages: Leave notes the choice and starts the fade-out, and once no fade runs,
// Finish or Retry makes the request. Keys are ignored while a message box is open, though the
// bounce goes on.
int CDoriResult::Update() {
  SetTexts();
  if (CPostSeq::FadeRunning()) return 0;
  if (leaveMode_ == kGoingOn) {
    Finish();
    return 0;
  }
  if (leaveMode_ == kRetrying) {
    Retry();
    return 0;
  }
  BounceStamp();
  if (scenes::LayerHolds(kMessageLayer, kMessageBoxSceneId)) return 0;
  if (Pressed(kDecideKey)) {
    Leave(kGoingOn);
  } else if (Pressed(kRetryKey)) {
    Leave(kRetrying);
  }
  return 0;
}

// Phases count down: 4 shrinks from 10 to 0.8 in about 14 updates, 3 grows to 1.2, 2 settles at
// 1.0, and 1 waits one update before 0 ends it. Every limit is set exactly, so rounding errors do
// not carry over into the next phase.
void CDoriResult::BounceStamp() {
  switch (stampPhase_) {
    case 4:
      stampScale_ -= 0.6571428f;
      if (stampScale_ <= 0.8f) {
        stampScale_ = 0.8f;
        stampPhase_ = 3;
      }
      break;
    case 3:
      stampScale_ += 0.2f;
      if (stampScale_ >= 1.2f) {
        stampScale_ = 1.2f;
        stampPhase_ = 2;
      }
      break;
    case 2:
      stampScale_ -= 0.1f;
      if (stampScale_ <= 1.0f) {
        stampScale_ = 1.0f;
        stampPhase_ = 1;
      }
      break;
    case 1:
      stampPhase_ = 0;
      break;
    default:
      break;
  }
}

void CDoriResult::Leave(int32_t mode) {
  if (Global* global = Global::Existing()) {
    global->PlaySE(0);
    global->StopBgm();
  }
  // Taken up by Update only after the fade-out started below has finished.
  leaveMode_ = mode;
  CPostSeq::SetFade(kBlack, CPostSeq::kFadeOut, CPostSeq::Current(), kFadeOutFrames);
}

void CDoriResult::Finish() {
  const int32_t next = root_ != nullptr ? root_->nextStageChosen : -1;
  if (next == kEndOfCourse) {
    // The quest's last stage closes on the ending page, whose decide key
    // leads on to the total result.
    UnlockAchievement(kEndAchievement);
    scenes::RequestSubScene(kEndingSceneId, 0, "");
  } else {
    // The statistics scene gets -1 if no next stage is set and 0 otherwise.
    scenes::RequestSubScene(kStatsSceneId, next == -1 ? -1 : 0, "");
  }
  CDoriZemra::AddGoldTotal(totalGold_);
  // Back to waiting, so that a further update before the scene changes cannot request it again or
  // add the gold twice.
  leaveMode_ = kWaiting;
}

void CDoriResult::Retry() {
  scenes::RequestSubScene(kStatsSceneId, kRetry, "");
  // A retry books the gold as well, just as going on does.
  CDoriZemra::AddGoldTotal(totalGold_);
  leaveMode_ = kWaiting;
}

int CDoriResult::Exit() {
  // Set first, so the destructor does not run these steps a second time.
  exited_ = true;
  CDoriTown::Exit();
  Global* global = Global::Existing();
  if (global == nullptr) return 0;
  SaveData& save = global->Progress();
  // Finishing one of the two extra modes opens its reward in the save; the hard achievement comes
  // on top of the mode's own.
  if (global->gameMode == kExtraModeA) {
    if (save.hard_mode != 0) UnlockAchievement(kExtraModeAHardAchievement);
    UnlockAchievement(kExtraModeAAchievement);
    save.doriTarnOpen = 1;
  } else if (global->gameMode == kExtraModeB) {
    UnlockAchievement(kExtraModeBAchievement);
    save.MusicPlayerOpen = 1;
  }
  return 0;
}

int CDoriResult::Draw() {
  const bool classic = LookFlag();
  if (classic) {
    DrawClassic();
  } else {
    DrawNewLook();
  }
  if (CCharDori* hero = OwnHero(root_)) {
    if (CDrawDori* drawer = hero->GetDrawDori()) {
      // The portrait faces the player whichever way the hero last walked.
      drawer->direction = CDoriZemra::kFacingDown;
      drawer->SetPose(0, 0, 0);
      drawer->DrawFigure(kResultLayer, kResultLayer, classic ? 304.0f : 608.0f, classic ? 346.0f : 300.0f,
                         kFigureDepth, 2.0f, kWhite);
    }
  }
  if (guide_ != nullptr) guide_->Activate();
  return 0;
}

// Source and target use the same size, so sprites are drawn unscaled.
void CDoriResult::Sprite(int32_t texture, float x, float y, float depth, float size, float srcX, float srcY) {
  DrawSprite(kResultLayer, texture, x, y, depth, 0.0f, 0.0f, size, size, srcX, srcY, size, size, kWhite,
             DrawPacket::kScreenSpriteCopy);
}

void CDoriResult::DrawCentred(int slot, float x, float y, float scale, uint32_t colour) {
  DrawTextSlot(slot, x - static_cast<float>(GetTextSlotWidth(slot)) * scale / 2.0f, y, kTextDepth, scale, colour);
}

void CDoriResult::DrawClassic() const {
  if (const Global* global = Global::Existing(); global != nullptr && global->systemUI != nullptr) {
    global->systemUI->DrawWindowRect(kClassicWindowStyle, 96.0f, 48.0f, kWindowDepth, 1088.0f, 624.0f, kWhite);
  }
  // The stamps lie side by side, 128 wide: class 2 starts at 256.
  Sprite(kGradeStampTexture, 896.0f, 152.0f, kStampDepth, 128.0f, static_cast<float>(grading_.gradeClass) * 128.0f,
         0.0f);
  DrawCentred(kTitleSlot, 640.0f, 64.0f, 2.0f, kWhite);
  // The caption is right-aligned and the grade left-aligned at the same x, so the two meet at 576
  // whatever their lengths.
  DrawTextSlot(kGradeCaptionSlot, 576.0f, 200.0f, kTextDepth, 1.0f, kRed);
  DrawTextSlot(kGradeSlot, 576.0f, 200.0f, kTextDepth, 1.0f, kRed);
  const struct {
    int slot;
    float x, y;
  } plain[] = {{kTimeCaptionSlot, 576.0f, 296.0f}, {kTimeSlot, 896.0f, 296.0f},  {kLevelCaptionSlot, 576.0f, 392.0f},
               {kLevelSlot, 896.0f, 392.0f},       {kGoldCaptionSlot, 576.0f, 488.0f}, {kGoldSlot, 896.0f, 488.0f}};
  for (const auto& text : plain) DrawTextSlot(text.slot, text.x, text.y, kTextDepth, 1.0f, kWhite);
  // No colour choice is needed here: in this look ComputeScore stored only the names of met
  // conditions.
  DrawCentred(kConditionSlot, 336.0f, 522.0f, 1.0f, kYellow);
  DrawCentred(kConditionSlot + 1, 336.0f, 586.0f, 1.0f, kYellow);
}

void CDoriResult::DrawNewLook() {
  const bool badges = equipmentBadge_ != 0 || routeBadge_ != 0 || itemBadge_ != 0;
  const float boxHeight = badges ? kBoxHeightWithBadges : kBoxHeight;
  DrawBackLayers();
  DrawRect(kResultLayer, 0.0f, 0.0f, 1280.0f, 460.0f, 99.0f, DrawPacket::kScreenSpriteCopy, kBandColour);
  DrawGround();
  if (const Global* global = Global::Existing(); global != nullptr && global->systemUI != nullptr) {
    global->systemUI->DrawWindowRect(kBoxWindowStyle, kBoxLeft, 36.0f, kWindowDepth, kPanelWidth, boxHeight,
                                     kBoxColour);
  }
  for (const float y : {100.0f, 166.0f, 264.0f, 330.0f}) {
    // The lowest line belongs to the badge row and is left out with it, as the box is then 326
    // high instead of 390.
    if (y == 330.0f && !badges) break;
    DrawRect(kResultLayer, 774.0f, y, kPanelWidth - 56.0f, 2.0f, kTextDepth, DrawPacket::kScreenSpriteCopy,
             kSeparatorColour);
  }
  // The shown badges in a row centred under the box: equipment, route, item.
  const struct {
    int32_t badge;
    float completeX, plainX;
  } shown[] = {{equipmentBadge_, 64.0f, 256.0f}, {routeBadge_, 128.0f, 320.0f}, {itemBadge_, 192.0f, 384.0f}};
  int count = 0;
  for (const auto& badge : shown) count += badge.badge != 0 ? 1 : 0;
  // Icons are 64 wide at a step of 80, and the start keeps the row's middle at 991, the centre of
  // the box. Three badges run from 879 to 1103, a single one from 959 to 1023.
  float x = 999.0f - 40.0f * static_cast<float>(count);
  for (const auto& badge : shown) {
    if (badge.badge == 0) continue;
    Sprite(kBadgeTexture, x, 348.0f, kTextDepth, 64.0f, badge.badge == kBadgeComplete ? badge.completeX : badge.plainX,
           192.0f);
    x += 80.0f;
  }
  DrawTextSlot(kTitleSlot, 64.0f, 36.0f, kTextDepth, 1.0f, kPlain);
  DrawTextSlot(kTimeCaptionSlot, 774.0f, 36.0f, kTextDepth, kCaptionScale, kPlain);
  if (fastClear_) {
    // Limited to one byte before the shift, or a larger value would lose its upper bits.
    const uint32_t alpha = static_cast<uint32_t>(std::clamp(StampAlpha(stampPhase_, stampScale_), 0, 255));
    // y moves up as the text grows, so it swells about a fixed height. At scale 1 it is 68 - 16 =
    // 52, the same as the plain time below.
    DrawCentred(kTimeSlot, kBoxCentreX, 68.0f - 16.0f * stampScale_, stampScale_, (alpha << 24) | kStampColour);
  } else {
    DrawCentred(kTimeSlot, kBoxCentreX, 52.0f, 1.0f, kPlain);
  }
  DrawTextSlot(kLevelCaptionSlot, 774.0f, 102.0f, kTextDepth, kCaptionScale, kPlain);
  DrawCentred(kLevelSlot, kBoxCentreX, 118.0f, 1.0f, kPlain);
  DrawCentred(kConditionSlot, kBoxCentreX, 184.0f, 1.0f, grading_.met[0] ? kPlain : kUnmet);
  DrawCentred(kConditionSlot + 1, kBoxCentreX, 216.0f, 1.0f, grading_.met[1] ? kPlain : kUnmet);
  DrawTextSlot(kGoldCaptionSlot, 774.0f, 266.0f, kTextDepth, kCaptionScale, kPlain);
  DrawCentred(kGoldSlot, kBoxCentreX, 282.0f, 1.0f, kGoldColour);
  DrawGradeLine(kGradeSlot, grading_.gradeClass);
}

// Opacity follows the bounce: phase 4 rises from 51 at scale 10 to 153 at 0.8, and phase 3 goes on
// from there to 204 at 1.2. Once the time is at rest it is fully opaque.
int CDoriResult::StampAlpha(int32_t phase, float scale) {
  switch (phase) {
    case 4:
      return static_cast<int>((10.0f - scale) * 102.0f / 9.2f + 51.0f);
    case 3:
      return static_cast<int>((scale - 0.8f) * 51.0f / 0.4f + 153.0f);
    case 2:
      return static_cast<int>((1.0f - scale) * 51.0f / 0.2f + 204.0f);
    default:
      return 255;
  }
}
