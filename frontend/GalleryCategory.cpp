// The gallery's categories over the list and the save block's unlock flags.
#include "frontend/GalleryCategory.h"

#include "runtime/Global.h"
#include "runtime/tables/GalleryFlags.h"
#include "runtime/tables/SettingList.h"

GalleryCategory GalleryCategory::Of(const SettingList* list, int c, const SaveData* save) {
  const CCscvTable* table = list != nullptr ? list->SubTable(c) : nullptr;
  if (table == nullptr || table->GetRecordSize() != sizeof(GalleryEntry) || table->GetNum() == 0) {
    return GalleryCategory({}, c, save);
  }
  const auto* rows = reinterpret_cast<const GalleryEntry*>(table->GetData(0));
  return GalleryCategory({rows, table->GetNum()}, c, save);
}

GalleryCategory GalleryCategory::Of(int c) {
  Global* global = Global::Existing();
  if (global == nullptr) return GalleryCategory({}, c, nullptr);
  return Of(global->galleryList, c, &global->Progress());
}

const GalleryEntry* GalleryCategory::Row(int r) const {
  return r >= 0 && r < Count() ? &entries_[static_cast<size_t>(r)] : nullptr;
}

bool GalleryCategory::Unlocked(int bit) const { return save_ != nullptr && GalleryFlags::Test(*save_, flagSet_, bit); }

bool GalleryCategory::Visible(int r) const {
  const GalleryEntry* entry = Row(r);
  return entry != nullptr && (entry->kind == GalleryEntry::kAlwaysOpen || Unlocked(r));
}

bool GalleryCategory::Openable(int r) const {
  const GalleryEntry* entry = Row(r);
  return entry != nullptr && (entry->kind == GalleryEntry::kAlwaysOpen || Unlocked(entry->number));
}

int GalleryCategory::StepVisible(int from, int direction) const {
  const int count = Count();
  if (count == 0) return -1;
  const int step = direction < 0 ? -1 : 1;
  // One lap at most: the search ends on the start when nothing else shows,
  // and gives up when nothing shows at all.
  int r = ((from % count) + count) % count;
  for (int tried = 0; tried < count; ++tried) {
    r = (r + count + step) % count;
    if (Visible(r)) return r;
  }
  return -1;
}

GalleryCompletion GalleryCompletion::Of(const SettingList* list, const SaveData& save) {
  GalleryCompletion result;
  for (int c = 0; c < GalleryCategory::kCount; ++c) {
    const GalleryCategory category = GalleryCategory::Of(list, c, &save);
    for (const GalleryEntry& entry : category.Rows()) {
      if (entry.kind == GalleryEntry::kAlwaysOpen || entry.kind == GalleryEntry::kNotCounted) continue;
      ++result.counted;
      if (GalleryFlags::Test(save, c, entry.number)) ++result.unlocked;
    }
  }
  // Nothing counted is nothing done, not a division by zero.
  if (result.counted > 0) {
    // Whole numbers: 29 of 50 is 58, where a double's 57.99... would cut to 57.
    result.percent = result.unlocked * 100 / result.counted;
  }
  return result;
}
