// The save-file job's run against the local save file.
#include "steam/CSaveFileJob.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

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
  std::ifstream in(*file, std::ios::binary);
  if (!in) return false;
  in.read(reinterpret_cast<char*>(buffer), dataSize);
  return true;
}

bool CSaveFileJob::Write() {
  std::optional<std::filesystem::path> file = FileOf(*this);
  if (!file) return false;
  std::error_code error;
  std::filesystem::create_directories(file->parent_path(), error);
  std::ofstream out(*file, std::ios::binary | std::ios::trunc);
  if (!out) {
    compat::LogLine("save file %s: cannot be opened for writing", file->string().c_str());
    return false;
  }
  out.write(reinterpret_cast<const char*>(buffer), dataSize);
  return true;
}
