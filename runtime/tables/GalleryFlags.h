// GalleryFlags: the four gallery unlock flag sets of the save block, addressed by set and bit or by a gallery-list row name.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/save/SaveData.h"
#include "runtime/tables/SettingList.h"

struct GalleryFlags {
  static constexpr int kSets = 4;
  static constexpr uint32_t kRecordSize = kGalleryRowSize;

  // Set k's bytes (32, 64, 8 and 8); empty for k outside 0-3.
  static std::span<uint8_t> Bytes(SaveData& save, int set);
  static std::span<const uint8_t> Bytes(const SaveData& save, int set);

  // False for a negative bit, a set outside 0-3 or a bit past the set.
  static bool Test(const SaveData& save, int set, int bit);
  // Sets the bit under the same bounds; false when it is outside them.
  static bool Set(SaveData& save, int set, int bit);
  // For each of the first four gallery-list sub-tables k and each row j whose
  // name hash equals the name's, sets bit j of set k (within the set).
  static void SetByName(SaveData& save, const SettingList* gallery, const char* name);
};
