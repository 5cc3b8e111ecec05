// The container writer.
#include "tools/writers/ContainerWriter.h"

#include <stdexcept>

namespace hgtools {

void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
}

void PatchU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t v) {
  // The check comes before the first write, so a failed patch changes nothing. An offset of size -
  // 4 is the last one allowed.
  if (offset + 4 > bytes.size()) {
    throw std::out_of_range("patch past the end");
  }
  for (int i = 0; i < 4; ++i) {
    bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
  }
}

ContainerWriter& ContainerWriter::Add(std::string_view name, std::string_view type,
                                      std::span<const uint8_t> payload) {
  // All three limits are checked before bytes_ grows, so a refused entry leaves the container as
  // it was. A name of exactly 24 bytes is accepted and has no closing NUL.
  if (name.size() > 24) {
    throw std::invalid_argument("container entry name over 24 bytes: " + std::string(name));
  }
  if (type.size() > 4) {
    throw std::invalid_argument("container entry type over 4 bytes: " + std::string(type));
  }
  if (count_ == kMaxEntries) {
    throw std::length_error("a container holds at most 256 entries");
  }
  bytes_.insert(bytes_.end(), name.begin(), name.end());
  // Padding keeps each entry's head at 24 + 4 + 4 = 32 bytes, so the payload's start does not
  // depend on the name.
  bytes_.resize(bytes_.size() + (24 - name.size()), 0);
  bytes_.insert(bytes_.end(), type.begin(), type.end());
  bytes_.resize(bytes_.size() + (4 - type.size()), 0);
  AppendU32(bytes_, static_cast<uint32_t>(payload.size()));
  bytes_.insert(bytes_.end(), payload.begin(), payload.end());
  ++count_;
  return *this;
}

ContainerWriter& ContainerWriter::Add(std::string_view name, std::string_view type, std::string_view payload) {
  return Add(name, type, std::span(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()));
}

// The inner container's bytes are copied as they are now; entries added to it later do not appear
// here.
ContainerWriter& ContainerWriter::Add(std::string_view name, std::string_view type, const ContainerWriter& inner) {
  return Add(name, type, std::span<const uint8_t>(inner.Bytes()));
}

}  // namespace hgtools
