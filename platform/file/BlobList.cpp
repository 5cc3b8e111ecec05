// Container parsing, bounded by the data actually present.
#include "platform/file/BlobList.h"

#include <bit>
#include <cstring>

#include "compat/Log.h"

namespace {

// Splits a buffer of back-to-back entries into BlobEntry records whose data points into that
// buffer, so the buffer must outlive the list. Parse moves one position forward and checks the
// bytes left before each read; entries accepted before a fault stay in the list. ParsePack runs
// Parse, then applies it once more to the payload of each atlas entry.
uint32_t ReadU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

constexpr uint32_t kAtlasType = MakeBlobType("cat");

}  // namespace

std::string_view BlobEntry::TypeText() const {
  static_assert(std::endian::native == std::endian::little, "the type field is kept in file byte order");
  const char* bytes = reinterpret_cast<const char*>(&type);
  // Four characters leave no room for a NUL, hence the bounded length. The view points into this
  // entry and must not outlive it.
  return std::string_view(bytes, strnlen(bytes, 4));
}

void BlobList::Parse(size_t size, const uint8_t* buffer, BlobList& list) {
  Free(list);
  list.buffer_ = buffer;
  // A null buffer counts as zero bytes, so the loop never runs.
  list.size_ = buffer ? size : 0;
  size_t pos = 0;
  const size_t end = list.size_;
  while (pos < end && list.entries_.size() < kMaxEntries) {
    BlobEntry entry;
    // Name, type and size, each only when the data holds all of it.
    if (end - pos < BlobEntry::kNameSize) {
      compat::LogLine("container: entry %zu cut short in its name (%zu bytes left); ignored", list.entries_.size(),
                      end - pos);
      return;
    }
    const char* name = reinterpret_cast<const char*>(buffer + pos);
    std::memcpy(entry.name, name, strnlen(name, BlobEntry::kNameSize));  // the rest stays NUL
    pos += BlobEntry::kNameSize;
    for (uint32_t* field : {&entry.type, &entry.size}) {
      if (pos == end) {
        return;
      }
      if (end - pos < 4) {
        compat::LogLine("container: entry %zu \"%s\" cut short in its header; ignored", list.entries_.size(),
                        entry.name);
        return;
      }
      *field = ReadU32(buffer + pos);
      pos += 4;
    }
    // pos never passes end, so the subtraction cannot wrap, while pos + size could where size_t is
    // 32 bits.
    if (entry.size > end - pos) {
      compat::LogLine("container: entry %zu \"%s\" claims %u bytes but %zu are left; it and the rest are refused",
                      list.entries_.size(), entry.name, entry.size, end - pos);
      return;
    }
    if (pos == end && entry.size == 0) {
      return;  // a last entry with an empty payload is not recorded
    }
    entry.data = buffer + pos;
    pos += entry.size;
    list.entries_.push_back(std::move(entry));
  }
}

void BlobList::ParsePack(size_t size, const uint8_t* buffer, BlobList& list) {
  Parse(size, buffer, list);
  for (BlobEntry& entry : list.entries_) {
    if (entry.type == kAtlasType) {
      BlobList children(entry.data, entry.size);
      // The temporary list dies here, but its entries are moved out and point into the outer
      // buffer, so they stay valid.
      entry.children = std::move(children.entries_);
    }
  }
}

void BlobList::Free(BlobList& list) {
  list.entries_.clear();
  list.buffer_ = nullptr;
  list.size_ = 0;
}
