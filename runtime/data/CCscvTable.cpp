// Loading and addressing data tables.
#include "runtime/data/CCscvTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "compat/Log.h"

namespace {

// The key of a table name: at most 63 characters, cut at the last '.', lower-cased.
void MakeKey(const char* name, char (&key)[CCscvTable::kNameSize]) {
  // The name is cut to 63 characters before the dot is looked for, so a dot beyond that is not
  // seen. "Item.v2.csv" gives the key "item.v2".
  size_t length = strnlen(name, CCscvTable::kNameSize - 1);
  std::memcpy(key, name, length);
  key[length] = '\0';
  if (char* dot = std::strrchr(key, '.')) {
    *dot = '\0';
  }
  for (char* c = key; *c != '\0'; ++c) {
    if (*c >= 'A' && *c <= 'Z') {
      *c = static_cast<char>(*c - 'A' + 'a');
    }
  }
}

// A payload must hold its header and every record it counts.
bool PayloadFits(const CscvEntry& entry) {
  if (entry.size < sizeof(CscvTableHeader)) {
    compat::LogLine("data table \"%s\": %u bytes cannot hold a table header; refused", entry.name, entry.size);
    return false;
  }
  CscvTableHeader header;
  std::memcpy(&header, entry.data, sizeof header);
  // Multiplied in 64 bits, because 65536 records of 65536 bytes would wrap to 0 in 32 bits and
  // pass the test.
  const uint64_t records = static_cast<uint64_t>(header.recordSize) * header.count;
  // The subtraction cannot wrap, since the size was checked against the header above. Extra bytes
  // after the records are accepted.
  if (records > entry.size - sizeof(CscvTableHeader)) {
    compat::LogLine("data table \"%s\": %u records of %u bytes do not fit in %u bytes; refused", entry.name,
                    header.count, header.recordSize, entry.size);
    return false;
  }
  return true;
}

}  // namespace

bool CCscvTable::Load(const char* name) {
  loaded_ = false;
  if (name == nullptr) {
    name = "";
  }
  char key[kNameSize];
  MakeKey(name, key);
  // The name is kept as passed, with its case and extension, and before the search, so it changes
  // even when the load then fails.
  std::strncpy(name_, name, kNameSize - 1);
  name_[kNameSize - 1] = '\0';

  const CscvEntry* entry = own_.Find(key);
  if (entry == nullptr) {
    entry = StageCscv().Find(key);
  }
  if (entry == nullptr) {
    entry = GlobalCscv().Find(key);
  }
  // The search ends at the first list that has the key. If that entry is refused, the later lists
  // are not tried.
  if (entry == nullptr || !PayloadFits(*entry)) {
    return false;
  }
  // With an equal size the buffer stays, so record pointers remain valid but show the new
  // contents; with another size they dangle.
  if (data_.size() != entry->size) {
    data_ = std::vector<uint8_t>(entry->size);
  }
  std::memcpy(data_.data(), entry->data, entry->size);
  loaded_ = true;
  return true;
}

CscvTableHeader CCscvTable::Header() const {
  CscvTableHeader header{};
  // Data gets in only through Load, which refuses payloads shorter than a header, so data that is
  // not empty holds all 16 bytes.
  if (!data_.empty()) {
    std::memcpy(&header, data_.data(), sizeof header);
  }
  return header;
}

uint32_t CCscvTable::GetNum() const { return Header().count; }

uint32_t CCscvTable::GetRecordSize() const { return Header().recordSize; }

const uint8_t* CCscvTable::GetData(uint32_t index) const {
  const CscvTableHeader header = Header();
  if (index >= header.count) {
    return nullptr;
  }
  // PayloadFits has checked count times recordSize, so an index below the count stays inside the
  // data. With 24-byte records, index 2 starts at 16 + 48 = 64.
  return data_.data() + sizeof(CscvTableHeader) + static_cast<size_t>(index) * header.recordSize;
}

uint8_t* CCscvTable::GetData(uint32_t index) {
  return const_cast<uint8_t*>(static_cast<const CCscvTable*>(this)->GetData(index));
}

std::string ComposeRecordSizeMessage(const char* structTag, const char* fileName) {
  char text[256];
  std::snprintf(text, sizeof text, "不整合な構造体名：%s\nエラー発生ファイル：%s", structTag ? structTag : "",
                fileName ? fileName : "");
  return text;
}

bool CCscvTable::CheckRecordSize(uint32_t recordSize, const char* structTag, const char* fileName) {
  if (data_.empty()) {
    return false;
  }
  const uint32_t stated = GetRecordSize();
  if (stated == recordSize) {
    return true;
  }
  std::string text = ComposeRecordSizeMessage(structTag, fileName);
  // The composed text has a line feed in it, which would split the log entry in two.
  std::replace(text.begin(), text.end(), '\n', ' ');
  compat::LogLine("data table refused, %u-byte records where %u are read: %s", stated, recordSize, text.c_str());
  ReleaseData();
  // ReleaseData does not touch the loaded flag, so it is cleared here.
  loaded_ = false;
  return false;
}

bool CCscvTable::LoadChecked(const char* name, uint32_t recordSize, const char* structTag) {
  // A failed Load ends the call, so older data still held is neither checked nor released.
  return Load(name) && CheckRecordSize(recordSize, structTag, name);
}

void CCscvTable::Release() {
  FreeStorage();
  ReleaseData();
}

void CCscvTable::ReleaseData() {
  name_[0] = '\0';
  data_ = {};
  spare = false;
}

// The table must have been made with new, and record pointers taken from it end with it.
void CCscvTable::Delete(CCscvTable* table) {
  if (table != nullptr) {
    table->Release();
    delete table;
  }
}
