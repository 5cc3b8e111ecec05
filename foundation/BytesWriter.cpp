// ruk::BytesWriter: appending bytes and little-endian values.
#include "foundation/BytesWriter.h"

#include <climits>
#include <cstring>

namespace ruk {

bool BytesWriter::Write(const void* bytes, uint32_t length) {
  if (!bytes || length == 0) return true;
  // Comparing with the room left below INT_MAX keeps the sum on the next line from overflowing.
  if (length > static_cast<uint32_t>(INT_MAX - count_)) return false;
  const int wanted = count_ + static_cast<int>(length);
  if (!Reserve(wanted)) return false;
  // The target address is taken after Reserve, which may have moved the storage.
  std::memcpy(data_ + count_, bytes, length);
  count_ = wanted;
  return true;
}

bool BytesWriter::WriteLittleEndian(uint64_t value, int bytes) {
  unsigned char encoded[8];
  // Lowest byte first: 0x12345678 with 4 bytes is stored as 78 56 34 12.
  for (int i = 0; i < bytes; ++i) encoded[i] = static_cast<unsigned char>(value >> (8 * i));
  return Write(encoded, static_cast<uint32_t>(bytes));
}

}  // namespace ruk
