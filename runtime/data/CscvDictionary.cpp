// Reading dictionaries of tables.
#include "runtime/data/CscvDictionary.h"

#include <cstdio>
#include <cstring>

#include "platform/file/BlobList.h"
#include "platform/file/FileLoader.h"
#include "runtime/data/DataContext.h"

namespace {

// Loads containers of tables and finds a table by its lower-cased name. A load first frees the old
// contents, then keeps the raw bytes and builds entries that refer to them, so a found entry lasts
// only until the next load or free. The two process-wide dictionaries are filled from paths built
// out of the language suffix, and for the stage one also the look, mode and stage number.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

const char* StageFolder() {
  if (!DataClassicLook()) {
    return "cscv";
  }
  switch (DataGameMode()) {
    case 1:
      return "cscv_satan";
    case 2:
      return "cscv_princess";
    case 3:
      return "cscv_knight";
    default:
      return "cscv";
  }
}

}  // namespace

bool CscvDictionary::Load(std::string_view path) {
  Free();
  uint32_t size = 0;
  if (LoadFile(path, buffer_, size) == kLoadFailed) {
    return false;
  }
  Parse();
  return true;
}

void CscvDictionary::Assign(std::vector<uint8_t> bytes) {
  Free();
  buffer_ = std::move(bytes);
  Parse();
}

void CscvDictionary::Free() {
  entries_.clear();
  buffer_ = {};
}

void CscvDictionary::Parse() {
  BlobList list(buffer_.data(), buffer_.size());
  entries_.reserve(list.Count());
  for (const BlobEntry& blob : list.Entries()) {
    CscvEntry entry;
    // Stops at 24 characters, so the zeroed 25th byte ends even a name that fills the field.
    for (size_t i = 0; i < CscvEntry::kNameSize; ++i) {
      entry.name[i] = Lower(blob.name[i]);
    }
    entry.size = blob.size;
    entry.data = blob.data;
    entries_.push_back(entry);
  }
}

const CscvEntry* CscvDictionary::Find(const char* key) const {
  for (const CscvEntry& entry : entries_) {
    // Only the stored names are lower-cased, so a key with a capital among its first 24 characters
    // matches nothing.
    if (std::strncmp(entry.name, key, CscvEntry::kNameSize) == 0) {
      return &entry;
    }
  }
  return nullptr;
}

CscvDictionary& GlobalCscv() {
  static CscvDictionary dictionary;
  return dictionary;
}

CscvDictionary& StageCscv() {
  static CscvDictionary dictionary;
  return dictionary;
}

void LoadCscvDictionary() {
  GlobalCscv().Free();
  if (const char* suffix = DataLanguageSuffix()) {
    char path[64];
    std::snprintf(path, sizeof path, "res/cscv/cscv_%s.dct", suffix);
    GlobalCscv().Load(path);
  }
}

void LoadStageCscv(int stage) {
  // Freed before the suffix check, so an unsupported language leaves no tables of the previous
  // stage behind.
  StageCscv().Free();
  if (const char* suffix = DataLanguageSuffix()) {
    char path[96];
    // Stage 7 in English in the new look gives "res/cscv/cscv_eng_s007.dct".
    std::snprintf(path, sizeof path, "res/%s/cscv_%s_s%03d.dct", StageFolder(), suffix, stage);
    StageCscv().Load(path);
  }
}

void FreeStageCscv() { StageCscv().Free(); }

void FreeCscvDictionary() { GlobalCscv().Free(); }
