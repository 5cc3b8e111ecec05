// The quest root's progress: the stage's start text, flag moves between the working flags and the save, equipment saves, progress counts, stage stats, item achievements, the heroes' steps and the time-up.
#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/FieldTokens.h"
#include "modes/dori/root/QuestFlagNumbers.h"
#include "modes/dori/town/CDoriTown.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/services/Achievements.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/util/CTextSplitter.h"
#include "runtime/util/StringUtil.h"
#include "runtime/util/WholeNumber.h"
#include "runtime/util/cMovableNode.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CharRecords.h"

namespace {

using questflags::kFirstItemFlag;
using questflags::kFirstLongModeFlag;
using questflags::kFirstQuestWideFlag;
using questflags::kLastingFlags;
using questflags::kLastItemFlag;
using questflags::kLastLongModeFlag;
using questflags::kLastQuestWideFlag;
using questflags::kResetFlag;
using questflags::Working;

constexpr int kOnlineMusicOffFlag = 186;
constexpr int32_t kStartGold = 100;
// Items whose pair is an achievement, and the achievement of the whole equipment.
constexpr int32_t kPairedItems[] = {108, 134};
constexpr int kPairAchievement = 12;
constexpr int kEquipmentAchievement = 9;
// Equipment at this price is never sold nor counted.
constexpr int32_t kUnsoldPrice = 999999;

// The range is half open: kItemKindFirstEquip counts as worn, kItemKindRide and all kinds above it
// do not, although the start text treats "ride=" as an equipment key.
bool IsWornEquipment(int32_t kind) { return kind >= kItemKindFirstEquip && kind < kItemKindRide; }

// The start text's keys, matched by prefix in this order; the equipment keys
// name parts 0 to 5.
enum StartKey { kPosX, kPosY, kTime, kHead, kBody, kFoot, kHandR, kHandL, kRide, kExp, kGold, kStartKeys };
// Indexed by StartKey, so a new key needs the same place in both lists. The six equipment keys
// must also stay in part order, because the part number is the key minus kHead: "foot=" is key 5,
// which gives part 2.
constexpr const char* kStartKeyText[kStartKeys] = {"posX=",  "posY=",  "time=", "head=", "body=", "foot=",
                                                   "handR=", "handL=", "ride=", "exp=",  "gold="};

bool IsEquipmentKey(int key) { return key >= kHead && key <= kRide; }

// The found flag of an item id, or -1 for an id whose flag lies outside the flag set.
int ItemFlag(int32_t itemId) {
  // The id is compared with the width of the flag range before anything is added to it, so a huge
  // id from a table cannot overflow the sum.
  return itemId >= 0 && itemId <= kLastItemFlag - kFirstItemFlag ? kFirstItemFlag + itemId : -1;
}

}  // namespace

// A null flag set or an id without a flag is ignored silently, which lets callers pass table ids
// and Working() unchecked.
void CDoriZemra::SetItemFlag(FlagSet* flags, int32_t itemId, bool on) {
  const int flag = ItemFlag(itemId);
  if (flags != nullptr && flag >= 0) flags->Set(flag, on ? 1 : 0);
}

// --- The start text ---

void CDoriZemra::ApplyStartText(const char* text, bool keep) {
  CCharDori* hero = state_.ownHero;
  state_.fieldX = state_.fieldY = 0.0f;
  savedFieldDir = 2;
  // The reset has to come before the lines are read, or it would act on a hero who already wears
  // the equipment they name.
  if (!keep && hero != nullptr) ResetHeroForNewGame(hero);

  const Global* global = Global::Existing();
  const bool online = global != nullptr && global->IsNetPlay();
  // Offline with keep set, only the position and time lines count, so "head=" or "gold=" leaves
  // the kept hero alone. In net play every line is applied, even with keep set.
  ApplyStartLines(text, keep && !online ? StartLines::kNoHeroLines : StartLines::kAll);
  // Copied after the lines are read, so it holds the stage's own start tile in field units, or 0
  // for an axis the text does not name.
  startPos[0] = state_.fieldX;
  startPos[1] = state_.fieldY;

  if (hero == nullptr) return;
  // Done after the lines, so for a stage already cleared the rollback has the last word over the
  // equipment they put on.
  if (!keep && stageSave_ != nullptr && stageSave_->IsCleared()) hero->RollbackEquipment(stageSave_, false, false);
  // Whatever the lines said, a stage starts with a level-1 hero holding 100 gold.
  hero->SetExp(0);
  hero->SetGold(kStartGold);
  // The status is worked out before the hit points are filled, so that the maximum read next
  // belongs to the experience and equipment just set.
  hero->CalcStatus();
  *hero->GetHpPtr() = hero->GetMaxHp();
  SendEquipment();
}

