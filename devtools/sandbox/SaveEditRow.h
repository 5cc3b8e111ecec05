// SaveEditRow: one row of the test sandbox's save editor, the 28 rows over the save block's fields, and how a row shows and changes its value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct SaveData;

struct SaveEditRow {
  enum Type : int32_t {
    kInt32 = 0,
    kInt16 = 1,
    kFloat = 2,
    kInt8 = 3,
    kText = 4,
    kFlag = 5,  // a byte shown as "true" or "false"
    kSeparator = 6,
  };
  static constexpr size_t kNameSize = 64;
  static constexpr int kRows = 28;

  char name[kNameSize] = {};
  int32_t type = kSeparator;
  void* value = nullptr;
  int32_t count = 1;  // 1 or 0; the editor never reads it

  // The value as the editor shows it; "" for a separator or a row without a value.
  std::string Shown() const;
  // Applies a step of +1 or -1: integers add it and wrap at their width, the
  // float adds half of it, a flag becomes true for +1 and false for -1; texts
  // and separators stay.
  void Change(int step);
};

using SaveEditRows = std::array<SaveEditRow, SaveEditRow::kRows>;

// The editor's rows over this save block, the last row over the sandbox's own
// gallery release flag. Built afresh every frame, so they always point at the
// live block.
SaveEditRows BuildSaveEditRows(SaveData& save, uint8_t* galleryRelease);
