// The Steam stand-in's life cycle: one session with its services between init and shutdown.
#include "compat/steam/SteamApi.h"

#include <memory>
#include <thread>

#include "compat/Log.h"
#include "compat/steam/FileLock.h"
#include "compat/steam/LeaderboardFile.h"
#include "compat/steam/SealedFile.h"
#include "compat/steam/SharedFile.h"
#include "compat/steam/SteamDispatcher.h"

namespace compat::steam {
namespace {

struct Running {
  // Held for the whole run, so no other game process writes the account's files.
  std::unique_ptr<FileLock> accountLock;
  SteamSession session;
  ISteamClient client{session};
  ISteamUser user{session};
  ISteamFriends friends{session};
  ISteamApps apps{session};
  ISteamUtils utils{session};
  ISteamMatchmaking matchmaking{session};
  ISteamNetworking networking{session};
  // Made once the session knows its folder.
  std::unique_ptr<ISteamUserStats> userStats;
  std::unique_ptr<ISteamRemoteStorage> remoteStorage;
};

std::unique_ptr<Running> g_running;

std::filesystem::path StorageRootOf(const SteamOptions& options) {
  const std::string root = options.storageRoot.empty() ? DefaultStorageRoot() : options.storageRoot;
  if (root.empty()) {
    LogLine("Steam storage unavailable: neither HOURGLASS_STEAM_DATA, XDG_DATA_HOME nor HOME is set");
  }
  return root;
}

// The account's folder, made when missing and held by this process; empty
// (with one log line) when it cannot be made or another process holds it (`inUse`).
std::filesystem::path TakeAccountFolder(const std::filesystem::path& root, const SteamOptions& options,
                                        std::unique_ptr<FileLock>& lock, bool& inUse) {
  if (root.empty()) {
    return {};
  }
  const auto folder = root / std::to_string(options.accountId);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    LogLine("Steam storage unavailable: cannot make %s: %s", folder.c_str(), error.message().c_str());
    return {};
  }
  lock = std::make_unique<FileLock>(folder / ".lock");
  if (lock->Busy()) {
    LogLine("account %u is in use by another game process; this one runs logged off and leaves the account's files "
            "alone",
            options.accountId);
    lock.reset();
    inUse = true;
    return {};
  }
  SealedFile::RemoveLeftovers(folder);
  // Temporary files of shared folders: only those of processes no longer running go.
  SealedFile::RemoveLeftovers(root / LeaderboardFile::kFolder);
  SealedFile::RemoveLeftovers(root / SharedFile::kFolder);
  return folder;
}

}  // namespace

bool SteamAPI_Init() {
  if (g_running) {
    return true;
  }
  SteamOptions options = CurrentSteamOptions();
  if (options.failInit) {
    LogLine("SteamAPI_Init failed (injected fault)");
    return false;
  }
  auto running = std::make_unique<Running>();
  SteamSession& session = running->session;
  session.options = std::move(options);
  session.user = CSteamID::ForUser(session.options.accountId);
  session.loggedOn = session.options.loggedOn;
  const auto root = StorageRootOf(session.options);
  bool inUse = false;
  session.accountFolder = TakeAccountFolder(root, session.options, running->accountLock, inUse);
  if (!session.accountFolder.empty()) {
    session.storageRoot = root;
  } else if (inUse) {
    // Another process plays this account: as for a user who is not logged on.
    session.loggedOn = false;
  }
  session.accounts = AccountsFile::Load(session.storageRoot);
  session.friendIds = session.accounts.FriendsOf(session.options.accountId);
  if (session.options.personaName.empty()) {
    const LocalAccount* self = session.accounts.Find(session.options.accountId);
    session.options.personaName = self != nullptr && !self->personaName.empty() ? self->personaName : "Player";
  }
  // In force from the start: finishing an earlier run's pending stats is a store too.
  SetFaults(session.options.faults);
  running->userStats = std::make_unique<ISteamUserStats>(session);
  running->remoteStorage = std::make_unique<ISteamRemoteStorage>(session);

  auto& dispatcher = SteamDispatcher::Instance();
  dispatcher.DropPending();
  dispatcher.SetMainThread(std::this_thread::get_id());
  g_running = std::move(running);
  return true;
}

void SteamAPI_Shutdown() {
  if (!g_running) {
    return;
  }
  g_running->userStats->FinishWaiting();
  g_running->remoteStorage->FinishWaiting();
  auto& dispatcher = SteamDispatcher::Instance();
  dispatcher.DropPending();
  dispatcher.SetMainThread(std::thread::id());
  ClearFaults();
  g_running.reset();
}

void SteamAPI_RunCallbacks() {
  if (g_running) {
    g_running->userStats->RetryWaiting();
    g_running->remoteStorage->RetryWaiting();
    SteamDispatcher::Instance().RunFrame();
  }
}

ISteamClient* SteamClient() { return g_running ? &g_running->client : nullptr; }
ISteamUser* SteamUser() { return g_running ? &g_running->user : nullptr; }
ISteamFriends* SteamFriends() { return g_running ? &g_running->friends : nullptr; }
ISteamApps* SteamApps() { return g_running ? &g_running->apps : nullptr; }
ISteamUtils* SteamUtils() { return g_running ? &g_running->utils : nullptr; }
ISteamUserStats* SteamUserStats() { return g_running ? g_running->userStats.get() : nullptr; }
ISteamRemoteStorage* SteamRemoteStorage() { return g_running ? g_running->remoteStorage.get() : nullptr; }
ISteamMatchmaking* SteamMatchmaking() { return g_running ? &g_running->matchmaking : nullptr; }
ISteamNetworking* SteamNetworking() { return g_running ? &g_running->networking : nullptr; }

namespace standin {

bool IsRunning() { return g_running != nullptr; }

void SetLoggedOn(bool loggedOn) {
  if (g_running) {
    g_running->session.loggedOn = loggedOn;
  }
}

std::filesystem::path AccountFolder() { return g_running ? g_running->session.accountFolder : std::filesystem::path(); }

ENotificationPosition OverlayPosition() {
  return g_running ? g_running->session.overlayPosition : k_EPositionBottomRight;
}

SteamAPIWarningMessageHook_t WarningHook() { return g_running ? g_running->session.warningHook : nullptr; }

std::filesystem::path StorageRoot() { return g_running ? g_running->session.storageRoot : std::filesystem::path(); }

std::vector<OverlayRequest> OverlayRequests() {
  return g_running ? g_running->session.overlayRequests : std::vector<OverlayRequest>();
}

}  // namespace standin

}  // namespace compat::steam
