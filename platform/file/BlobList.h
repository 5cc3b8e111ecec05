// The container of named entries shared by ".dct" dictionaries and ".bin" data and texture packs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The 4-byte type field read as text: up to four characters, NUL-padded ("png", "bmp", "cat", "bin").
constexpr uint32_t MakeBlobType(std::string_view text) {
  uint32_t type = 0;
  for (size_t i = 0; i < text.size() && i < 4; ++i) {
    type |= static_cast<uint32_t>(static_cast<uint8_t>(text[i])) << (8 * i);
  }
  return type;
}

struct BlobEntry {
  static constexpr size_t kNameSize = 24;

  char name[kNameSize + 1] = {};  // the 24 name bytes, always terminated
  uint32_t type = 0;
  uint32_t size = 0;
  const uint8_t* data = nullptr;  // inside the parsed buffer
  // For "cat" atlases parsed as a pack: the container the payload holds, one level deep.
  std::vector<BlobEntry> children;

  // The type field as text, cut at its first NUL (at most four characters).
  std::string_view TypeText() const;
};

// A parsed container; the entries point into a buffer the list does not own.
// Entries are back to back: a 24-byte NUL-padded name, a 4-byte type, a
// 4-byte payload size n and n payload bytes; no header, at most 256 entries.
class BlobList {
 public:
  static constexpr size_t kMaxEntries = 256;
  static constexpr size_t kHeaderSize = BlobEntry::kNameSize + 8;

  BlobList() = default;
  BlobList(const uint8_t* buffer, size_t size) { Parse(size, buffer, *this); }

  // Replaces list's entries with those of buffer. Parsing stops without
  // recording an entry when the data ends right after its name, type or size
  // (so a last entry with an empty payload is not recorded). An entry whose
  // header is cut short or whose payload runs past the data is refused with
  // one log line, together with everything after it.
  static void Parse(size_t size, const uint8_t* buffer, BlobList& list);
  // Parse, then each entry of type "cat" has its payload parsed the same way
  // into its children (a child's own "cat" payload is left unparsed).
  static void ParsePack(size_t size, const uint8_t* buffer, BlobList& list);
  // Empties the list; the buffer is the owner's to free.
  static void Free(BlobList& list);

  const std::vector<BlobEntry>& Entries() const { return entries_; }
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const uint8_t* Buffer() const { return buffer_; }
  size_t BufferSize() const { return size_; }

 private:
  const uint8_t* buffer_ = nullptr;
  size_t size_ = 0;
  std::vector<BlobEntry> entries_;
};
