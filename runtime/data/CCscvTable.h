// A data table found by name in its own list, the stage dictionary or the global one, held as its own copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/data/CscvDictionary.h"

// The payload of a table entry: this header, then count records of recordSize bytes.
struct CscvTableHeader {
  uint32_t unused0;
  uint32_t recordSize;
  uint32_t count;
  uint32_t unused1;
};
static_assert(sizeof(CscvTableHeader) == 16);

// The text composed for a table whose record size differs from its reader's
// layout: "不整合な構造体名：" tag, a line feed, "エラー発生ファイル：" file,
// cut to 255 bytes.
std::string ComposeRecordSizeMessage(const char* structTag, const char* fileName);

class CCscvTable {
 public:
  static constexpr size_t kNameSize = 64;

  CCscvTable() = default;
  CCscvTable(const CCscvTable&) = delete;
  CCscvTable& operator=(const CCscvTable&) = delete;

  // Finds the table: key = name (at most 63 characters) cut at its last '.',
  // lower-cased; searched in the own list, then the stage dictionary, then
  // the global one. Found, its payload is copied in (the old copy's storage
  // is reused when the size is the same) and the loaded flag set. Not found,
  // or a payload too short for its header and records (refused with one log
  // line), leaves the flag clear and the table with what it held.
  bool Load(const char* name);

  // Load, then CheckRecordSize with the name as the file name.
  bool LoadChecked(const char* name, uint32_t recordSize, const char* structTag);

  // Run by every reader right after loading, with its own record layout's
  // size, structure tag and file name. True when the table holds records of
  // exactly that size. A table holding records of another size would be read
  // past their ends, so it is refused: the mismatch text goes to one log line
  // and the data is released (the loaded flag cleared). A table without data
  // answers false quietly; its reader treats it as empty.
  bool CheckRecordSize(uint32_t recordSize, const char* structTag, const char* fileName);

  bool IsLoaded() const { return loaded_; }
  const char* GetName() const { return name_; }

  // The record count; 0 without data.
  uint32_t GetNum() const;
  // The record size the table states; 0 without data.
  uint32_t GetRecordSize() const;
  // Records, addressed by the table's own record size; null without data or
  // for an index not below the count.
  uint8_t* GetTop() { return GetData(0); }
  uint8_t* GetData(uint32_t index);
  const uint8_t* GetData(uint32_t index) const;
  // The payload itself, header included; null without data.
  const uint8_t* GetRaw() const { return data_.empty() ? nullptr : data_.data(); }
  uint32_t GetRawSize() const { return static_cast<uint32_t>(data_.size()); }

  // The own list, searched before the dictionaries; filled by the table's owner.
  CscvDictionary& Storage() { return own_; }
  void FreeStorage() { own_.Free(); }
  // Own list, name and data freed.
  void Release();
  // Name and data freed, spare flag cleared.
  void ReleaseData();
  static void Delete(CCscvTable* table);

  bool spare = false;

 private:
  CscvTableHeader Header() const;

  CscvDictionary own_;
  bool loaded_ = false;
  char name_[kNameSize] = {};
  std::vector<uint8_t> data_;
};
