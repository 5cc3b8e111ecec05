// CCharDori: the equipment parts, the owned-item lists, the best-item choice, the stage record's equipment, the pocket and gold.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/StageRecord.h"
#include "runtime/tables/TableRecords.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"

namespace {

// Item i counts as owned while this flag + i is set.
constexpr int kOwnedFlagBase = 200;

// One hook serves every CCharDori object. It may stay null, and EquipItem then equips without
// reporting anything.
DoriAchievementHook g_achievementHook = nullptr;

// The items EquipBest weighs for a part: [first, last].
struct ItemRange {
  int32_t first;
  int32_t last;
};
// Indexed by part, both ends inclusive. Part 3 scans 64 items (32-95), the other parts 32 each.
// EquipBest picks candidates by table index alone and does not look at a row's kind, so the order
// of the item table matters here.
constexpr ItemRange kBestRanges[kWornParts] = {{96, 127}, {128, 159}, {160, 191}, {32, 95}, {192, 223}};
// Must stay -1: SetEquip reads it as "nothing chosen", giving a worn part its default item and
// emptying the ride slot, which reacts to exactly -1.
constexpr int kNoRange = -1;

// The keys of EquipBest; lighter is better for WEIGHT.
int32_t KeyValue(const DoriItemRow& row, int key) {
  switch (key) {
    case 0:
      return row.maxHp;
    case 1:
      return row.atk;
    case 2:
      return row.def;
    // Negated so that "larger wins" in EquipBest favours the light item: weights 5 and 8 become -5
    // and -8, and -5 wins.
    case 3:
      return -row.weight;
    case 4:
      return row.speed;
    case 5:
      return row.hit;
    case 6:
      return row.dodge;
    // An unknown key makes all rows equal, which leaves the choice to the other key or to the
    // table order.
    default:
      return 0;
  }
}

// The keys RestoreEquipment chooses with, per part.
struct BestKeys {
  int key;
  int second;
};
// Read with KeyValue's numbers: part 0 takes DEF then max HP, part 1 DEF then low weight, part 2
// speed then low weight, part 3 ATK then hit, part 4 dodge then DEF.
constexpr BestKeys kRestoreKeys[kWornParts] = {{2, 0}, {2, 3}, {4, 3}, {1, 5}, {6, 2}};

// Item 96 is flag 296. Without a flag set nothing is owned.
bool IsOwned(const FlagSet* flags, int32_t item) { return flags != nullptr && flags->Test(kOwnedFlagBase + item); }

// Null while there is no Global object; callers must allow for that, as IsOwned does.
FlagSet* GameFlags() {
  Global* global = Global::Existing();
  return global != nullptr ? global->eventFlags : nullptr;
}

}  // namespace

void CCharDori::SetAchievementHook(DoriAchievementHook hook) { g_achievementHook = hook; }

// --- Item rows ---

const DoriItemRow* CCharDori::ItemRow(int32_t item) const {
  return ItemRowOf(itemTable, item);
}

int32_t CCharDori::ItemCount() const {
  // Rows are read as DoriItemRow, so a table with another record size counts as empty and the
  // loops over it do nothing.
  if (itemTable == nullptr || itemTable->GetRecordSize() != sizeof(DoriItemRow)) return 0;
  // Capped before the cast so that a huge unsigned count cannot turn negative.
  return static_cast<int32_t>(std::min<uint32_t>(itemTable->GetNum(), INT32_MAX));
}

// Linear search; with duplicate names the lowest index wins. The -1 for a null or unknown name
// makes the pocket setters empty their slot.
int32_t CCharDori::FindItemIndex(const char* name) const {
  if (name == nullptr) return -1;
  const int32_t count = ItemCount();
  for (int32_t i = 0; i < count; ++i) {
    if (FieldEquals(ItemRow(i)->name, name)) return i;
  }
  return -1;
}

const DoriItemRow* CCharDori::FindItemRow(const char* name) const { return ItemRow(FindItemIndex(name)); }

