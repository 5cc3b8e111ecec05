// Files the Steam stand-in keeps on disk: a header with magic, version, size and checksum, written atomically.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace compat::steam {

// Layout: magic (4 bytes), version (u32), payload size (u32), CRC-32 of the
// payload (u32), all little-endian, then the payload.
class SealedFile {
 public:
  using Magic = std::array<char, 4>;
  static constexpr size_t kHeaderSize = 16;
  // The largest file Read accepts: a cloud file of the largest size Steam
  // allows, with its header.
  static constexpr uint64_t kMaxFileBytes = 100ull * 1024 * 1024 + kHeaderSize;

  enum class ReadResult { Ok, Missing, Bad };

  // Replaces `path` as a whole: the new bytes go to a temporary file in the
  // same folder, are flushed to the disk, then renamed over the old file, so a
  // crash at any point leaves either the old file or the new one. With `torn`
  // the write stops halfway through the temporary file, as a crash would.
  // False (with a log line) on failure; the old file is then untouched.
  static bool Write(const std::filesystem::path& path, Magic magic, uint32_t version,
                    std::span<const unsigned char> payload, bool torn = false);

  // The whole file's bytes for `payload`, as Write puts them on disk.
  static std::vector<unsigned char> Seal(Magic magic, uint32_t version, std::span<const unsigned char> payload);
  // Checks a whole file's bytes and takes out its payload; Bad (with `problem`) as Read.
  static ReadResult Unseal(std::span<const unsigned char> bytes, Magic magic, uint32_t version,
                           std::vector<unsigned char>& payload, std::string& problem);

  // The CRC-32 (reflected, polynomial 0xEDB88320) the header carries.
  static uint32_t Crc32(std::span<const unsigned char> bytes);

  // Reads and checks the file. Bad: unreadable, truncated, of another kind or
  // version, or failing its checksum; `problem` then says why.
  static ReadResult Read(const std::filesystem::path& path, Magic magic, uint32_t version,
                         std::vector<unsigned char>& payload, std::string& problem);

  // Deletes temporary files a crash left in `folder`.
  static void RemoveLeftovers(const std::filesystem::path& folder);

  // The temporary file that stands in for `path` while it is written.
  static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
};

}  // namespace compat::steam