void CDoriZemra::ApplyStartLines(const char* text, StartLines lines) {
  if (text == nullptr) return;
  // One byte more than the record's text field, which leaves room for the closing zero when the
  // text fills the field.
  char copy[sizeof stageRecord.startText + 1];
  char work[sizeof copy];
  CTextSplitter splitter;
  splitter.SetTextBuf(copy, text, work, sizeof copy, sizeof work);
  const int count = splitter.Split("\n");
  Global* global = Global::Existing();
  FlagSet* flags = Working();
  CCharDori* hero = state_.ownHero;
  CGameTimer& timer = QuestTimer();

  for (int i = 0; i < count; ++i) {
    const char* line = splitter.GetToken(i);
    int key = 0;
    const char* value = nullptr;
    // The step runs once more after a match, before the condition ends the loop, and the decrement
    // below makes up for it: "time=" matches at key 2, the loop leaves 3, and the decrement gives
    // 2 again. Without a match, value stays null.
    for (; key < kStartKeys && value == nullptr; ++key) value = SkipPrefix(line, kStartKeyText[key]);
    if (value == nullptr) continue;  // no key of the start text
    --key;
    if (lines == StartLines::kEquipmentOnly && !IsEquipmentKey(key)) continue;
    // Relies on the enum order: position and time come before kHead, and everything from kHead on
    // changes the hero.
    if (lines == StartLines::kNoHeroLines && key >= kHead) continue;
    // Read as the per-player start tiles are, so every reader agrees.
    const int64_t n = ReadClampedNumber(value);
    switch (key) {
      case kPosX:
        state_.fieldX = static_cast<float>(n) * kTileSize;
        break;
      case kPosY:
        state_.fieldY = static_cast<float>(n) * kTileSize;
        break;
      case kTime:
        // The text gives seconds and the timer takes thousandths: 90 becomes 90000. The product is
        // formed in 64 bits and then cut to the range, so 3000000 gives INT32_MAX instead of
        // wrapping, and a negative time gives 0.
        timer.limit = static_cast<int32_t>(std::clamp<int64_t>(n * 1000, 0, INT32_MAX));
        timer.SetRemain(timer.limit);
        break;
      case kExp:
        if (hero != nullptr) hero->SetExp(static_cast<int32_t>(n));
        break;
      case kGold:
        // Added to what the hero holds, not set, so several gold lines add up.
        if (hero != nullptr) hero->AddGold(static_cast<int32_t>(n));
        break;
      default: {
        if (hero == nullptr) break;
        // A null row means that no item was put on for this name, and then no found flag is set
        // either.
        const DoriItemRow* row = hero->SetEquipByName(key - kHead, value);
        if (row == nullptr) break;
        SetItemFlag(flags, row->id, true);
        // An equipment-only pass marks the item just in the working flags; the save, the stage's
        // record and the gallery are left as they are.
        if (lines == StartLines::kEquipmentOnly || global == nullptr) break;
        SetItemFlag(&global->Progress().saveFlags, row->id, true);
        if (stageSave_ != nullptr) SetItemFlag(&stageSave_->eventFlags, row->id, true);
        // The row's name may fill its field without a closing zero, so it is copied into a zeroed
        // buffer one byte longer before it is used as a string.
        char name[sizeof row->name + 1] = {};
        std::memcpy(name, row->name, sizeof row->name);
        Global::GetInstance()->SetGalleryFlagByName(name);
        break;
      }
    }
  }
}

// --- Flag moves ---

