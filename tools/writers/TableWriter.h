// Writes data-table payloads: a 16-byte header (record size, count) and the records.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace hgtools {

class TableWriter {
 public:
  explicit TableWriter(uint32_t recordSize) : recordSize_(recordSize) {}

  // Throws std::invalid_argument when the record is not recordSize bytes.
  TableWriter& Add(std::span<const uint8_t> record);
  // A record struct that mirrors the bytes.
  template <class Record>
  TableWriter& AddRecord(const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    return Add(std::span(reinterpret_cast<const uint8_t*>(&record), sizeof record));
  }

  uint32_t RecordSize() const { return recordSize_; }
  uint32_t Count() const { return count_; }
  // The payload: 4 unused bytes, record size, count, 4 unused bytes, then the records.
  std::vector<uint8_t> Bytes() const;

 private:
  uint32_t recordSize_;
  uint32_t count_ = 0;
  std::vector<uint8_t> records_;
};

}  // namespace hgtools
