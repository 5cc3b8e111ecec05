// Dictionaries of named data tables: the global one per language, the stage one per language and stage.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct CscvEntry {
  static constexpr size_t kNameSize = 24;
  char name[kNameSize + 1] = {};  // lower-cased, always terminated
  uint32_t size = 0;
  const uint8_t* data = nullptr;  // inside the dictionary's buffer
};

// A container of tables held in memory with its entries, names lower-cased.
class CscvDictionary {
 public:
  CscvDictionary() = default;
  CscvDictionary(const CscvDictionary&) = delete;  // the entries point into the buffer
  CscvDictionary& operator=(const CscvDictionary&) = delete;

  // Replaces the contents with a container file read whole; a missing or
  // unreadable file leaves the dictionary empty. False when nothing was read.
  bool Load(std::string_view path);
  // Replaces the contents with container bytes held from now on.
  void Assign(std::vector<uint8_t> bytes);
  void Free();

  // The first entry whose name equals key in its first 24 characters.
  const CscvEntry* Find(const char* key) const;
  const std::vector<CscvEntry>& Entries() const { return entries_; }

 private:
  void Parse();

  std::vector<uint8_t> buffer_;
  std::vector<CscvEntry> entries_;
};

// The process's two dictionaries.
CscvDictionary& GlobalCscv();
CscvDictionary& StageCscv();

// Reads "res/cscv/cscv_eng.dct" ("eng" by the current language) as the global
// dictionary; nothing is read for a language index outside 0-5.
void LoadCscvDictionary();
// Reads "res/<folder>/cscv_eng_s<stage, 3 digits>.dct" as the stage
// dictionary; the folder is "cscv", or in the classic look the mode's own
// ("cscv_satan", "cscv_princess", "cscv_knight").
void LoadStageCscv(int stage);
void FreeStageCscv();
void FreeCscvDictionary();