void CDoriZemra::LoadCommonStageFlags() {
  Global* global = Global::Existing();
  FlagSet* flags = Working();
  if (global == nullptr || flags == nullptr) return;
  const FlagSet& common = global->Progress().saveFlags;
  // A plain overwrite: a flag that is clear in the save is cleared in the working set too. Flags
  // from kLastingFlags up keep their working values.
  for (int flag = 0; flag < kLastingFlags; ++flag) flags->Set(flag, common.Test(flag) ? 1 : 0);
}

void CDoriZemra::StoreStageEventFlags(int32_t stage) {
  Global* global = Global::Existing();
  FlagSet* flags = Working();
  if (global == nullptr || flags == nullptr) return;
  // -1 stands for the current stage and is replaced before the range check. A number that is still
  // outside the hero stages sends the flags to the common save set.
  if (stage == -1) stage = stageRecord.id;
  SaveData& save = global->Progress();
  FlagSet& target = stage >= 0 && stage < SaveData::kHeroStages ? save.stages[stage].eventFlags : save.saveFlags;
  for (int flag = 0; flag < kLastingFlags; ++flag) target.Set(flag, flags->Test(flag) ? 1 : 0);
}

void CDoriZemra::ClearQuestFlags(bool keepItemFlags) {
  FlagSet* flags = Working();
  if (flags == nullptr) return;
  for (int flag = kFirstQuestWideFlag; flag <= kLastQuestWideFlag; ++flag) flags->Set(flag, 0);
  if (!keepItemFlags) {
    for (int flag = kFirstItemFlag; flag <= kLastItemFlag; ++flag) flags->Set(flag, 0);
  }
  // Found equipment stays found in the stage's record; other items are found again.
  const CCscvTable* items = state_.itemTable;
  const uint32_t count = items != nullptr ? items->GetNum() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const DoriItemRow* row = ItemRowOf(items, static_cast<int32_t>(i));
    if (row == nullptr) break;
    SetItemFlag(flags, row->id, false);
    if (stageSave_ != nullptr && !IsWornEquipment(row->kind)) SetItemFlag(&stageSave_->eventFlags, row->id, false);
  }
  flags->Set(kResetFlag, 0);
  if (stageSave_ != nullptr) stageSave_->eventFlags.Set(kResetFlag, 0);
  const Global* global = Global::Existing();
  // Kept last so that none of the clears above can undo the flags it brings back from the save.
  if (global != nullptr && global->gameMode == kLongExtraMode) RestoreCommonFlags();
}

void CDoriZemra::RestoreCommonFlags() {
  Global* global = Global::Existing();
  FlagSet* flags = Working();
  if (global == nullptr || flags == nullptr) return;
  const FlagSet& common = global->Progress().saveFlags;
  for (int flag = kFirstLongModeFlag; flag <= kLastLongModeFlag; ++flag) flags->Set(flag, common.Test(flag) ? 1 : 0);
}

void CDoriZemra::MergeSaveFlags(const StageRecord& mask) {
  if (Global* global = Global::Existing()) global->Progress().saveFlags.Merge(mask.eventFlags.bytes);
}

// --- Equipment ---

void CDoriZemra::LoadEquipment() {
  Global* global = Global::Existing();
  CCharDori* hero = state_.ownHero;
  if (global == nullptr || hero == nullptr) return;
  const SaveData& save = global->Progress();
  for (int part = 0; part < kPartCount; ++part) hero->SetEquip(part, save.savedEquipment[part]);
  // Once after the loop is enough, since the status depends on the whole set of parts.
  hero->CalcStatus();
}

void CDoriZemra::SaveEquipment() {
  Global* global = Global::Existing();
  CCharDori* hero = state_.ownHero;
  if (global == nullptr || hero == nullptr) return;
  // Only an offline game in hero mode may write the saved equipment; in other modes and in net
  // play the save keeps what it had.
  if (global->gameMode != Global::kModeHero || global->IsNetPlay() || state_.online) return;
  SaveData& save = global->Progress();
  for (int part = 0; part < kPartCount; ++part) {
    const DoriPart* worn = hero->GetEquipRecord(part);
    // An empty part is stored as -1, and LoadEquipment hands that same value back to SetEquip.
    save.savedEquipment[part] = worn != nullptr ? worn->item : -1;
  }
}

