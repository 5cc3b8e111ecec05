// AllOpenSave: the developer sandbox's prepared save blocks: everything unlocked, and the variants that take some of it back.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CCscvTable;
class SettingList;
struct SaveData;

namespace allopensave {

inline constexpr const char* kItemTableFile = "Item.dat";
inline constexpr const char* kItemStructTag = "tagCscvItemTable";
// An item counts when it is equipment of kinds 2 to 6 whose price is not this mark.
inline constexpr int32_t kUnsoldPrice = 999999;
inline constexpr int kItemFlagBase = 200;  // a stage's ownership flag of item id is bit id + 200

// What the three variants take back after everything is opened.
enum class Variant { kAllOpen, kKolvoOpen, kTarnOpen, kAchievementsClosed };

// Loads "Item.dat" into the table and checks it against the item record: a
// table of another record size is logged and released, so it counts no item.
bool LoadItemTable(CCscvTable& items);
// The ids of the counted items of a loaded item table; none for a table
// without data or of another record size.
std::vector<int32_t> CountedItemIds(const CCscvTable& items);

// Opens everything in the block: the modes, clears and best records, every
// hero stage's record with its flags and the counted items' ownership bits,
// the evil-lord, princess and knight stages and every gallery entry.
void WriteAllOpen(SaveData& save, std::span<const int32_t> itemIds, const SettingList* gallery);
// Takes back what the variant closes again (nothing for kAllOpen).
void TakeBack(SaveData& save, Variant variant);

// The item table loaded from the data, checked against the item record (a
// table of another record size is logged and counts no item), then
// WriteAllOpen and TakeBack.
void WriteAllOpenSaveData(SaveData& save, const SettingList* gallery, Variant variant);

}  // namespace allopensave
