// The data-table writer.
#include "tools/writers/TableWriter.h"

#include <stdexcept>
#include <string>

#include "tools/writers/ContainerWriter.h"

namespace hgtools {

// Collects records of one fixed size in a flat byte buffer and puts a 16-byte header in front when
// the bytes are asked for. A wrong-sized record throws before anything is appended, so count and
// buffer stay in step.
TableWriter& TableWriter::Add(std::span<const uint8_t> record) {
  if (record.size() != recordSize_) {
    throw std::invalid_argument("table record of " + std::to_string(record.size()) + " bytes where " +
                                std::to_string(recordSize_) + " are stated");
  }
  records_.insert(records_.end(), record.begin(), record.end());
  ++count_;
  return *this;
}

std::vector<uint8_t> TableWriter::Bytes() const {
  std::vector<uint8_t> out;
  out.reserve(16 + records_.size());
  AppendU32(out, 0);
  AppendU32(out, recordSize_);
  AppendU32(out, count_);
  AppendU32(out, 0);
  out.insert(out.end(), records_.begin(), records_.end());
  return out;
}

}  // namespace hgtools
