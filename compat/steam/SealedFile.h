// Files the Steam stand-in keeps on disk: a header with magic, version, size and checksum, replaced atomically with the last good generation kept beside.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace compat::steam {

// Layout: magic (4 bytes), version (u32), payload size (u32), CRC-32 of the
// payload (u32), all little-endian, then the payload.
//
// Beside a file "name" its folder may hold ".name.prev", the generation the
// last write replaced; ".name.damaged-<time>-<process>-<n>", a copy that failed
// its check, moved aside and never deleted by the game; and
// ".name.<process>-<n>.tmp", a write in progress.
class SealedFile {
 public:
  using Magic = std::array<char, 4>;
  static constexpr size_t kHeaderSize = 16;
  // The largest file Read accepts: a cloud file of the largest size Steam
  // allows, with its header.
  static constexpr uint64_t kMaxFileBytes = 100ull * 1024 * 1024 + kHeaderSize;

  enum class ReadResult { Ok, Missing, Bad };

  // Replaces `path` as a whole: the new bytes go to a temporary file of this
  // process and write in the same folder and are flushed to the disk; the file
  // they replace, when it reads, becomes the previous generation (one that
  // does not read is moved aside with a log line); then the new file is
  // renamed over the old one. A crash at any point leaves the old file or the
  // new one, and the one before. With `torn` the write stops halfway through
  // the temporary file, as a crash would. False (with a log line) on failure;
  // the old file is then untouched. The caller holds the folder's lock.
  static bool Write(const std::filesystem::path& path, Magic magic, uint32_t version,
                    std::span<const unsigned char> payload, bool torn = false);

  // The whole file's bytes for `payload`, as Write puts them on disk.
  static std::vector<unsigned char> Seal(Magic magic, uint32_t version, std::span<const unsigned char> payload);
  // Checks a whole file's bytes and takes out its payload; Bad (with `problem`) as Read.
  static ReadResult Unseal(std::span<const unsigned char> bytes, Magic magic, uint32_t version,
                           std::vector<unsigned char>& payload, std::string& problem);

  // The CRC-32 (reflected, polynomial 0xEDB88320) the header carries.
  static uint32_t Crc32(std::span<const unsigned char> bytes);

  // Reads and checks the file without ever blocking (a FIFO or a device is
  // refused unread). Bad: not a regular file, unreadable, truncated, of
  // another kind or version, or failing its checksum; `problem` then says why.
  static ReadResult Read(const std::filesystem::path& path, Magic magic, uint32_t version,
                         std::vector<unsigned char>& payload, std::string& problem);

  // A check of a payload beyond its seal; false with the problem set.
  using Check = std::function<bool(std::span<const unsigned char> payload, std::string& problem)>;
  struct Loaded {
    enum Status { Current, Previous, Missing, Unreadable } status = Missing;
    // For one log line: what was wrong and what was done about it; empty when all was well.
    std::string note;
    bool Readable() const { return status == Current || status == Previous; }
  };
  // The file's payload, else its previous generation's. A generation that
  // fails its seal or `check` is moved aside when `moveAside` is set (only
  // while holding the folder's lock or the account's: another process might
  // be replacing it). Unreadable: something is there but no generation reads.
  static Loaded Load(const std::filesystem::path& path, Magic magic, uint32_t version,
                     std::vector<unsigned char>& payload, const Check& check = {}, bool moveAside = false);

  // Deletes the file and its previous generation; what was moved aside stays.
  // True when there was a file to delete.
  static bool Remove(const std::filesystem::path& path);

  // Deletes temporary files that processes no longer running, or this one,
  // left in `folder`; a running process's write in progress is left alone.
  static void RemoveLeftovers(const std::filesystem::path& folder);

  // The previous generation kept beside `path`.
  static std::filesystem::path PreviousPath(const std::filesystem::path& path);
  // Whether a name in a folder is one of the files kept beside another
  // (generations, copies moved aside, temporary files).
  static bool IsCompanionName(const std::string& fileName);
};

}  // namespace compat::steam
