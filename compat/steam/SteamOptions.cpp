// Steam stand-in options: the game's stats schema, and the environment variables.
#include "compat/steam/SteamOptions.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "compat/Log.h"

namespace compat::steam {
namespace {

std::mutex g_optionsLock;
std::optional<SteamOptions> g_override;

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

template <class T>
void ReadNumber(const char* name, T minimum, T& out) {
  const char* text = Env(name);
  if (text == nullptr) {
    return;
  }
  const std::string_view view(text);
  T value{};
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (error != std::errc() || end != view.data() + view.size() || value < minimum) {
    LogLine("%s=%s is not a usable number; keeping %lld", name, text, static_cast<long long>(out));
    return;
  }
  out = value;
}

std::string Numbered(const char* format, int number) {
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

// HOURGLASS_STEAM_HUB=host:port (unset: the loopback default; "off": none),
// HOURGLASS_STEAM_HUB_LISTEN=host:port, HOURGLASS_STEAM_HUB_WAIT=milliseconds.
void ReadHubOptions(SteamOptions& options) {
  options.hub = HubAddress();
  if (const char* hub = Env("HOURGLASS_STEAM_HUB")) {
    const std::string_view text(hub);
    HubAddress address;
    if (text == "off" || text == "none") {
      options.hub.reset();
    } else if (ParseHubAddress(text, address)) {
      options.hub = address;
    } else {
      LogLine("HOURGLASS_STEAM_HUB=%s is not host:port; trying %s", hub, options.hub->Text().c_str());
    }
  }
  if (const char* listen = Env("HOURGLASS_STEAM_HUB_LISTEN")) {
    HubAddress address;
    if (ParseHubAddress(listen, address)) {
      options.hubListen = address;
    } else {
      LogLine("HOURGLASS_STEAM_HUB_LISTEN=%s is not host:port; no hub started", listen);
    }
  }
  ReadNumber<uint32_t>("HOURGLASS_STEAM_HUB_WAIT", 0, options.hubConnectWaitMs);
}

}  // namespace

StatsSchema StatsSchema::Game() {
  StatsSchema schema;
  static constexpr const char* kStageCounters[] = {"ClearCount_%02d", "HametsuCount_%02d", "GivingGold_%02d",
                                                   "LevelupCount_%02d"};
  std::vector<int> stages;
  for (int stage = 0; stage <= 60; ++stage) {
    stages.push_back(stage);
  }
  stages.push_back(100);
  stages.push_back(101);
  for (const char* counter : kStageCounters) {
    for (int stage : stages) {
      const std::string name = Numbered(counter, stage);
      schema.stats.push_back({name, false});
      schema.stats.push_back({name + "H", false});  // the hard difficulty's twin
    }
  }
  for (int map = 0; map < 10; ++map) {
    schema.stats.push_back({Numbered("Multi_ClearCount_%02d", map), false});
    schema.stats.push_back({Numbered("Multi_KillPlayer_%02d", map), false});
  }
  schema.stats.push_back({"TotalPlayNum", false});
  schema.stats.push_back({"GameTaste", false});
  for (int id = 0; id <= 34; ++id) {
    schema.achievements.push_back(
        {Numbered("ACHIEVEMENT_%02d", id), Numbered("Achievement %d", id + 1), "An achievement of the game."});
  }
  return schema;
}

std::string DefaultStorageRoot() {
  if (const char* data = Env("XDG_DATA_HOME")) {
    return std::string(data) + "/hourglass";
  }
  if (const char* home = Env("HOME")) {
    return std::string(home) + "/.local/share/hourglass";
  }
  return std::string();
}

SteamOptions SteamOptionsFromEnvironment() {
  SteamOptions options;
  if (const char* fail = Env("HOURGLASS_STEAM_FAIL_INIT")) {
    options.failInit = std::string_view(fail) != "0";
  }
  ReadNumber<uint32_t>("HOURGLASS_STEAM_ACCOUNT", 1, options.accountId);
  ReadNumber<uint32_t>("HOURGLASS_STEAM_APPID", 1, options.appId);
  ReadNumber<int64_t>("HOURGLASS_STEAM_QUOTA", 0, options.quotaBytes);
  if (const char* persona = Env("HOURGLASS_STEAM_PERSONA")) {
    options.personaName = persona;
  }
  if (const char* language = Env("HOURGLASS_STEAM_LANGUAGE")) {
    options.language = language;
  }
  if (const char* loggedOn = Env("HOURGLASS_STEAM_LOGGED_ON")) {
    options.loggedOn = std::string_view(loggedOn) != "0";
  }
  if (const char* root = Env("HOURGLASS_STEAM_DATA")) {
    options.storageRoot = root;
  }
  if (const char* faults = Env("HOURGLASS_STEAM_FAULTS")) {
    ParseFaults(faults, options.faults);
  }
  ReadHubOptions(options);
  return options;
}

void UseSteamOptions(std::optional<SteamOptions> options) {
  std::lock_guard lock(g_optionsLock);
  g_override = std::move(options);
}

SteamOptions CurrentSteamOptions() {
  {
    std::lock_guard lock(g_optionsLock);
    if (g_override) {
      return *g_override;
    }
  }
  return SteamOptionsFromEnvironment();
}

}  // namespace compat::steam
