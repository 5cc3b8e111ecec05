// The local platform client.
#include "platform/shell/LocalSteamClient.h"

#include <fstream>
#include <string_view>
#include <system_error>

#include "compat/Log.h"
#include "compat/win32/Path.h"
#include "compat/win32/Process.h"

namespace {

// Provides the platform client on the local machine: stats and achievements stay in memory, while
// cloud files are real files under one folder. CurrentSteamClient returns the client set by
// UseSteamClient, or else this one, built on first use, which is when its environment variables
// are read. Stats and achievements need a successful Init, and achievements also need the stats
// answer that RunCallbacks delivers; the file calls check neither.
LocalSteamClient& LocalClient() {
  static LocalSteamClient client;
  return client;
}

SteamClient* g_client = nullptr;

std::filesystem::path DefaultCloudFolder() {
  using compat::win32::GetEnvironmentVariable;
  std::filesystem::path base;
  // An empty variable counts as unset. With only HOME=/home/user the result is
  // /home/user/.local/share/hourglass/local.
  if (auto data = GetEnvironmentVariable("XDG_DATA_HOME"); data && !data->empty()) {
    base = *data;
  } else if (auto home = GetEnvironmentVariable("HOME"); home && !home->empty()) {
    base = std::filesystem::path(*home) / ".local" / "share";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / "hourglass" / "local";
}

}  // namespace

SteamClient& CurrentSteamClient() { return g_client != nullptr ? *g_client : LocalClient(); }

// The pointer is not owned, so the client must outlive its use here; null brings back the local
// one.
void UseSteamClient(SteamClient* client) { g_client = client; }

LocalSteamClient::LocalSteamClient()
    : language_(compat::win32::GetEnvironmentVariable("HOURGLASS_STEAM_LANGUAGE").value_or("english")),
      cloudFolder_(DefaultCloudFolder()) {
  failInit_ = compat::win32::GetEnvironmentVariable("HOURGLASS_STEAM_FAIL_INIT").value_or("") == "1";
}

bool LocalSteamClient::Init() {
  if (failInit_) {
    compat::LogLine("platform client: cannot start");
    return false;
  }
  running_ = true;
  return true;
}

void LocalSteamClient::RunCallbacks() {
  ++callbackRuns_;
  // The stats answer arrives at the first callback run after the request.
  if (statsRequested_) {
    statsRequested_ = false;
    statsArrived_ = true;
  }
}

bool LocalSteamClient::GetStat(const char* name, int32_t& value) {
  if (!running_ || name == nullptr) return false;
  auto found = stats_.find(name);
  // A stat that is not stored is a failure and leaves value untouched.
  if (found == stats_.end()) return false;
  value = found->second;
  return true;
}

bool LocalSteamClient::SetAchievement(int id) {
  if (!running_ || !statsArrived_) return false;
  achievements_.insert(id);
  return true;
}

bool LocalSteamClient::StoreStats() {
  if (!running_) return false;
  ++storedStats_;
  return true;
}

// An empty path means refusal, and both file calls test for it. A null name, or one that
// SplitGamePath rejects or splits into nothing, gives it.
std::filesystem::path LocalSteamClient::CloudPath(const char* name) const {
  if (name == nullptr) return {};
  auto parts = compat::SplitGamePath(name);
  if (!parts || parts->empty()) return {};
  std::filesystem::path path = cloudFolder_;
  for (const std::string& part : *parts) path /= part;
  return path;
}

int32_t LocalSteamClient::FileRead(const char* name, void* data, int32_t size) {
  std::filesystem::path path = CloudPath(name);
  if (path.empty() || data == nullptr || size <= 0) return 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  in.read(static_cast<char*>(data), size);
  // A short file is no error: 100 stored bytes read with a size of 256 return 100.
  return static_cast<int32_t>(in.gcount());
}

bool LocalSteamClient::FileWrite(const char* name, const void* data, int32_t size) {
  std::filesystem::path path = CloudPath(name);
  // A size of 0 is allowed and stores an empty file, whereas FileRead answers 0 for it.
  if (path.empty() || data == nullptr || size < 0) {
    compat::LogLine("cloud file %s: refused", name != nullptr ? name : "(none)");
    return false;
  }
  std::error_code error;
  // The error is not checked here because a missing folder makes the open below fail, which the
  // stream test catches.
  std::filesystem::create_directories(path.parent_path(), error);
  // Written beside and renamed over, so a failed write never damages the stored file.
  std::filesystem::path staging = path;
  staging += ".part";
  {
    // The inner block closes the stream before the rename, since some systems will not rename an
    // open file.
    std::ofstream out(staging, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), size);
    if (!out) {
      compat::LogLine("cloud file %s: cannot write", path.string().c_str());
      out.close();
      std::filesystem::remove(staging, error);
      return false;
    }
  }
  // The staging file sits in the same folder, so the rename stays on one file system and replaces
  // the old file in one step.
  std::filesystem::rename(staging, path, error);
  if (error) {
    compat::LogLine("cloud file %s: cannot store: %s", path.string().c_str(), error.message().c_str());
    std::filesystem::remove(staging, error);
    return false;
  }
  return true;
}