int32_t CCharDori::ItemIndexOf(const DoriItemRow* row) const {
  if (row == nullptr) return -1;
  // The row's id is its index; a row of another table counts when this table
  // holds the same id.
  return ItemRow(row->id) != nullptr ? row->id : -1;
}

// --- Parts ---

void CCharDori::SetEmptyRide() {
  DoriPart& ride = parts[kPartRide];
  ride = DoriPart{};
  // Set after the reset because 0 is a real item index and would not mean "no mount".
  ride.item = -1;
  std::snprintf(ride.name, sizeof ride.name, "%s", kNoItemName);
}

// Copies the row's values into the part, so later reads need no table. A missing row or one that
// is not equipment returns false and leaves the part as it was. The totals do not change until the
// caller runs CalcStatus.
bool CCharDori::SetEquip(int part, int32_t item) {
  if (part < 0 || part >= kPartCount) return false;
  if (item < 0) {
    if (part == kPartRide) {
      // Only -1 empties the slot; other negative values leave the mount alone and still report
      // success.
      if (item == -1) SetEmptyRide();
      return true;
    }
    // A worn part is not left bare: a negative item becomes the part's default one.
    item = kDefaultItems[part];
  }
  const DoriItemRow* row = ItemRow(item);
  if (row == nullptr || !IsEquipKind(row->kind)) return false;
  DoriPart& target = parts[part];
  target.item = item;
  std::memset(target.name, 0, sizeof target.name);
  // Copies at most one byte less than the target holds; together with the memset this keeps the
  // name terminated even when the row's field is full.
  std::memcpy(target.name, row->name, std::min(sizeof row->name, sizeof target.name - 1));
  target.look = row->look;
  // The order has to match the kStat indices, because CalcStatus adds status[i] to attributes[i].
  const int32_t values[kDoriStatValues] = {row->maxHp, row->atk, row->def, row->weight,
                                           row->speed, row->hit, row->dodge};
  std::memcpy(target.status, values, sizeof values);
  target.attribute = row->attribute;
  target.value = row->value;
  return true;
}

// Null has two meanings: an empty name was given and the default (or no mount) was put on, or the
// name was unknown or not equipment and the part did not change.
const DoriItemRow* CCharDori::SetEquipByName(int part, const char* name) {
  if (name == nullptr || name[0] == '\0') {
    SetEquip(part, -1);
    return nullptr;
  }
  const int32_t item = FindItemIndex(name);
  const DoriItemRow* row = ItemRow(item);
  if (row == nullptr || !IsEquipKind(row->kind)) return nullptr;
  return SetEquip(part, item) ? row : nullptr;
}

// The part follows from the kind, with kItemKindFirstEquip standing for part 0. The hook runs only
// once the part has really been set. Callers recompute the status themselves.
bool CCharDori::EquipItem(int32_t item) {
  const DoriItemRow* row = ItemRow(item);
  if (row == nullptr || !IsEquipKind(row->kind)) return false;
  if (!SetEquip(row->kind - kItemKindFirstEquip, item)) return false;
  if (row->id == kAchievementItem && g_achievementHook != nullptr) g_achievementHook(kAchievementId);
  return true;
}

DoriPart* CCharDori::GetPart(int part) { return part >= 0 && part < kPartCount ? &parts[part] : nullptr; }

// Gives the part's value field, copied from the row, and not the table index held in item.
int32_t CCharDori::GetEquipItem(int part) { return part >= 0 && part < kPartCount ? parts[part].value : -1; }

CCscvTable* CCharDori::GetItemTable() { return itemTable; }

// Depends on BuildOwnedLists having filled the lists; a cursor outside the part's list changes
// nothing.
void CCharDori::EquipFromList() {
  const int part = selectedPart;
  if (part < 0 || part >= kWornParts) return;
  const int position = listCursor[part];
  if (position < 0 || position >= ownedCount[part]) return;
  SetEquip(part, ownedItems[part][position]);
  CalcStatus();
}

