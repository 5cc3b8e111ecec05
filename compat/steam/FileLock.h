// An advisory lock on a file, held while the object lives, so game processes on one machine take turns at a shared file.
#pragma once

#include <filesystem>

namespace compat::steam {

class FileLock {
 public:
  // Waits for the lock on `path` (made when missing), for two seconds at
  // most. Not held when the file cannot be opened or the wait ran out; the
  // reason is logged.
  explicit FileLock(const std::filesystem::path& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace compat::steam
