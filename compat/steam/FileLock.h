// An advisory lock on a file, held while the object lives, so game processes on one machine take turns at a shared file.
#pragma once

#include <chrono>
#include <filesystem>

namespace compat::steam {

class FileLock {
 public:
  // Takes the lock on `path` (made when missing) if it is free now, or within
  // `wait`; never longer, so a frame is not held up by another process. Not
  // held when the file cannot be opened (logged) or another process holds it
  // (Busy).
  explicit FileLock(const std::filesystem::path& path, std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // Not held because another process holds it: worth trying again later.
  bool Busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

}  // namespace compat::steam
