// File locks with flock: released when the descriptor closes, also when the process dies.
#include "compat/steam/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "compat/Log.h"

namespace compat::steam {

FileLock::FileLock(const std::filesystem::path& path) {
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    LogLine("cannot open the lock file %s: %s", path.c_str(), std::strerror(errno));
    return;
  }
  int locked = -1;
  do {
    locked = ::flock(fd_, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    LogLine("cannot lock %s: %s", path.c_str(), std::strerror(errno));
    ::close(fd_);
    fd_ = -1;
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

}  // namespace compat::steam
