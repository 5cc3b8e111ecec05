// Sealed files: checksummed, atomically replaced, with the previous generation kept and damaged copies moved aside.
#include "compat/steam/SealedFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>

#include "compat/DurableFile.h"
#include "compat/Log.h"

namespace compat::steam {
namespace {

constexpr const char* kTemporarySuffix = ".tmp";
constexpr const char* kPreviousSuffix = ".prev";
constexpr const char* kDamagedMark = ".damaged-";
// A temporary file without a process number (as older builds named them) is
// taken for a leftover once it is this old.
constexpr auto kUnnamedLeftoverAge = std::chrono::minutes(1);

void PutU32(unsigned char* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

uint32_t GetU32(const unsigned char* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
         static_cast<uint32_t>(in[3]) << 24;
}

// Reads `size` bytes at `offset`; fewer when the file ends first.
bool ReadSome(int fd, unsigned char* out, size_t size, size_t& done, std::string& problem) {
  done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, out + done, size - done);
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
  return true;
}

// The whole of a regular file. The header is read first, so a large file of
// the wrong kind or size is refused before it costs memory.
bool ReadAll(int fd, SealedFile::Magic magic, std::vector<unsigned char>& out, std::string& problem) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    problem = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  // Nothing the stand-in keeps is larger than a cloud file.
  if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > SealedFile::kMaxFileBytes) {
    problem = "is larger than any file the stand-in writes";
    return false;
  }
  unsigned char header[SealedFile::kHeaderSize];
  size_t head = 0;
  if (!ReadSome(fd, header, std::min<size_t>(sizeof header, static_cast<size_t>(info.st_size)), head, problem)) {
    return false;
  }
  out.assign(header, header + head);
  if (head < SealedFile::kHeaderSize || std::memcmp(header, magic.data(), magic.size()) != 0 ||
      GetU32(&header[8]) != static_cast<uint64_t>(info.st_size) - SealedFile::kHeaderSize) {
    return true;  // Unseal says what is wrong
  }
  out.resize(static_cast<size_t>(info.st_size));
  size_t rest = 0;
  if (!ReadSome(fd, out.data() + head, out.size() - head, rest, problem)) {
    return false;
  }
  out.resize(head + rest);
  return true;
}

// Renames a file that failed its check to a name that says so; the new path,
// empty when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &parts);
  std::string name = path.filename().string();
  if (name.starts_with(".") && name.ends_with(kPreviousSuffix)) {
    name = name.substr(1, name.size() - 1 - std::strlen(kPreviousSuffix)) + kPreviousSuffix;
  }
  static std::atomic<unsigned> serial{0};
  std::string asideName(".");
  asideName.append(name).append(kDamagedMark).append(stamp).append("-").append(std::to_string(::getpid()));
  asideName.append("-").append(std::to_string(++serial));
  const auto aside = path.parent_path() / asideName;
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    return {};
  }
  SyncFolder(path.parent_path());
  return aside;
}

std::string MovedAsideNote(const std::filesystem::path& path) {
  const auto aside = MoveAside(path);
  return aside.empty() ? std::string(" and could not be moved aside: ") + std::strerror(errno)
                       : " and was moved aside as " + aside.filename().string();
}