// Keeps the owned item with the highest key and lets the second key break ties. With DEF then max
// HP, 10/5 loses to a later 10/8. On a full tie the lower index stays, since both tests are
// strict. If nothing is owned, the default item goes on.
void CCharDori::EquipBest(const FlagSet* owned, int part, int key, int secondKey) {
  if (DoriQuestRoot::Find() == nullptr) {
    SetEquip(part, -1);
    return;
  }
  int32_t winner = kNoRange;
  if (part >= 0 && part < kWornParts) {
    // Cuts the range at the table's end, so the row fetched in the loop exists; an empty table
    // gives -1 and no pass at all.
    const int32_t last = std::min(kBestRanges[part].last, ItemCount() - 1);
    int32_t best = -999;
    int32_t bestSecond = -999;
    for (int32_t item = kBestRanges[part].first; item <= last; ++item) {
      if (!IsOwned(owned, item)) continue;
      const DoriItemRow* row = ItemRow(item);
      const int32_t value = KeyValue(*row, key);
      const int32_t second = KeyValue(*row, secondKey);
      if (value > best || (value == best && second > bestSecond)) {
        winner = item;
        best = value;
        bestSecond = second;
      }
    }
  }
  SetEquip(part, winner);
}

// Sorts the items into one list per worn part, in table order, and returns how many were listed.
// listAllItems skips the ownership test.
int CCharDori::BuildOwnedLists() {
  const FlagSet* flags = GameFlags();
  const int32_t count = ItemCount();
  int listed = 0;
  for (int part = 0; part < kWornParts; ++part) {
    ownedCount[part] = 0;
    // Stays 0, the top of the list, when the worn item is not among those listed.
    listCursor[part] = 0;
  }
  for (int32_t item = 0; item < count; ++item) {
    const DoriItemRow* row = ItemRow(item);
    const int part = row->kind - kItemKindFirstEquip;
    if (part < 0 || part >= kWornParts) continue;
    if (!listAllItems && !IsOwned(flags, item)) continue;
    // A full list drops the remaining items of that part, and they are not counted either.
    if (ownedCount[part] >= kOwnedListSize) continue;
    // Has to come before the count grows, while ownedCount is still this item's own position.
    if (row->id == parts[part].item) listCursor[part] = ownedCount[part];
    ownedItems[part][ownedCount[part]++] = item;
    ++listed;
  }
  return listed;
}

const DoriItemRow* CCharDori::GetOwnedItem(int part, int position) const {
  if (part < 0 || part >= kPartCount || position < 0 || position >= ownedCount[part]) return nullptr;
  return ItemRow(ownedItems[part][position]);
}

int CCharDori::GetOwnedCount(int part) const { return part >= 0 && part < kPartCount ? ownedCount[part] : 0; }

// --- The stage record ---

void CCharDori::StoreEquipment(StageRecord* record) {
  if (record == nullptr) return;
  record->equipmentMarker = -1;
  // Stores the mount too, although RestoreEquipment reads back only the worn parts.
  for (int part = 0; part < kPartCount; ++part) record->equipmentItems[part] = parts[part].item;
  record->equipmentEnd = -1;
}

// Returns true when no part ended up with a different item, also for a null record. Unless forced,
// a part whose present item the record owns is left alone.
bool CCharDori::RestoreEquipment(StageRecord* record, bool force, bool best) {
  if (record == nullptr) return true;
  bool unchanged = true;
  for (int part = 0; part < kWornParts; ++part) {
    const int32_t before = parts[part].item;
    if (!force && IsOwned(&record->eventFlags, before)) continue;
    if (best) {
      EquipBest(&record->eventFlags, part, kRestoreKeys[part].key, kRestoreKeys[part].second);
    } else {
      SetEquip(part, record->equipmentItems[part]);
    }
    if (parts[part].item != before) unchanged = false;
  }
  SetEquip(kPartRide, -1);
  CalcStatus();
  // Cleared in both arrays, because CalcStatus rebuilds attributes from base and would bring the
  // word back.
  base[kStatPocket] = 0;
  attributes[kStatPocket] = 0;
  // Comes last: the choices above test the record's own flags, and BuildOwnedLists reads the
  // game's set from here on.
  if (FlagSet* flags = GameFlags()) FlagSet::Copy(record->eventFlags, flags);
  return unchanged;
}

