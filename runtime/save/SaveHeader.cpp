// Stamping and checking the save block's header.
#include "runtime/save/SaveHeader.h"

#include <cstring>

#include "runtime/util/Crc32.h"

namespace {

// Seals a block with a 16-byte header and later checks that seal, using one checksum routine for
// both so that they cover the same bytes. The checksum starts after the header, so writing the
// header does not change it. Callers must rule out a size below 16 first, because the unsigned
// subtraction would wrap.
uint32_t BodyChecksum(const void* block, uint32_t size) {
  return CalcCrc32(static_cast<const uint8_t*>(block) + SaveHeader::kSize, size - SaveHeader::kSize);
}

}  // namespace

void SaveHeader::Stamp(void* block, uint32_t size, uint32_t expectedSize) {
  if (block == nullptr || size < kSize) return;
  SaveHeader header;
  std::memcpy(header.magic, kMagic, sizeof header.magic);
  header.version = kVersion;
  header.size = expectedSize;
  // The checksum runs over size bytes while the header states expectedSize, so the two may differ.
  header.checksum = BodyChecksum(block, size);
  std::memcpy(block, &header, sizeof header);
}

int SaveHeader::Check(const void* block, uint32_t size, uint32_t expectedSize) {
  if (block == nullptr || size < kSize) return kSaveEmpty;
  SaveHeader header;
  std::memcpy(&header, block, sizeof header);
  // Tested before the magic, so a zeroed block counts as empty and not as damaged.
  if (header.version == 0) return kSaveEmpty;
  if (std::memcmp(header.magic, kMagic, sizeof header.magic) != 0) return kSaveBadMagic;
  // The high half is the major version: 0x00010000 gives 1, and 0x00020000 would fail here.
  // 0x00010003 passes this test but fails the next, its low half being 3.
  if ((header.version >> 16) != (kVersion >> 16)) return kSaveBadMajorVersion;
  if ((header.version & 0xFFFFu) != 0) return kSaveBadMinorVersion;
  if (header.size != expectedSize) return kSaveBadSize;
  if (header.checksum != BodyChecksum(block, size)) return kSaveBadChecksum;
  return kSaveValid;
}

const char* SaveHeader::Describe(int status) {
  switch (status) {
    case kSaveEmpty: return "empty";
    case kSaveValid: return "valid";
    case kSaveBadMagic: return "wrong magic";
    case kSaveBadMajorVersion: return "wrong major version";
    case kSaveBadMinorVersion: return "minor version not 0";
    case kSaveBadSize: return "size differs";
    case kSaveBadChecksum: return "checksum differs";
    default: return "unknown status";
  }
}
