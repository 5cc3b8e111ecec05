// Checksums over byte buffers.
#include "runtime/util/Crc32.h"

namespace {

// Both checksums share this loop and differ only in the flag handed to each step. A non-null
// buffer of length 0 also gives 0, because ~0xFFFFFFFF is 0.
uint32_t Run(const void* buffer, size_t length, bool signExtend) {
  if (buffer == nullptr) return 0;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) crc = crc32_detail::Step(crc, bytes[i], signExtend);
  return ~crc;
}

}  // namespace

uint32_t CalcCrc32Tab(const void* buffer, size_t length) { return Run(buffer, length, false); }

uint32_t CalcCrc32(const void* buffer, size_t length) { return Run(buffer, length, true); }
