// Whole-file and overlapped reads of game files.
#include "platform/file/FileLoader.h"

#include "compat/Log.h"

// Reads game files into byte vectors, either in one blocking call or as an overlapped read the
// caller polls. LoadFile fills a local vector and hands it over only on success, while
// LoadFileAsync gives the read the caller's buffer directly, so that must not be resized or freed
// while pending.
int64_t LoadFile(std::string_view path, std::vector<uint8_t>& buffer, uint32_t& size) {
  std::vector<uint8_t> bytes;
  if (!compat::ReadWholeFile(path, bytes)) {
    return kLoadFailed;
  }
  if (bytes.empty()) {
    compat::LogLine("file: \"%.*s\" is empty", static_cast<int>(path.size()), path.data());
    return kLoadFailed;
  }
  size = static_cast<uint32_t>(bytes.size());
  buffer = std::move(bytes);
  return size;
}

compat::File LoadFileAsync(std::string_view path, bool& completed, std::vector<uint8_t>& buffer,
                           ReadRequest& request) {
  // Cleared before the file is opened, so an early return cannot pass for a finished read.
  completed = false;
  request.Reset();
  compat::File file = compat::OpenForReading(path);
  if (!file) {
    return {};
  }
  // The rounded size is what gets checked, because Start is given it as a 32-bit length.
  const uint64_t rounded = compat::RoundUpToReadUnit(file.Size());
  if (file.Size() == 0 || rounded > UINT32_MAX) {
    compat::LogLine("file: \"%s\" holds %llu bytes; not read", file.GamePath().c_str(),
                    static_cast<unsigned long long>(file.Size()));
    return {};
  }
  buffer.assign(rounded, 0);
  switch (request.Start(file, 0, buffer.data(), static_cast<uint32_t>(rounded))) {
    case compat::ReadStatus::Pending:
      return file;
    case compat::ReadStatus::Complete:
      completed = true;
      return {};
    default:
      return {};
  }
}
