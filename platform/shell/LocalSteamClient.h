// LocalSteamClient: the platform client played locally: one user, stats and achievements in memory, cloud files in a folder.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/shell/SteamClient.h"

class LocalSteamClient final : public SteamClient {
 public:
  // Language from HOURGLASS_STEAM_LANGUAGE ("english" when unset); cloud files
  // under $XDG_DATA_HOME/hourglass/local (or ~/.local/share/hourglass/local);
  // HOURGLASS_STEAM_FAIL_INIT=1 makes it refuse to start.
  LocalSteamClient();

  // Test controls.
  void FailInit(bool fail) { failInit_ = fail; }
  void SetLanguage(std::string language) { language_ = std::move(language); }
  void SetStat(const std::string& name, int32_t value) { stats_[name] = value; }
  void SetLoggedOn(bool on) { loggedOn_ = on; }
  void SetCloudFolder(std::filesystem::path folder) { cloudFolder_ = std::move(folder); }
  const std::filesystem::path& CloudFolder() const { return cloudFolder_; }
  // The path a cloud file name ('\' or '/' separated) is kept at; empty when
  // the name is refused (absolute, or climbing out of the folder).
  std::filesystem::path CloudPath(const char* name) const;

  bool IsRunning() const { return running_; }
  int CallbackRuns() const { return callbackRuns_; }
  int Corner() const { return corner_; }
  const std::set<int>& Achievements() const { return achievements_; }
  int StoredStats() const { return storedStats_; }
  WarningHook Hook() const { return warningHook_; }

  bool Init() override;
  void SetWarningMessageHook(WarningHook hook) override { warningHook_ = hook; }
  void SetOverlayNotificationPosition(int corner) override { corner_ = corner; }
  void RunCallbacks() override;
  void Shutdown() override { running_ = false; }

  const char* GameLanguage() override { return language_.c_str(); }
  bool IsLoggedOn() override { return loggedOn_; }
  void RequestCurrentStats() override { statsRequested_ = true; }
  bool GetStat(const char* name, int32_t& value) override;
  bool SetAchievement(int id) override;
  bool StoreStats() override;

  int32_t FileRead(const char* name, void* data, int32_t size) override;
  bool FileWrite(const char* name, const void* data, int32_t size) override;

 private:
  bool failInit_ = false;
  bool running_ = false;
  bool loggedOn_ = true;
  bool statsRequested_ = false;
  bool statsArrived_ = false;
  int callbackRuns_ = 0;
  int corner_ = kTopLeft;
  int storedStats_ = 0;
  WarningHook warningHook_ = nullptr;
  std::string language_;
  std::map<std::string, int32_t> stats_;
  std::set<int> achievements_;
  std::filesystem::path cloudFolder_;
};
