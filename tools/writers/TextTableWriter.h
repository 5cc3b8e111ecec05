// Writes language text tables: each text followed by a NUL byte, no header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hgtools {

class TextTableWriter {
 public:
  // Throws std::invalid_argument for a text holding a NUL byte (it would split in two).
  TextTableWriter& Add(std::string_view text);
  size_t Count() const { return count_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t count_ = 0;
};

}  // namespace hgtools
