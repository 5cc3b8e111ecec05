// Reading and indexing the language text table.
#include "runtime/text/TextTable.h"

#include <cstdio>

#include "platform/file/FileLoader.h"
#include "runtime/data/DataContext.h"

// Keeps a language's texts as one byte block plus the start offset of each text, so an index
// resolves to a pointer into the block. Loading replaces both, which ends the life of pointers
// handed out before.
void TextTable::Load(std::string_view path) {
  Free();
  std::vector<uint8_t> bytes;
  uint32_t size = 0;
  if (LoadFile(path, bytes, size) != kLoadFailed) {
    LoadFromBytes(bytes);
  }
}

void TextTable::LoadFromBytes(std::span<const uint8_t> bytes) {
  Free();
  bytes_.assign(bytes.begin(), bytes.end());
  // Without this NUL the scan below would run past the end of the block.
  if (!bytes_.empty() && bytes_.back() != '\0') {
    bytes_.push_back('\0');
  }
  // The bytes "A", NUL, NUL, "B", NUL give the starts 0, 2 and 3; the text at index 1 is empty.
  for (size_t start = 0; start < bytes_.size();) {
    starts_.push_back(static_cast<uint32_t>(start));
    while (bytes_[start] != '\0') {
      ++start;
    }
    ++start;
  }
}

void TextTable::Free() {
  bytes_ = {};
  starts_ = {};
}

const char* TextTable::Get(int index) const {
  if (starts_.empty()) {
    return "non read text";
  }
  // As unsigned, a negative index becomes a huge one, so one comparison covers both ends.
  if (static_cast<uint32_t>(index) >= starts_.size()) {
    return "text size over";
  }
  return bytes_.data() + starts_[static_cast<uint32_t>(index)];
}

TextTable& Texts() {
  static TextTable table;
  return table;
}

void LoadTextTable() {
  Texts().Free();
  if (const char* suffix = DataLanguageSuffix()) {
    char path[64];
    std::snprintf(path, sizeof path, "res/Text\\TextTable_%s.bin", suffix);
    Texts().Load(path);
  }
}

void FreeTextTable() { Texts().Free(); }

const char* GetTextById(int index) { return Texts().Get(index); }
