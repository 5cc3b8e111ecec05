// The prepared save blocks of the developer sandbox: everything opened, then the variants' take-backs.
#include "devtools/sandbox/AllOpenSave.h"

#include <cstring>
#include <limits>

#include "devtools/sandbox/UnlockAllGallery.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/save/SaveData.h"
#include "runtime/tables/GalleryFlags.h"
#include "world/chars/CharRecords.h"

namespace allopensavefile {

// The best records' second and third fields, which the record keeps as spare
// bytes: a 16-bit 9999 at byte 2 and a 32-bit 99999 at byte 4.
constexpr uint16_t kBestSpareShort = 9999;
constexpr int32_t kBestSpareWord = 99999;
constexpr int32_t kBestGold = 99999;
constexpr int32_t kBestTime = 2999;
constexpr uint8_t kBestLevel = 99;

constexpr int32_t kGoldAdded = 6099939;
constexpr int32_t kTimeAdded = 1830000;
constexpr int32_t kEvilLordsBeaten = 108;
constexpr int kOpenedSaveFlags[] = {80, 81, 82, 83, 84};
constexpr int kEventFlagsOpened = 100;  // bits 0 to 99 of a stage's and the save's flags
constexpr int32_t kFinalStagesAll = 0x7;
constexpr uint8_t kCompletionAll = 3;  // events present and all done
constexpr int kPrincessFirstFlag = 50;
constexpr int kPrincessLastFlag = 89;
constexpr int16_t kKnightSupply = 30;

// The achievements variant.
constexpr int kClosedSaveFlags[] = {4, 308, 80};
constexpr int kClosedStage = 3;
constexpr int kClosedStageFlag = 308;

void SetItemBits(FlagSet& flags, std::span<const int32_t> itemIds) {
  for (int32_t id : itemIds) {
    const int64_t bit = static_cast<int64_t>(id) + allopensave::kItemFlagBase;
    // The flag set refuses (and logs) a bit past its 720; only a bit beyond
    // the range of its argument is left out here.
    if (bit <= std::numeric_limits<int>::max()) flags.Set(static_cast<int>(bit), 1);
  }
}

void SetFirstFlags(FlagSet& flags, int count) {
  for (int bit = 0; bit < count; ++bit) flags.Set(bit, 1);
}

}  // namespace allopensavefile

namespace allopensave {

bool LoadItemTable(CCscvTable& items) {
  return items.LoadChecked(kItemTableFile, sizeof(DoriItemRow), kItemStructTag);
}

std::vector<int32_t> CountedItemIds(const CCscvTable& items) {
  int32_t count = 0;
  const DoriItemRow* rows = ItemRows(&items, &count);
  std::vector<int32_t> ids;
  for (int32_t i = 0; rows != nullptr && i < count; ++i) {
    const DoriItemRow& row = rows[i];
    if (row.kind >= 2 && row.kind <= 6 && row.price != kUnsoldPrice) ids.push_back(row.id);
  }
  return ids;
}

void WriteAllOpen(SaveData& save, std::span<const int32_t> itemIds, const SettingList* gallery) {
  using namespace allopensavefile;
  save.doriClearCnt = 1;
  save.doriPlayed = 1;
  for (int set = 0; set < GalleryFlags::kSets; ++set) {
    const std::span<uint8_t> bytes = GalleryFlags::Bytes(save, set);
    std::memset(bytes.data(), 0xFF, bytes.size());
  }
  save.satanPlayed = 1;
  save.satanClearCnt = 1;
  save.princessPlayed = 1;
  save.princessClearCnt = 1;
  save.knightPlayed = 1;
  save.knightClearCnt = 1;
  save.doriTarnOpen = 1;
  save.MusicPlayerOpen = 1;

  for (auto& difficulty : save.bestRecords) {
    for (StageBest& best : difficulty) {
      best.set = 1;
      best.bestLevel = kBestLevel;
      std::memcpy(&best.reserved2[0], &kBestSpareShort, sizeof kBestSpareShort);
      std::memcpy(&best.reserved2[2], &kBestSpareWord, sizeof kBestSpareWord);
      best.bestGold = kBestGold;
      best.bestTime = kBestTime;
    }
  }
  save.resultGoldAdded = kGoldAdded;
  save.resultTimeAdded = kTimeAdded;
  save.resultCounter = kEvilLordsBeaten;
  save.worldMapCursor = 0;
  for (int bit : kOpenedSaveFlags) save.saveFlags.Set(bit, 1);

  for (StageRecord& stage : save.stages) {
    stage.equipmentMarker = 1;
    stage.routes = 3;
    stage.normalClear = 1;
    stage.hardClear = 1;
    stage.bestGrade[0] = stage.bestGrade[1] = 4;
    stage.conditionBits[0] = stage.conditionBits[1] = 3;
    stage.moreFlags.SetAll();
    stage.itemCompletion = kCompletionAll;
    stage.specialCompletion = kCompletionAll;
    SetFirstFlags(stage.eventFlags, kEventFlagsOpened);
    SetItemBits(stage.eventFlags, itemIds);
  }
  SetFirstFlags(save.saveFlags, kEventFlagsOpened);
  SetItemBits(save.saveFlags, itemIds);
  save.finalStagesReached |= kFinalStagesAll;

  for (SatanStageProgress& stage : save.satan.stages) stage.state = SatanStageProgress::kCleared;
  save.princess.stateBits |= PrincessSaveRecord::kStarted;
  save.princess.knightSupply = kKnightSupply;
  for (int flag = kPrincessFirstFlag; flag <= kPrincessLastFlag; ++flag) save.princess.SetFlag(flag);
  for (KnightStageEntry& stage : save.knight.stages) stage.state = KnightStageEntry::kCleared;
  UnlockAllGallery(save, gallery);
}

void TakeBack(SaveData& save, Variant variant) {
  using namespace allopensavefile;
  switch (variant) {
    case Variant::kAllOpen:
      return;
    case Variant::kTarnOpen:
      save.MusicPlayerOpen = 0;
      return;
    case Variant::kKolvoOpen:
      save.doriTarnOpen = 0;
      save.MusicPlayerOpen = 0;
      return;
    case Variant::kAchievementsClosed: {
      save.doriTarnOpen = 0;
      save.MusicPlayerOpen = 0;
      for (int bit : kClosedSaveFlags) save.saveFlags.Set(bit, 0);
      StageRecord& stage = save.stages[kClosedStage];
      stage.conditionBits[0] = stage.conditionBits[1] = 1;
      stage.itemCompletion = 1;
      stage.specialCompletion = 1;
      stage.eventFlags.Set(kClosedStageFlag, 0);
      return;
    }
  }
}

void WriteAllOpenSaveData(SaveData& save, const SettingList* gallery, Variant variant) {
  CCscvTable items;
  // A missing table, or one of another record size (logged by the check),
  // counts no item; the rest is written all the same.
  LoadItemTable(items);
  const std::vector<int32_t> ids = CountedItemIds(items);
  WriteAllOpen(save, ids, gallery);
  TakeBack(save, variant);
}

}  // namespace allopensave
