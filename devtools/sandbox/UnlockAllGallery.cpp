// Unlocks every gallery entry in the save block.
#include "devtools/sandbox/UnlockAllGallery.h"

#include "frontend/GalleryCategory.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/tables/GalleryFlags.h"

void UnlockAllGallery(SaveData& save, const SettingList* gallery) {
  for (int c = 0; c < GalleryCategory::kCount; ++c) {
    const int entries = GalleryCategory::Of(gallery, c, &save).Count();
    // The flags refuse bits past the category's field.
    for (int bit = 0; bit < entries; ++bit) GalleryFlags::Set(save, c, bit);
  }
}

void UnlockAllGallery() {
  Global* global = Global::Existing();
  if (global == nullptr) return;
  UnlockAllGallery(global->Progress(), global->galleryList);
}
