// ObtainDoriItem: hand items go to the hero's hand, other kinds are marked obtained, equipment and rides put on, key items logged in the ghost run.
#include "modes/dori/ObtainDoriItem.h"

#include <cstdio>
#include <iterator>

#include "compat/Log.h"
#include "modes/dori/DoriItemKinds.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/services/QuestServices.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CharRecords.h"

namespace {

using dori::kKeyItemKind;
// The hand item whose gain the ghost run records, and the event it records.
constexpr int32_t kGhostHandItem = 19;
constexpr int kGhostHandEvent = 28;

// The ghost event each key item of the quest records; others record nothing.
struct KeyItemEvent {
  int32_t item;
  int kind;
};
constexpr KeyItemEvent kKeyItemEvents[] = {
    {240, 15}, {241, 3}, {242, 11}, {243, 16}, {244, 12}, {245, 6}, {246, 9},
    {247, 14}, {250, 10}, {251, 7}, {252, 4}, {253, 13}, {254, 5}, {255, 8},
};

bool IsHandItem(int32_t kind) { return kind == 1 || kind == 9 || kind == 10; }

// Takes the price from the counter when there is one; false when it does not cover it.
bool Pay(int32_t* gold, const DoriItemRow& row) {
  if (gold == nullptr) return true;
  if (row.price > *gold) return false;
  *gold -= row.price;
  return true;
}

// A ghost event at the quest's total time; the time is 0 without a running root.
void LogGhostEvent(int kind) {
  CDoriZemra* root = CDoriZemra::Running();
  AddQuestGhostEvent(root != nullptr ? Whole(root->QuestTimer().total) : 0, kind, false);
}

// The gallery entries named like the item; the row's name need not be terminated.
void UnlockGallery(Global* global, const DoriItemRow& row) {
  if (global == nullptr) return;
  char name[sizeof row.name + 1];
  std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof row.name), row.name);
  global->SetGalleryFlagByName(name);
}

// A key item's ghost event, then its mark in the items ever obtained (by its id).
void RecordKeyItem(Global* global, const DoriItemRow& row) {
  for (const KeyItemEvent& event : kKeyItemEvents) {
    if (event.item == row.id) LogGhostEvent(event.kind);
  }
  const int64_t flag = int64_t{kItemObtainedFlagBase} + row.id;
  if (global == nullptr) return;
  if (flag < 0 || flag >= FlagSet::kFlags) {
    compat::LogLine("ObtainDoriItem: key item id %d has no obtained flag", static_cast<int>(row.id));
    return;
  }
  global->stageFlags.Set(static_cast<int>(flag), 1);
}

int GiveHandItem(int32_t* gold, const DoriItemRow& row, int itemIndex, CCharDori* hero) {
  if (row.id == kGhostHandItem) LogGhostEvent(kGhostHandEvent);
  if (!Pay(gold, row)) return kObtainNoGold;
  const DoriItemRow* held = hero != nullptr ? hero->GetHeldItem(0) : nullptr;
  if (held != nullptr && held->id == row.id) return kObtainHeld;
  UnlockGallery(Global::Existing(), row);
  if (hero != nullptr) hero->SetHeldItemByIndex(0, itemIndex);
  return kObtainPocketed;
}

}  // namespace

int ObtainDoriItem(int32_t* gold, CCscvTable* itemRows, int itemIndex, CCharDori* hero) {
  const DoriItemRow* row = ItemRowOf(itemRows, itemIndex);
  if (row == nullptr) {
    compat::LogLine("ObtainDoriItem: no item %d in the item table", itemIndex);
    return kObtainNoSuchItem;
  }
  if (IsHandItem(row->kind)) return GiveHandItem(gold, *row, itemIndex, hero);

  const int flag = kItemObtainedFlagBase + itemIndex;
  if (flag >= FlagSet::kFlags) {
    compat::LogLine("ObtainDoriItem: item %d has no obtained flag (flags end at %d)", itemIndex, FlagSet::kFlags - 1);
    return kObtainNoSuchItem;
  }
  Global* global = Global::Existing();
  FlagSet* flags = global != nullptr ? global->eventFlags : nullptr;
  if (flags != nullptr && flags->Test(flag)) return kObtainOwned;
  if (!Pay(gold, *row)) return kObtainNoGold;

  UnlockGallery(global, *row);
  if (flags != nullptr) flags->Set(flag, 1);
  if (global != nullptr && global->gameMode == Global::kModeHero) {
    global->stageFlags.Set(flag, 1);
    if (CDoriZemra* root = CDoriZemra::Running()) root->CheckItemAchievements();
  }

  if (IsEquipKind(row->kind)) {
    if (hero != nullptr) {
      hero->EquipItem(itemIndex);
      hero->CalcStatus();
    }
    // Online, the other players see the new piece at once.
    if (CDoriZemra* root = CDoriZemra::Running()) root->SendEquipment();
    return row->kind == kItemKindRide ? kObtainRide : kObtainEquipped;
  }
  if (row->kind == kKeyItemKind) RecordKeyItem(global, *row);
  return kObtainFlagged;
}
