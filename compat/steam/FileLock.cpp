// File locks with flock: released when the descriptor closes, also when the process dies.
#include "compat/steam/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "compat/Log.h"

namespace compat::steam {
namespace {

constexpr auto kRetryEvery = std::chrono::milliseconds(5);

}  // namespace

FileLock::FileLock(const std::filesystem::path& path, std::chrono::milliseconds wait) {
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd_ < 0) {
    LogLine("cannot open the lock file %s: %s", path.c_str(), std::strerror(errno));
    return;
  }
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      return;
    }
    if (errno == EINTR) {
      continue;
    }
    if (errno != EWOULDBLOCK) {
      LogLine("cannot lock %s: %s", path.c_str(), std::strerror(errno));
      break;
    }
    if (std::chrono::steady_clock::now() >= until) {
      busy_ = true;
      break;
    }
    std::this_thread::sleep_for(kRetryEvery);
  }
  ::close(fd_);
  fd_ = -1;
}

FileLock::~FileLock() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

}  // namespace compat::steam