void CDoriZemra::StoreStageEquipment() {
  if (state_.ownHero != nullptr) state_.ownHero->StoreStageEquipment(stageSave_);
}

// --- Music, next stage and counts ---

void CDoriZemra::PlayStageMusic() {
  Global* global = Global::Existing();
  if (global == nullptr) return;
  if (global->IsNetPlay() && global->eventFlags != nullptr && global->eventFlags->Test(kOnlineMusicOffFlag)) return;
  global->PlayBgm(stageMusic);
}

int32_t CDoriZemra::NextStage(const FlagSet* gameFlags) const {
  // A routeFlag of -1 means the stage has no branch. Without a flag set the answer is also
  // nextStageA.
  const bool route = stageRecord.routeFlag != -1 && gameFlags != nullptr && gameFlags->Test(stageRecord.routeFlag);
  return route ? stageRecord.nextStageB : stageRecord.nextStageA;
}

void CDoriZemra::CountProgress() {
  // Cleared first because the loop below adds up; calling this twice gives the same counts, and
  // without a Global they stay 0.
  for (int32_t& count : progressCounts) count = 0;
  noCureItem = 1;
  const Global* global = Global::Existing();
  if (global == nullptr) return;
  for (const StageRecord& record : Global::GetInstance()->Progress().stages) {
    const auto mark = static_cast<uint32_t>(record.markWord);
    for (int bit = 0; bit < 3; ++bit) progressCounts[kMarkBit0Stages + bit] += (mark >> bit) & 1u;
    // Bits 8 to 23 hold one visit each, so a stage adds at most 16. A mark word of 0x0305 has bits
    // 0 and 2 set, which raises the first and third mark counts by 1, and its 0x0300 adds 2
    // visits.
    progressCounts[kInnVisits] += std::popcount(mark & 0x00FFFF00u);
  }
}

// --- Stage stats ---

std::unique_ptr<QuestStatsSession> CDoriZemra::MakeOfflineStatsSession() {
  const Global* global = Global::Existing();
  return global != nullptr && global->IsNetPlay() ? nullptr : MakeQuestStatsSession();
}

QuestStatsSession* CDoriZemra::OfflineStats() const {
  const Global* global = Global::Existing();
  // Net play is tested on each use, not just when the session is made, so a session that already
  // exists takes no numbers while net play is on.
  return global != nullptr && global->IsNetPlay() ? nullptr : statsSession_.get();
}

void CDoriZemra::AddStatSteps(int32_t n) {
  if (QuestStatsSession* stats = OfflineStats()) stats->AddSteps(n);
}

void CDoriZemra::AddStatBattleGold(int32_t n) {
  if (QuestStatsSession* stats = OfflineStats()) stats->AddGold(n);
}

void CDoriZemra::AddStatGoldGiven(int32_t n) {
  if (QuestStatsSession* stats = OfflineStats()) stats->AddGivingGold(n);
}

void CDoriZemra::PostStageStats() {
  QuestStatsSession* stats = OfflineStats();
  if (stats == nullptr) return;
  // A clear time above 0 was set earlier and is kept with its stage; otherwise both are filled in
  // here from the quest timer's total.
  if (stats->GetClearTime() <= 0) {
    stats->SetStage(stageRecord.id);
    stats->SetClearTime(Whole(QuestTimer().total));
  }
  stats->PostResult();
  stats->QueueUpload();
}

// The town that asked for the payment follows it with its own state when the
// town scene arrives; the root's part is the gold and the price.
void CDoriZemra::PayTrump() {
  CCharDori* hero = state_.ownHero;
  if (hero == nullptr) return;
  // Read before the hero's gold is zeroed, because both the stats and the running total need the
  // full amount.
  const int32_t gold = hero->GetGold();
  AddStatGoldGiven(gold);
  goddessGoldGiven += gold;
  hero->SetGold(0);
  hero->SetTrump(false);
  if (const Global* global = Global::Existing()) goddessPrice += Whole(global->GetDoriBallanceValue2(kGoddessPriceRow));
  // The town on layer 2 gives the time back.
  if (const Global* global = Global::Existing(); global != nullptr && global->seqManager != nullptr) {
    // The cast gives null when layer 2 holds no scene or one of another type; the payment above
    // still stands.
    if (auto* town = dynamic_cast<CDoriTown*>(global->seqManager->Layer(2).scene)) town->SetTownState(CDoriTown::kStartTimeRestore);
  }
}

