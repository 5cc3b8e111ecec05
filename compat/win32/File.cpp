// Read-only game files over POSIX descriptors.
#include "compat/win32/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>

#include "compat/Log.h"
#include "compat/win32/Path.h"

namespace compat {

// Opens game files through the path mapping and reads them by explicit offset, so copies of a File
// share one descriptor without disturbing each other's position. Open builds the shared Impl,
// whose destructor closes the descriptor once the last owner lets go. ReadWholeFile uses the same
// open and ReadAt, so injected failures reach it too.
struct File::Impl {
  int fd = -1;
  uint64_t size = 0;
  std::string gamePath;
  ~Impl() {
    if (fd >= 0) {
      ::close(fd);
    }
  }
};

namespace {

std::atomic<int> g_injectedFailures{0};

// Uses up one injected failure, if any is left. A failed exchange reloads left, so when two
// readers race for a count of 1, one gets true and the other sees 0 and reads normally.
bool TakeInjectedFailure() {
  int left = g_injectedFailures.load();
  while (left > 0 && !g_injectedFailures.compare_exchange_weak(left, left - 1)) {
  }
  return left > 0;
}

// Opens the mapped file; logs the reason when logFailure is set.
std::shared_ptr<File::Impl> Open(std::string_view gamePath, bool logFailure) {
  std::optional<std::filesystem::path> real = MapGamePath(gamePath);
  if (!real) {
    return nullptr;  // the refusal is logged by the mapping
  }
  std::string game(gamePath);
  int fd = ::open(real->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (logFailure) {
      LogLine("file: cannot open \"%s\": %s", game.c_str(), std::strerror(errno));
    }
    return nullptr;
  }
  auto impl = std::make_shared<File::Impl>();
  impl->fd = fd;
  impl->gamePath = std::move(game);
  struct stat info {};
  // Opening a directory read-only succeeds, so the file type has to be checked here. The
  // descriptor already belongs to impl, and returning closes it.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (logFailure) {
      LogLine("file: cannot open \"%s\": not a file", impl->gamePath.c_str());
    }
    return nullptr;
  }
  impl->size = static_cast<uint64_t>(info.st_size);
  return impl;
}

}  // namespace

uint64_t File::Size() const { return impl_ ? impl_->size : 0; }

const std::string& File::GamePath() const {
  static const std::string none;
  return impl_ ? impl_->gamePath : none;
}

int64_t File::ReadAt(uint64_t offset, void* buffer, uint32_t length) const {
  if (!impl_) {
    LogLine("file: read without an open file");
    return -1;
  }
  if (TakeInjectedFailure()) {
    LogLine("file: read of \"%s\" at %llu failed: injected fault", impl_->gamePath.c_str(),
            static_cast<unsigned long long>(offset));
    return -1;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < length) {
    // One pread may deliver only part of the range: after 3,000 of 5,000 bytes, the next call asks
    // for 2,000 at offset + 3,000.
    ssize_t got = ::pread(impl_->fd, out + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      LogLine("file: read of \"%s\" at %llu failed: %s", impl_->gamePath.c_str(),
              static_cast<unsigned long long>(offset + done), std::strerror(errno));
      return -1;
    }
    if (got == 0) {
      break;  // end of file: a short read
    }
    done += static_cast<uint32_t>(got);
  }
  return done;
}

void InjectReadFailures(int count) { g_injectedFailures.store(count); }

File OpenForReading(std::string_view gamePath) { return File(Open(gamePath, true)); }

// The temporary Impl dies at the end of the expression, which closes the descriptor again.
bool CanOpenForReading(std::string_view gamePath) { return Open(gamePath, false) != nullptr; }

bool ReadWholeFile(std::string_view gamePath, std::vector<uint8_t>& out) {
  File file = OpenForReading(gamePath);
  if (!file) {
    return false;
  }
  // ReadAt takes a 32-bit length; from 4 GiB on, the cast below would drop the high bits.
  if (file.Size() >= 0x100000000ull) {
    LogLine("file: \"%s\" is too large to read whole", file.GamePath().c_str());
    return false;
  }
  std::vector<uint8_t> bytes(file.Size());
  int64_t got = file.ReadAt(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (got < 0) {
    return false;
  }
  bytes.resize(static_cast<size_t>(got));  // the file may have shrunk since it was opened
  out = std::move(bytes);
  return true;
}

}  // namespace compat
