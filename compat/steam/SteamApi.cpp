// The Steam stand-in's life cycle: one session with its services between init and shutdown.
#include "compat/steam/SteamApi.h"

#include <memory>
#include <thread>

#include "compat/Log.h"
#include "compat/steam/FileLock.h"
#include "compat/steam/Hub.h"
#include "compat/steam/HubClient.h"
#include "compat/steam/HubPump.h"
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
  std::unique_ptr<HubClient> hubClient;
  // Whether start-up started the process's hub (shutdown then stops it).
  bool startedHub = false;
};

std::unique_ptr<Running> g_running;
// The process's own hub: it outlives the stand-in's runs unless start-up made it.
std::unique_ptr<Hub> g_hub;

// Connects the stand-in to the hub the options name, starting the process's
// own first when they ask for one.
void ConnectHub(Running& running) {
  SteamSession& session = running.session;
  std::optional<HubAddress> target = session.options.hub;
  if (session.options.hubListen) {
    const bool had = g_hub != nullptr;
    const uint16_t port = standin::StartHub(*session.options.hubListen);
    if (port == 0) {
      return;
    }
    running.startedHub = !had;
    const std::string& host = session.options.hubListen->host;
    target = HubAddress{host.empty() || host == "0.0.0.0" ? "127.0.0.1" : host, port};
  }
  if (!target) {
    return;
  }
  HubClient::Options options;
  options.accountId = session.options.accountId;
  options.personaName = session.options.personaName;
  options.applySendFaults = true;
  running.hubClient = std::make_unique<HubClient>(std::move(options));
  if (running.hubClient->Connect(*target, session.options.hubConnectWaitMs, g_hub.get())) {
    session.hub = running.hubClient.get();
  } else {
    running.hubClient.reset();
  }
}

// The hub client's news as call results and callbacks, in the order it came.
void DeliverHubEvents(Running& running) {
  for (const HubEvent& event : running.hubClient->TakeEvents()) {
    running.matchmaking.OnHubEvent(event);
    running.networking.OnHubEvent(event);
    if (event.kind == HubEvent::Kind::PersonaName) {
      SteamDispatcher::Instance().Post(
          PersonaStateChange_t{CSteamID::ForUser(event.user).ConvertToUint64(), k_EPersonaChangeName},
          "PersonaStateChange");
    }
  }
}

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
  ConnectHub(*running);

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
  if (g_running->hubClient) {
    g_running->hubClient->Disconnect();
  }
  const bool stopHub = g_running->startedHub;
  g_running.reset();
  if (stopHub) {
    standin::StopHub();
  }
}

void SteamAPI_RunCallbacks() {
  if (g_hub) {
    g_hub->Service(0);
  }
  if (g_running) {
    if (HubClient* client = g_running->hubClient.get()) {
      client->AdvanceFrame();
      client->Service(0);
      DeliverHubEvents(*g_running);
    }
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

uint16_t StartHub(const HubAddress& address) {
  if (!g_hub) {
    auto hub = std::make_unique<Hub>();
    if (!hub->Listen(address)) {
      return 0;
    }
    g_hub = std::move(hub);
  }
  return g_hub->Port();
}

void StopHub() {
  if (g_hub) {
    g_hub->Stop();
    g_hub.reset();
  }
  if (g_running) {
    g_running->startedHub = false;
  }
}

Hub* EmbeddedHub() { return g_hub.get(); }

void CutMember(uint32_t account) {
  if (g_hub) {
    g_hub->Cut(account);
  }
}

HubClient* OwnHubClient() { return g_running ? g_running->hubClient.get() : nullptr; }

bool PumpUntilIdle(std::initializer_list<HubClient*> clients) {
  std::vector<HubClient*> all(clients);
  all.push_back(OwnHubClient());
  Hub* hubs[] = {g_hub.get()};
  return compat::steam::PumpUntilIdle(hubs, all);
}

}  // namespace standin

}  // namespace compat::steam