// --- Achievements ---

void CDoriZemra::CheckItemAchievements() {
  Global* global = Global::Existing();
  const CCscvTable* items = state_.itemTable;
  if (global == nullptr || global->IsNetPlay() || items == nullptr) return;
  const FlagSet& common = global->Progress().saveFlags;
  const FlagSet* flags = global->eventFlags;
  // An item counts when its flag is set in the save or in the current event flags, so one found in
  // the running stage counts before it is stored.
  auto obtained = [&](int32_t id) {
    const int flag = ItemFlag(id);
    return flag >= 0 && (common.Test(flag) || (flags != nullptr && flags->Test(flag)));
  };
  const auto count = static_cast<int32_t>(items->GetNum());
  auto hasRow = [&](int32_t id) {
    for (int32_t i = 0; i < count; ++i) {
      const DoriItemRow* row = ItemRowOf(items, i);
      if (row != nullptr && row->id == id) return true;
    }
    return false;
  };

  bool pair = true;
  for (int32_t id : kPairedItems) {
    // The id must also have a row in the loaded table; a set flag alone is not enough.
    if (!hasRow(id) || !obtained(id)) {
      pair = false;
      break;
    }
  }
  if (pair) UnlockAchievement(kPairAchievement);

  // Every equipment piece on sale found; a table without any counts for nothing.
  int counted = 0;
  bool all = true;
  for (int32_t i = 0; i < count && all; ++i) {
    const DoriItemRow* row = ItemRowOf(items, i);
    if (row == nullptr || !IsWornEquipment(row->kind) || row->price == kUnsoldPrice) continue;
    ++counted;
    // The first missing piece ends the loop, so counted is the full number only when everything
    // was found.
    all = obtained(row->id);
  }
  if (all && counted > 0) UnlockAchievement(kEquipmentAchievement);
}

// --- Heroes and time ---

void CDoriZemra::StepPlayerHeroes() {
  const Global* global = Global::Existing();
  if (global == nullptr || global->seqManager == nullptr) return;
  const int overlay = global->seqManager->Layer(3).currentSceneId;
  // Any other scene on layer 3 holds all heroes still while it is up.
  if (overlay != 0 && overlay != kSceneEmpty) return;
  if (!global->IsNetPlay()) {
    StepPlayerDori(state_.ownHero);
    return;
  }
  for (CCharDori* hero : playerHeroes) {
    if (hero != nullptr && hero->present != 0) StepPlayerDori(hero);
  }
}

void CDoriZemra::StepPlayerDori(CCharDori* hero) {
  const Global* global = Global::Existing();
  if (hero == nullptr || global == nullptr || global->seqManager == nullptr) return;
  const int scene = global->seqManager->Layer(2).currentSceneId;
  // A hero in another scene than the one on layer 2 is left unstepped, which matters in net play,
  // where players can be in different places.
  if (hero->sceneId != scene) return;
  // Updated before the tile is worked out below, so the tile matches the position after this step.
  if (cMovableNode* node = hero->GetMovableNode()) node->Update();
  if (scene == kDoriFieldSceneId) {
    hero->StepAnimation();
    hero->fieldTileX = Whole(hero->GetX() / kTileSize);
    hero->fieldTileY = Whole(hero->GetY() / kTileSize);
  } else if (scene == kTownSceneId || scene == kCaravanSceneId) {
    hero->StepTownAnimation();
  }
}

void CDoriZemra::TimeUp() {
  // A quest that is already cleared can no longer run out of time.
  if (questCleared != 0) return;
  SetCountdownReload(0);
  ClearCountdown();
  CGameTimer& timer = QuestTimer();
  // The shown value is saved before it is zeroed below; the other way round, the previous value
  // would be 0 as well.
  timer.previousShownRemaining = timer.shownRemaining;
  timer.elapsed = static_cast<float>(timer.limit);
  timer.shownRemaining = 0.0f;
  PrepareWindows();
  state_.questState = kQuestTimeUp;
}
