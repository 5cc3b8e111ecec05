// File locks with flock: released when the descriptor closes, also when the process dies.
#include "compat/steam/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "compat/Log.h"

namespace compat::steam {
namespace {

constexpr int kAttempts = 200;
constexpr int kAttemptMs = 10;  // two seconds in all

}  // namespace

FileLock::FileLock(const std::filesystem::path& path) {
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    LogLine("cannot open the lock file %s: %s", path.c_str(), std::strerror(errno));
    return;
  }
  // A game process stopped while it holds the lock must not freeze this one:
  // wait a bounded time, then go on without the lock (the caller fails).
  int locked = -1;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    if (locked == 0 || (errno != EWOULDBLOCK && errno != EINTR)) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kAttemptMs));
  }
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
