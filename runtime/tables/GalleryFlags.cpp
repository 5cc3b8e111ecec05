// The gallery unlock flags.
#include "runtime/tables/GalleryFlags.h"

#include <cstring>

#include "runtime/util/Crc32.h"

// Maps a set number to its byte array in the save block and treats that array as a row of bits,
// lowest bit first. Test and Set share the lookup and its bounds, and SetByName turns matching
// gallery rows into bit numbers for Set.
std::span<uint8_t> GalleryFlags::Bytes(SaveData& save, int set) {
  switch (set) {
    case 0: return save.galleryFlags0;
    case 1: return save.galleryFlags1;
    case 2: return save.galleryFlags2;
    case 3: return save.galleryFlags3;
    default: return {};
  }
}

std::span<const uint8_t> GalleryFlags::Bytes(const SaveData& save, int set) {
  // The cast lets both overloads share one switch; the result is read-only again, so nothing is
  // written through it.
  return Bytes(const_cast<SaveData&>(save), set);
}

bool GalleryFlags::Test(const SaveData& save, int set, int bit) {
  const std::span<const uint8_t> bytes = Bytes(save, set);
  if (bit < 0 || static_cast<size_t>(bit / 8) >= bytes.size()) return false;
  // Bit 13 is bit 5 of byte 1.
  return (bytes[static_cast<size_t>(bit / 8)] >> (bit % 8) & 1) != 0;
}

bool GalleryFlags::Set(SaveData& save, int set, int bit) {
  const std::span<uint8_t> bytes = Bytes(save, set);
  if (bit < 0 || static_cast<size_t>(bit / 8) >= bytes.size()) return false;
  bytes[static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(1u << (bit % 8));
  return true;
}

void GalleryFlags::SetByName(SaveData& save, const SettingList* gallery, const char* name) {
  if (gallery == nullptr || name == nullptr) return;
  const uint32_t hash = CalcCrc32String(name);
  for (int set = 0; set < kSets; ++set) {
    const CCscvTable* table = gallery->SubTable(set);
    // Another record size would put the name offset in the wrong place, so that sub-table is
    // passed over.
    if (table == nullptr || table->GetRecordSize() != kRecordSize) continue;
    for (uint32_t j = 0; j < table->GetNum(); ++j) {
      const char* rowName = reinterpret_cast<const char*>(table->GetData(j)) + kGalleryNameOffset;
      const size_t length = strnlen(rowName, kRecordSize - kGalleryNameOffset);
      // There is no early exit: rows with the same name are all unlocked, across sets too.
      if (CalcCrc32(rowName, length) == hash) Set(save, set, static_cast<int>(j));
    }
  }
}
