// GalleryCategory: one category of the gallery list with the save block's unlock flags: which entries show, paging between them, and the completion over all four.
#pragma once

#include <cstdint>
#include <span>

#include "frontend/GalleryEntry.h"

class SettingList;
struct SaveData;

class GalleryCategory {
 public:
  static constexpr int kCount = 4;

  GalleryCategory() = default;
  GalleryCategory(std::span<const GalleryEntry> entries, int flagSet, const SaveData* save)
      : entries_(entries), flagSet_(flagSet), save_(save) {}

  // Category c of the list with the game's save block; empty for a missing
  // list or sub-table, or a table whose rows are not gallery entries.
  static GalleryCategory Of(const SettingList* list, int c, const SaveData* save);
  // The same over the running game's gallery list and save block.
  static GalleryCategory Of(int c);

  int Count() const { return static_cast<int>(entries_.size()); }
  // Row r, or null outside the rows.
  const GalleryEntry* Row(int r) const;
  std::span<const GalleryEntry> Rows() const { return entries_; }
  int FlagSet() const { return flagSet_; }

  // Shown in the list and reached by paging: always open, or the row's own
  // unlock bit is set.
  bool Visible(int r) const;
  // Opened from the list: always open, or the entry number's bit is set.
  bool Openable(int r) const;
  // The next visible row after `from` in the direction (+1 or -1), wrapping;
  // `from` itself when it is the only one; -1 when no row is visible.
  int StepVisible(int from, int direction) const;

 private:
  bool Unlocked(int bit) const;

  std::span<const GalleryEntry> entries_;
  int flagSet_ = 0;
  const SaveData* save_ = nullptr;
};

// The completion over the four categories: always-open and uncounted entries
// are left out, the rest count when their number's bit is set. Percent is
// truncated; 0 when nothing is counted.
struct GalleryCompletion {
  int unlocked = 0;
  int counted = 0;
  int percent = 0;
  // Every counted entry is unlocked (false when nothing is counted).
  bool Complete() const { return counted > 0 && unlocked == counted; }

  static GalleryCompletion Of(const SettingList* list, const SaveData& save);
};
