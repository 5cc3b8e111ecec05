// A shared file (UGC) as the stand-in keeps it: a snapshot of an account's cloud file under the storage root, found by its handle.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compat/steam/SealedFile.h"
#include "compat/steam/SteamTypes.h"

namespace compat::steam {

// The payload, little-endian: the header, then `size` bytes of the file.
struct SharedFileHeader {
  uint64_t handle;
  uint32_t ownerAccount;
  uint32_t size;
  char fileName[256];  // the cloud file's name, NUL-terminated
};
static_assert(sizeof(SharedFileHeader) == 272);

struct SharedFile {
  static constexpr SealedFile::Magic kMagic = {'H', 'G', 'U', 'G'};
  static constexpr uint32_t kVersion = 1;
  // As large as a cloud file may be.
  static constexpr uint32_t kMaxSize = 100 * 1024 * 1024;
  // The folder under the storage root holding one file per handle.
  static constexpr const char* kFolder = "ugc";

  UGCHandle_t handle = k_UGCHandleInvalid;
  uint32_t ownerAccount = 0;
  std::string fileName;
  std::vector<unsigned char> content;

  // The handle of (owner, file name), the same in every run: the owner in the
  // high half, a checksum of the name (letter case ignored) in the low half;
  // `probe` steps past a taken one. Never 0 or k_UGCHandleInvalid.
  static UGCHandle_t HandleFor(uint32_t ownerAccount, std::string_view fileName, uint32_t probe = 0);
  // <root>/ugc/<handle as 16 hex digits>
  static std::filesystem::path PathIn(const std::filesystem::path& root, UGCHandle_t handle);

  std::vector<unsigned char> Encode() const;
  std::vector<unsigned char> FileBytes() const;
  // False with `problem` set when the payload is damaged.
  static bool Decode(std::span<const unsigned char> payload, SharedFile& out, std::string& problem);
};

}  // namespace compat::steam
