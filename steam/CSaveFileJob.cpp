// The save-file job's run against the local save file.
#include "steam/CSaveFileJob.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include "compat/DurableFile.h"
#include "compat/Log.h"
#include "compat/win32/Path.h"

namespace {

// The game path of the job's file: the folder followed by the file name.
std::string GamePathOf(const SaveJobSpec& job) {
  std::string path(job.folder, strnlen(job.folder, sizeof job.folder));
  path.append(job.fileName, strnlen(job.fileName, sizeof job.fileName));
  return path;
}

// The real file of the job, when the job names one and its block can hold the
// bytes it moves; refusals are logged.
std::optional<std::filesystem::path> FileOf(const SaveJobSpec& job) {
  const std::string gamePath = GamePathOf(job);
  if (job.buffer == nullptr || job.dataSize < 0 || job.dataSize > job.bufferSize) {
    compat::LogLine("save file %s: job refused (%d bytes for a block of %d)", gamePath.c_str(), job.dataSize,
                    job.buffer != nullptr ? job.bufferSize : 0);
    return std::nullopt;
  }
  return compat::MapGamePath(gamePath);
}

}  // namespace

bool CSaveFileJob::Execute() {
  switch (kind) {
    case kRead:
      return Read();
    case kWrite:
      return Write();
    default:
      return false;
  }
}

bool CSaveFileJob::Read() {
  std::optional<std::filesystem::path> file = FileOf(*this);
  if (!file) return false;
  // Never blocks: a FIFO or a folder under the save's name is refused unread.
  std::string problem;
  const int fd = compat::OpenRegularFile(*file, problem);
  if (fd < 0) {
    if (!problem.empty()) compat::LogLine("save file %s %s", file->string().c_str(), problem.c_str());
    return false;
  }
  auto* out = static_cast<unsigned char*>(buffer);
  size_t done = 0;
  while (done < static_cast<size_t>(dataSize)) {
    const ssize_t got = ::read(fd, out + done, static_cast<size_t>(dataSize) - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  ::close(fd);
  return true;
}

bool CSaveFileJob::Write() {
  std::optional<std::filesystem::path> file = FileOf(*this);
  if (!file) return false;
  std::error_code error;
  std::filesystem::create_directories(file->parent_path(), error);
  // A temporary file renamed over the old one: a crash mid-write leaves the old save whole.
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  return compat::ReplaceFile(*file, std::span(bytes, static_cast<size_t>(dataSize)));
}
