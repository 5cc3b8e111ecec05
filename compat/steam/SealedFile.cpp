// Sealed files: checksummed, atomically replaced.
#include "compat/steam/SealedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "compat/Log.h"

namespace compat::steam {
namespace {

constexpr const char* kTemporarySuffix = ".tmp";

void PutU32(unsigned char* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

uint32_t GetU32(const unsigned char* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
         static_cast<uint32_t>(in[3]) << 24;
}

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

// The whole of a regular file, with no size limit beyond the file's own.
bool ReadAll(int fd, std::vector<unsigned char>& out, std::string& problem) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "is not a regular file";
    return false;
  }
  // Nothing the stand-in keeps is larger than a cloud file; a bigger one is
  // damage, refused before it costs memory.
  if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > SealedFile::kMaxFileBytes) {
    problem = "is larger than any file the stand-in writes";
    return false;
  }
  out.resize(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      problem = std::string("cannot be read: ") + std::strerror(errno);
      return false;
    }
    if (got == 0) {
      break;  // shrank while being read
    }
    done += static_cast<size_t>(got);
  }
  out.resize(done);
  return true;
}

// Makes the rename itself survive a power cut.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

uint32_t SealedFile::Crc32(std::span<const unsigned char> bytes) {
  static const auto table = [] {
    std::array<uint32_t, 256> entries{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t value = i;
      for (int bit = 0; bit < 8; ++bit) {
        value = (value & 1) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
      }
      entries[i] = value;
    }
    return entries;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  }
  return ~crc;
}

std::vector<unsigned char> SealedFile::Seal(Magic magic, uint32_t version, std::span<const unsigned char> payload) {
  std::vector<unsigned char> bytes(kHeaderSize + payload.size());
  std::memcpy(bytes.data(), magic.data(), magic.size());
  PutU32(&bytes[4], version);
  PutU32(&bytes[8], static_cast<uint32_t>(payload.size()));
  PutU32(&bytes[12], Crc32(payload));
  if (!payload.empty()) {
    std::memcpy(&bytes[kHeaderSize], payload.data(), payload.size());
  }
  return bytes;
}

SealedFile::ReadResult SealedFile::Unseal(std::span<const unsigned char> bytes, Magic magic, uint32_t version,
                                          std::vector<unsigned char>& payload, std::string& problem) {
  payload.clear();
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), magic.data(), magic.size()) != 0) {
    problem = "is not a file of this kind";
    return ReadResult::Bad;
  }
  if (GetU32(&bytes[4]) != version) {
    problem = "has an unknown version " + std::to_string(GetU32(&bytes[4]));
    return ReadResult::Bad;
  }
  const uint32_t size = GetU32(&bytes[8]);
  if (size != bytes.size() - kHeaderSize) {
    problem = "is truncated or has trailing bytes";
    return ReadResult::Bad;
  }
  const auto body = bytes.subspan(kHeaderSize, size);
  if (Crc32(body) != GetU32(&bytes[12])) {
    problem = "fails its checksum";
    return ReadResult::Bad;
  }
  payload.assign(body.begin(), body.end());
  return ReadResult::Ok;
}

std::filesystem::path SealedFile::TemporaryPath(const std::filesystem::path& path) {
  return path.parent_path() / ("." + path.filename().string() + kTemporarySuffix);
}

bool SealedFile::Write(const std::filesystem::path& path, Magic magic, uint32_t version,
                       std::span<const unsigned char> payload, bool torn) {
  const std::vector<unsigned char> bytes = Seal(magic, version, payload);
  const auto temporary = TemporaryPath(path);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    LogLine("cannot replace %s: %s", path.c_str(), std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(path.parent_path());
  return true;
}

SealedFile::ReadResult SealedFile::Read(const std::filesystem::path& path, Magic magic, uint32_t version,
                                        std::vector<unsigned char>& payload, std::string& problem) {
  payload.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      return ReadResult::Missing;
    }
    problem = std::string("cannot be opened: ") + std::strerror(errno);
    return ReadResult::Bad;
  }
  std::vector<unsigned char> bytes;
  const bool read = ReadAll(fd, bytes, problem);
  ::close(fd);
  if (!read) {
    return ReadResult::Bad;
  }
  return Unseal(bytes, magic, version, payload, problem);
}

void SealedFile::RemoveLeftovers(const std::filesystem::path& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(".") && name.ends_with(kTemporarySuffix)) {
      std::error_code removeError;
      std::filesystem::remove(it->path(), removeError);
    }
  }
}

}  // namespace compat::steam
