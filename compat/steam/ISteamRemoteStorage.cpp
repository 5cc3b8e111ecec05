// Cloud files as sealed files under <account>/remote.
#include "compat/steam/ISteamRemoteStorage.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "compat/Log.h"
#include "compat/steam/SealedFile.h"
#include "compat/steam/SteamFaults.h"

namespace compat::steam {
namespace {

constexpr SealedFile::Magic kRemoteMagic = {'H', 'G', 'R', 'F'};
constexpr uint32_t kRemoteVersion = 1;

bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name.front() == '.') {
    return false;
  }
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

}  // namespace

ISteamRemoteStorage::ISteamRemoteStorage(SteamSession& session) : session_(session) {
  if (session_.accountFolder.empty()) {
    return;
  }
  folder_ = session_.accountFolder / "remote";
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) {
    LogLine("cloud files unavailable: cannot make %s: %s", folder_.c_str(), error.message().c_str());
    folder_.clear();
    return;
  }
  SealedFile::RemoveLeftovers(folder_);
}

bool ISteamRemoteStorage::PathOf(const char* name, const char* call, std::filesystem::path& out, std::string& key) {
  if (FindFault(call).kind == FaultKind::Fail) {
    return false;
  }
  if (name == nullptr || !ValidName(name)) {
    LogLine("%s refused the cloud file name \"%.64s\"", call, name == nullptr ? "(none)" : name);
    return false;
  }
  if (folder_.empty()) {
    LogLine("%s(%s): cloud files unavailable", call, name);
    return false;
  }
  key = name;
  std::transform(key.begin(), key.end(), key.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  out = folder_ / key;
  return true;
}

bool ISteamRemoteStorage::ReadPayload(const std::filesystem::path& path, const std::string& key,
                                      std::vector<unsigned char>& payload) {
  // The process holds the account, so a damaged file may be moved aside.
  const auto loaded = SealedFile::Load(path, kRemoteMagic, kRemoteVersion, payload, {}, true);
  if (loaded.status == SealedFile::Loaded::Unreadable) {
    unreadable_.insert(key);
  }
  if (!loaded.note.empty() && reportedBad_.insert(key).second) {
    LogLine("the cloud file %s %s%s", path.c_str(), loaded.note.c_str(),
            loaded.Readable() ? "" : "; it reads as empty until written again");
  }
  return loaded.Readable();
}

bool ISteamRemoteStorage::FileWrite(const char* name, const void* data, int32_t size) {
  std::filesystem::path path;
  std::string key;
  if (!PathOf(name, "FileWrite", path, key)) {
    return false;
  }
  if (size < 0 || size > kMaxFileSize || (data == nullptr && size > 0)) {
    LogLine("FileWrite(%s) refused a size of %d bytes", name, size);
    return false;
  }
  std::vector<unsigned char> old;
  ReadPayload(path, key, old);
  if (BytesUsed() - static_cast<int64_t>(old.size()) + size > session_.options.quotaBytes) {
    LogLine("FileWrite(%s) refused: %d bytes would pass the quota", name, size);
    return false;
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  const bool written = SealedFile::Write(path, kRemoteMagic, kRemoteVersion, std::span(bytes, size),
                                         FindFault("FileWrite").kind == FaultKind::Torn);
  if (written) {
    reportedBad_.erase(key);
    unreadable_.erase(key);
  }
  return written;
}

int32_t ISteamRemoteStorage::FileRead(const char* name, void* data, int32_t size) {
  std::filesystem::path path;
  std::string key;
  std::vector<unsigned char> payload;
  if (size <= 0 || data == nullptr || !PathOf(name, "FileRead", path, key) || !ReadPayload(path, key, payload)) {
    return 0;
  }
  const size_t count = std::min(payload.size(), static_cast<size_t>(size));
  if (count > 0) {
    std::memcpy(data, payload.data(), count);
  }
  return static_cast<int32_t>(count);
}

bool ISteamRemoteStorage::FileExists(const char* name) {
  std::filesystem::path path;
  std::string key;
  std::vector<unsigned char> payload;
  return PathOf(name, "FileExists", path, key) && (ReadPayload(path, key, payload) || unreadable_.contains(key));
}

int32_t ISteamRemoteStorage::GetFileSize(const char* name) {
  std::filesystem::path path;
  std::string key;
  std::vector<unsigned char> payload;
  if (!PathOf(name, "GetFileSize", path, key) || !ReadPayload(path, key, payload)) {
    return 0;
  }
  return static_cast<int32_t>(payload.size());
}

bool ISteamRemoteStorage::FileDelete(const char* name) {
  std::filesystem::path path;
  std::string key;
  if (!PathOf(name, "FileDelete", path, key)) {
    return false;
  }
  const bool removed = SealedFile::Remove(path) || unreadable_.contains(key);
  reportedBad_.erase(key);
  unreadable_.erase(key);
  return removed;
}

void ISteamRemoteStorage::FinishWaiting() {
  constexpr auto kLastWait = std::chrono::milliseconds(1000);
  if (const size_t dropped = sharing_.Finish(kLastWait); dropped > 0) {
    LogLine("%zu shares not made at shutdown: another game process held the shared files' lock", dropped);
  }
}

int64_t ISteamRemoteStorage::BytesUsed() const {
  int64_t used = 0;
  std::error_code error;
  // Iterated with error codes throughout: a folder changing underneath must not throw.
  for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    std::error_code sizeError;
    const auto size = it->file_size(sizeError);
    if (!sizeError && it->is_regular_file(sizeError) && !SealedFile::IsCompanionName(it->path().filename().string())) {
      used += std::max<int64_t>(0, static_cast<int64_t>(size) - static_cast<int64_t>(SealedFile::kHeaderSize));
    }
  }
  return used;
}

bool ISteamRemoteStorage::GetQuota(int32_t* totalBytes, int32_t* availableBytes) {
  if (totalBytes == nullptr || availableBytes == nullptr) {
    return false;
  }
  *totalBytes = 0;
  *availableBytes = 0;
  if (FindFault("GetQuota").kind == FaultKind::Fail || folder_.empty()) {
    return false;
  }
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  const int64_t total = std::clamp<int64_t>(session_.options.quotaBytes, 0, kLargest);
  *totalBytes = static_cast<int32_t>(total);
  *availableBytes = static_cast<int32_t>(std::clamp<int64_t>(total - BytesUsed(), 0, kLargest));
  return true;
}

}  // namespace compat::steam
