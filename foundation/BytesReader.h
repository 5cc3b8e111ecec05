// ruk::BytesReader, a forward cursor that reads little-endian integers of 1 to 8 bytes from a byte array.
#pragma once

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/Core.h"

namespace ruk {

class BytesReader : public Core {
 public:
  explicit BytesReader(const ConstArray<char>* source = nullptr) : source_(source) {}

  // Reads up to n bytes. The k bytes read form a little-endian number in the
  // top k bytes of the result (4 bytes: bits 32-63); past the end it stops, the
  // bytes read so far stay on top and the rest is zero.
  uint64_t Read(int n);

  uint8_t ReadU8() { return static_cast<uint8_t>(Read(1) >> 56); }
  uint32_t ReadU32() { return static_cast<uint32_t>(Read(4) >> 32); }
  uint64_t ReadU64() { return Read(8); }

  int Position() const { return position_; }
  // Bytes left to read; callers compare it with what they expect before reading.
  int Remaining() const;

 private:
  const ConstArray<char>* source_;
  int position_ = 0;
};

}  // namespace ruk
