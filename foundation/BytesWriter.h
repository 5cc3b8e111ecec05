// ruk::BytesWriter, a growing byte buffer to which message fields are appended in little-endian order.
#pragma once

#include <cstdint>

#include "foundation/Buffer.h"

namespace ruk {

class BytesWriter : public Buffer<char> {
 public:
  // Appends the bytes; a null pointer or length 0 does nothing. False when the
  // heap cannot hold them, in which case nothing is appended.
  bool Write(const void* bytes, uint32_t length);

  bool WriteU8(uint8_t value) { return WriteLittleEndian(value, 1); }
  bool WriteU32(uint32_t value) { return WriteLittleEndian(value, 4); }
  bool WriteU64(uint64_t value) { return WriteLittleEndian(value, 8); }

 private:
  bool WriteLittleEndian(uint64_t value, int bytes);
};

}  // namespace ruk
