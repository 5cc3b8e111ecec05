// Crash-safe replacement of whole files and non-blocking opens of regular ones.
#include "compat/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "compat/Log.h"

namespace compat {
namespace {

bool WriteAll(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

std::filesystem::path TemporaryPathBeside(const std::filesystem::path& path) {
  static std::atomic<unsigned> serial{0};
  // Built by appending: GCC 12 at -O3 warns (restrict) about "." + a temporary string.
  std::string name(".");
  name.append(path.filename().string()).append(".").append(std::to_string(::getpid()));
  name.append("-").append(std::to_string(++serial)).append(".tmp");
  return path.parent_path() / name;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool ReplaceFile(const std::filesystem::path& path, std::span<const unsigned char> bytes,
                 const std::function<void()>& beforeRename, bool torn) {
  const auto temporary = TemporaryPathBeside(path);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogLine("cannot write %s: %s", temporary.c_str(), std::strerror(errno));
    return false;
  }
  if (torn) {
    WriteAll(fd, bytes.data(), bytes.size() / 2);
    ::close(fd);
    LogLine("write of %s torn halfway (injected fault)", path.c_str());
    return false;
  }
  const bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  const int writeError = errno;
  ::close(fd);
  if (!written) {
    LogLine("cannot write %s: %s", temporary.c_str(), std::strerror(writeError));
    ::unlink(temporary.c_str());
    return false;
  }
  if (beforeRename) {
    beforeRename();
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    LogLine("cannot replace %s: %s", path.c_str(), std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(path.parent_path());
  return true;
}

int OpenRegularFile(const std::filesystem::path& path, std::string& problem) {
  problem.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT) {
      problem = std::string("cannot be opened: ") + std::strerror(errno);
    }
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    problem = "is not a regular file";
    return -1;
  }
  return fd;
}

}  // namespace compat
