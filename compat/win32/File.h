// Read-only game files: open by game path, size, positioned and whole-file reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace compat {

// An open file of the game folder, for reading only. Copies share one open
// file, which stays open until the last copy (or a read in flight) lets go.
class File {
 public:
  File() = default;

  explicit operator bool() const { return impl_ != nullptr; }
  // Size in bytes when it was opened; 0 for no file.
  uint64_t Size() const;
  // The game path it was opened by, for messages.
  const std::string& GamePath() const;

  // Reads up to length bytes at offset into buffer. Returns the bytes read,
  // fewer than asked at the end of the file (0 at or past it), or -1 on a
  // read error or with no file (one log line).
  int64_t ReadAt(uint64_t offset, void* buffer, uint32_t length) const;

  // Lets go of the file (the handle's close).
  void Close() { impl_.reset(); }

  struct Impl;

 private:
  explicit File(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  friend File OpenForReading(std::string_view gamePath);

  std::shared_ptr<Impl> impl_;
};

// Opens an existing regular file under the game folder for reading. No file
// (and one log line) when the path is refused, missing, not a file or unreadable.
File OpenForReading(std::string_view gamePath);

// Whether the file exists and can be opened for reading; asks, logs only a refused path.
bool CanOpenForReading(std::string_view gamePath);

// Test fault: the next count reads of any file fail as an I/O error would (0 stops).
void InjectReadFailures(int count);

// Reads a whole file into out (replacing its contents). False, with out
// untouched and one log line, when it cannot be opened or read.
bool ReadWholeFile(std::string_view gamePath, std::vector<uint8_t>& out);

}  // namespace compat