// --- Pocket ---
// The status words hold item index + 1 so that 0 stays "empty".

const DoriItemRow* CCharDori::GetPocketItem(int index) {
  if (index < 0 || index >= kPocketSize) return nullptr;
  // Word 5 is item 4; the empty word 0 becomes index -1.
  return ItemRow(base[kStatPocket + index] - 1);
}

// Does not check the index, so callers must. Writing both arrays keeps them equal without a
// CalcStatus.
void CCharDori::StorePocket(int index, int32_t item) {
  const int32_t word = ItemRow(item) != nullptr ? item + 1 : 0;
  base[kStatPocket + index] = word;
  attributes[kStatPocket + index] = word;
}

void CCharDori::SetPocketItem(int index, const DoriItemRow* row) {
  if (index < 0 || index >= kPocketSize) return;
  StorePocket(index, ItemIndexOf(row));
}

// Returns what the slot holds afterwards: null if the item does not exist, in which case the slot
// has been emptied.
const DoriItemRow* CCharDori::SetPocketItemByIndex(int index, int32_t item) {
  if (index < 0 || index >= kPocketSize) return nullptr;
  StorePocket(index, item);
  return GetPocketItem(index);
}

const DoriItemRow* CCharDori::SetPocketItemByName(int index, const char* name) {
  return SetPocketItemByIndex(index, FindItemIndex(name));
}

void CCharDori::InsertPocketItem(int index, const DoriItemRow* row) {
  if (index < 0 || index >= kPocketSize) return;
  // Runs from the end down so that each word is moved before it is overwritten. The last slot's
  // item is lost: A, B, C with X put in at 1 starts A, X, B.
  for (int i = kPocketSize - 1; i > index; --i) {
    base[kStatPocket + i] = base[kStatPocket + i - 1];
    attributes[kStatPocket + i] = base[kStatPocket + i];
  }
  SetPocketItem(index, row);
}

const DoriItemRow* CCharDori::InsertPocketItemByIndex(int index, int32_t item) {
  if (index < 0 || index >= kPocketSize) return nullptr;
  InsertPocketItem(index, ItemRow(item));
  return GetPocketItem(index);
}

const DoriItemRow* CCharDori::InsertPocketItemByName(int index, const char* name) {
  return InsertPocketItemByIndex(index, FindItemIndex(name));
}

const DoriItemRow* CCharDori::TakePocketItem(int index) {
  if (index < 0 || index >= kPocketSize) return nullptr;
  // Read before the shift, which overwrites this slot with its neighbour.
  const DoriItemRow* taken = GetPocketItem(index);
  for (int i = index; i < kPocketSize - 1; ++i) {
    base[kStatPocket + i] = base[kStatPocket + i + 1];
    attributes[kStatPocket + i] = base[kStatPocket + i];
  }
  // The shift leaves the last word doubled, so it is cleared.
  base[kStatPocket + kPocketSize - 1] = 0;
  attributes[kStatPocket + kPocketSize - 1] = 0;
  return taken;
}

// --- Gold ---

void CCharDori::AddGold(int32_t n) {
  const int32_t before = gold;
  // Summed in 64 bits so that a large n is clamped instead of overflowing.
  gold = static_cast<int32_t>(std::clamp<int64_t>(int64_t{gold} + n, 0, kGoldMax));
  const int32_t oldHundreds = std::max(before, 0) / 100;
  const int32_t newHundreds = gold / 100;
  // Spending, or staying within the same hundred, starts no label.
  if (newHundreds <= oldHundreds) return;
  DoriQuestRoot* root = DoriQuestRoot::Find();
  if (root == nullptr) return;
  char label[16];
  // One label for each hundred crossed, highest first: going from 250 to 450 starts Gold400, then
  // Gold300.
  for (int32_t h = newHundreds; h > oldHundreds; --h) {
    std::snprintf(label, sizeof label, "Gold%d", static_cast<int>(h * 100));
    root->StartLabel(label);
  }
}
