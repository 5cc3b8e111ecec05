// SaveHeader: the 16-byte seal of the save block (magic, version, size, checksum) with its stamp and its check.
#pragma once

#include <cstddef>
#include <cstdint>

// Result of a header check; the game keeps the last one as its save status.
enum SaveStatus : int {
  kSaveEmpty = 0,
  kSaveValid = 1,
  kSaveBadMagic = 0x20001,
  kSaveBadMajorVersion = 0x40001,
  kSaveBadMinorVersion = 33,
  kSaveBadSize = 65,
  kSaveBadChecksum = 129,
};

struct SaveHeader {
  static constexpr char kMagic[4] = {'v', 'q', 'm', 'd'};
  static constexpr uint32_t kVersion = 0x00010000u;
  static constexpr uint32_t kSize = 16;

  char magic[4] = {};
  uint32_t version = 0;
  uint32_t size = 0;      // of the whole block
  uint32_t checksum = 0;  // sign-extending CRC-32 of the bytes after the header

  // Writes the header into the first 16 bytes of block: the magic, the version,
  // expectedSize as the size, and the checksum of bytes 16 to size. Nothing
  // when the block is null or shorter than a header.
  static void Stamp(void* block, uint32_t size, uint32_t expectedSize);
  // The status of the block's header: the first failing test decides (version
  // 0 means an empty block, then magic, major and minor version, size against
  // expectedSize, checksum over bytes 16 to size).
  static int Check(const void* block, uint32_t size, uint32_t expectedSize);
  // A line naming a status, for logs.
  static const char* Describe(int status);
};

static_assert(sizeof(SaveHeader) == SaveHeader::kSize);