// Whether a process of that number runs (or runs under another user).
bool ProcessRuns(long pid) {
  if (pid <= 0 || pid == ::getpid()) {
    return false;
  }
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Makes the current file the previous generation when it reads; moves it
// aside when it does not. The current file stays in place.
void KeepPrevious(const std::filesystem::path& path, SealedFile::Magic magic, uint32_t version) {
  std::vector<unsigned char> payload;
  std::string problem;
  const auto result = SealedFile::Read(path, magic, version, payload, problem);
  if (result == SealedFile::ReadResult::Missing) {
    return;
  }
  if (result == SealedFile::ReadResult::Bad) {
    LogLine("%s %s%s before being replaced", path.c_str(), problem.c_str(), MovedAsideNote(path).c_str());
    return;
  }
  // A second name for the current file, then renamed over the old generation:
  // the current file never leaves its place.
  const auto previous = SealedFile::PreviousPath(path);
  const auto link = TemporaryPathBeside(previous);
  if (::link(path.c_str(), link.c_str()) == 0) {
    if (::rename(link.c_str(), previous.c_str()) != 0) {
      ::unlink(link.c_str());
    }
    return;
  }
  // A file system without hard links: the file moves, and until the new one
  // is renamed in readers find the previous generation.
  ::rename(path.c_str(), previous.c_str());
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
  unsigned char* out = bytes.data();
  std::memcpy(out, magic.data(), magic.size());
  PutU32(out + 4, version);
  PutU32(out + 8, static_cast<uint32_t>(payload.size()));
  PutU32(out + 12, Crc32(payload));
  if (!payload.empty()) {
    std::memcpy(out + kHeaderSize, payload.data(), payload.size());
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

std::filesystem::path SealedFile::PreviousPath(const std::filesystem::path& path) {
  // Built by appending: GCC 12 at -O3 warns (restrict) about "." + a temporary string.
  std::string name(".");
  name.append(path.filename().string()).append(kPreviousSuffix);
  return path.parent_path() / name;
}

bool SealedFile::IsCompanionName(const std::string& fileName) { return fileName.starts_with("."); }

bool SealedFile::Write(const std::filesystem::path& path, Magic magic, uint32_t version,
                       std::span<const unsigned char> payload, bool torn) {
  return ReplaceFile(path, Seal(magic, version, payload), [&] { KeepPrevious(path, magic, version); }, torn);
}

SealedFile::ReadResult SealedFile::Read(const std::filesystem::path& path, Magic magic, uint32_t version,
                                        std::vector<unsigned char>& payload, std::string& problem) {
  payload.clear();
  const int fd = OpenRegularFile(path, problem);
  if (fd < 0) {
    return problem.empty() ? ReadResult::Missing : ReadResult::Bad;
  }
  std::vector<unsigned char> bytes;
  const bool read = ReadAll(fd, magic, bytes, problem);
  ::close(fd);
  if (!read) {
    return ReadResult::Bad;
  }
  return Unseal(bytes, magic, version, payload, problem);
}

SealedFile::Loaded SealedFile::Load(const std::filesystem::path& path, Magic magic, uint32_t version,
                                    std::vector<unsigned char>& payload, const Check& check, bool moveAside) {
  // One generation: Ok when it reads and passes the check, else Bad with the problem.
  const auto readOne = [&](const std::filesystem::path& file, std::string& problem) {
    const ReadResult result = Read(file, magic, version, payload, problem);
    if (result == ReadResult::Ok && check && !check(payload, problem)) {
      payload.clear();
      return ReadResult::Bad;
    }
    return result;
  };
  Loaded loaded;
  std::string problem;
  const ReadResult current = readOne(path, problem);
  if (current == ReadResult::Ok) {
    loaded.status = Loaded::Current;
    return loaded;
  }
  if (current == ReadResult::Bad) {
    loaded.note = problem + (moveAside ? MovedAsideNote(path) : std::string());
  } else {
    loaded.note = "is missing";
  }
  const auto previousPath = PreviousPath(path);
  problem.clear();
  const ReadResult previous = readOne(previousPath, problem);
  if (previous == ReadResult::Ok) {
    loaded.status = Loaded::Previous;
    loaded.note += "; its previous generation is used";
  } else if (previous == ReadResult::Bad) {
    loaded.status = Loaded::Unreadable;
    loaded.note += "; its previous generation " + problem + (moveAside ? MovedAsideNote(previousPath) : std::string());
  } else if (current == ReadResult::Bad) {
    loaded.status = Loaded::Unreadable;
    loaded.note += "; there is no earlier generation";
  } else {
    loaded.status = Loaded::Missing;
    loaded.note.clear();
  }
  return loaded;
}

bool SealedFile::Remove(const std::filesystem::path& path) {
  // The older generation goes first: a crash in between leaves the newest,
  // never an older one to be read in its place.
  const bool previousRemoved = ::unlink(PreviousPath(path).c_str()) == 0;
  const bool removed = ::unlink(path.c_str()) == 0;
  return removed || previousRemoved;
}

void SealedFile::RemoveLeftovers(const std::filesystem::path& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(".") || !name.ends_with(kTemporarySuffix)) {
      continue;
    }
    // ".name.<process>-<n>.tmp": the process number follows the last dot but one.
    const std::string stem = name.substr(0, name.size() - std::strlen(kTemporarySuffix));
    const size_t dot = stem.rfind('.');
    const size_t dash = stem.rfind('-');
    long pid = 0;
    const bool numbered = dot != std::string::npos && dash != std::string::npos && dash > dot + 1 &&
                          std::from_chars(stem.data() + dot + 1, stem.data() + dash, pid).ptr == stem.data() + dash;
    std::error_code ageError;
    if (numbered ? ProcessRuns(pid)
                 : std::filesystem::file_time_type::clock::now() - it->last_write_time(ageError) <
                       kUnnamedLeftoverAge) {
      continue;
    }
    std::error_code removeError;
    std::filesystem::remove(it->path(), removeError);
  }
}

}  // namespace compat::steam
