// ruk::BytesReader: reading little-endian numbers into the top of a 64-bit value.
#include "foundation/BytesReader.h"

namespace ruk {

uint64_t BytesReader::Read(int n) {
  if (!source_) return 0;
  uint64_t value = 0;
  for (int i = 0; i < n && position_ < source_->Count(); ++i) {
    const uint64_t byte = static_cast<unsigned char>((*source_)[position_]);
    position_ += 1;
    value = (value >> 8) | (byte << 56);
  }
  return value;
}

int BytesReader::Remaining() const {
  if (!source_) return 0;
  const int left = source_->Count() - position_;
  return left > 0 ? left : 0;
}

}  // namespace ruk
