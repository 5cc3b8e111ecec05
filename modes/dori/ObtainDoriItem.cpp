// ObtainDoriItem: bag items go to the hero's first pocket entry, equipment and rides are marked obtained and put on.
#include "modes/dori/ObtainDoriItem.h"

#include "compat/Log.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/progress/FlagSet.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CharRecords.h"

namespace {

bool IsBagItem(int32_t kind) { return kind == 1 || kind == 9 || kind == 10; }

// Takes the price from the counter when there is one; false when it does not cover it.
bool Pay(int32_t* gold, const DoriItemRow& row) {
  if (gold == nullptr) return true;
  if (row.price > *gold) return false;
  *gold -= row.price;
  return true;
}

}  // namespace

int ObtainDoriItem(int32_t* gold, CCscvTable* itemRows, int itemIndex, CCharDori* hero) {
  const DoriItemRow* row = ItemRowOf(itemRows, itemIndex);
  if (row == nullptr) {
    compat::LogLine("ObtainDoriItem: no item %d in the item table", itemIndex);
    return kObtainNoSuchItem;
  }

  if (IsBagItem(row->kind)) {
    if (!Pay(gold, *row)) return kObtainNoGold;
    if (hero == nullptr) return kObtainPocketed;
    const DoriItemRow* held = hero->GetPocketItem(0);
    if (held != nullptr && held->id == row->id) return kObtainHeld;
    hero->SetPocketItemByIndex(0, itemIndex);
    return kObtainPocketed;
  }

  const int flag = kItemObtainedFlagBase + itemIndex;
  Global* global = Global::Existing();
  FlagSet* flags = global != nullptr ? global->eventFlags : nullptr;
  if (flag >= FlagSet::kFlags) {
    compat::LogLine("ObtainDoriItem: item %d has no obtained flag (flags end at %d)", itemIndex, FlagSet::kFlags - 1);
    return kObtainNoSuchItem;
  }
  if (flags != nullptr && flags->Test(flag)) return kObtainOwned;
  if (!Pay(gold, *row)) return kObtainNoGold;
  if (flags != nullptr) flags->Set(flag, 1);
  if (!IsEquipKind(row->kind)) return kObtainFlagged;
  if (hero != nullptr) {
    hero->EquipItem(itemIndex);
    hero->CalcStatus();
  }
  return row->kind == kItemKindRide ? kObtainRide : kObtainEquipped;
}
