// Save-file job execution.
#include "steam/CSaveFileJob.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "compat/Log.h"
#include "steam/RemoteStorage.h"

bool CSaveFileJob::Execute(const CSaveFileJob& job, RemoteStorage* storage) {
  if (job.kind != kRead && job.kind != kWrite) return false;
  size_t nameLength = strnlen(job.fileName, sizeof job.fileName);
  size_t folderLength = strnlen(job.folder, sizeof job.folder);
  char path[kFolderSize + kFileNameSize + 1];
  std::snprintf(path, sizeof path, "%.*s%.*s", static_cast<int>(folderLength), job.folder,
                static_cast<int>(nameLength), job.fileName);
  if (storage == nullptr) {
    compat::LogLine("save file %s: no cloud storage", path);
    return false;
  }
  if (nameLength == 0 || job.buffer == nullptr || job.size == 0 ||
      job.size > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
    compat::LogLine("save file %s: job without a file name or buffer refused", path);
    return false;
  }
  auto size = static_cast<int32_t>(job.size);
  if (job.kind == kWrite) {
    if (storage->FileWrite(path, job.buffer, size)) return true;
    compat::LogLine("save file %s: write of %d bytes failed", path, size);
    return false;
  }
  int32_t read = storage->FileRead(path, job.buffer, size);
  if (read == size) return true;
  compat::LogLine("save file %s: read %d of %d bytes", path, read, size);
  return false;
}
