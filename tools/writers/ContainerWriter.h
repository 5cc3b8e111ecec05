// Writes containers of named entries: ".dct" dictionaries, ".bin" data and texture packs and "cat" atlases.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hgtools {

// Entries are written in the order added: a 24-byte NUL-padded name, a
// 4-byte type (up to four characters, NUL-padded; dictionaries leave it
// empty), the payload size and the payload.
class ContainerWriter {
 public:
  static constexpr size_t kMaxEntries = 256;

  // Throws std::invalid_argument for a name over 24 bytes or a type over 4,
  // and std::length_error past 256 entries.
  ContainerWriter& Add(std::string_view name, std::string_view type, std::span<const uint8_t> payload);
  ContainerWriter& Add(std::string_view name, std::string_view type, std::string_view payload);
  // An atlas or any entry whose payload is itself a container.
  ContainerWriter& Add(std::string_view name, std::string_view type, const ContainerWriter& inner);

  size_t Count() const { return count_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t count_ = 0;
};

// Appends v as 4 little-endian bytes.
void AppendU32(std::vector<uint8_t>& out, uint32_t v);
// Overwrites the 4 little-endian bytes at offset (for building damaged fixtures).
void PatchU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t v);

}  // namespace hgtools
