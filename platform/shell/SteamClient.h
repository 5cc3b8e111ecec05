// SteamClient: the platform client's calls the game makes directly (start, callbacks, language, stats, achievements, cloud files).
#pragma once

#include <cstdint>

class SteamClient {
 public:
  using WarningHook = void (*)(int severity, const char* text);
  // Overlay notification corners.
  static constexpr int kTopLeft = 0;
  static constexpr int kTopRight = 1;

  virtual ~SteamClient() = default;

  // False when the client cannot start; the game then ends at once.
  virtual bool Init() = 0;
  virtual void SetWarningMessageHook(WarningHook hook) = 0;
  virtual void SetOverlayNotificationPosition(int corner) = 0;
  // Delivers pending callbacks and call results, on the calling thread.
  virtual void RunCallbacks() = 0;
  virtual void Shutdown() = 0;

  // The game language the user chose ("english", "japanese"...).
  virtual const char* GameLanguage() = 0;
  virtual bool IsLoggedOn() = 0;
  // Asks for the user's stats; they can be read once the answer has arrived.
  virtual void RequestCurrentStats() = 0;
  // A user stat; false when it is unknown or the stats have not arrived.
  virtual bool GetStat(const char* name, int32_t& value) = 0;
  virtual bool SetAchievement(int id) = 0;
  virtual bool StoreStats() = 0;

  // Cloud files: the bytes read (0 when missing), and whether a write was
  // stored (a failed write leaves the stored file unchanged).
  virtual int32_t FileRead(const char* name, void* data, int32_t size) = 0;
  virtual bool FileWrite(const char* name, const void* data, int32_t size) = 0;
};

// The client of the process: a local one until another is installed.
SteamClient& CurrentSteamClient();
// Installs a client (not owned); nullptr returns to the local one.
void UseSteamClient(SteamClient* client);
