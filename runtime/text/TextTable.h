// The language text table: every text the player reads, by fixed index.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class TextTable {
 public:
  // Replaces the table with the texts of a file (none when it cannot be read).
  void Load(std::string_view path);
  // Replaces the table with the texts of bytes: each NUL byte ends a text (a
  // lone NUL is an empty text that still takes an index); a last text without
  // its NUL still counts.
  void LoadFromBytes(std::span<const uint8_t> bytes);
  void Free();

  size_t Count() const { return starts_.size(); }
  // The text at index: "non read text" while the table is empty, "text size
  // over" for an index not below the count (negative ones included). Lives
  // until the table is freed or reloaded.
  const char* Get(int index) const;

 private:
  std::vector<char> bytes_;  // the texts, each ending in NUL
  std::vector<uint32_t> starts_;
};

// The process's table.
TextTable& Texts();
// Reads "res/Text\TextTable_eng.bin", "eng" by the current language (English
// without a settings record, no file for a language index outside 0-5).
void LoadTextTable();
void FreeTextTable();
const char* GetTextById(int index);
