// netpeer: one copy of the game's versus session in a process of its own, for tests that run several against one hub.
//
// netpeer <account> <members> [seconds]
// Finds or creates a lobby through the versus matching under the given
// account (the hub from HOURGLASS_STEAM_HUB), and prints, one line each as
// they happen: "slot <n>", "players <text>", "owner", "start <session ms>".
// The owner sends the start once the lobby holds <members> members that all
// stand by; everyone prints the start when its alarm fires, then leaves.
// Exit status 0 after the start, 1 when it did not come within the seconds
// (default 30).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "compat/steam/SteamApi.h"
#include "foundation/Logger.h"
#include "foundation/QueryData.h"
#include "net/CGameNetWork.h"
#include "net/CGameSocket.h"
#include "net/SteamNet.h"
#include "net/SteamNetStartSync.h"

namespace {

void Frame() {
  compat::steam::SteamAPI_RunCallbacks();
  SteamNet::Instance().Poll();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Every member of the lobby holds a slot whose member has started and stands by.
bool AllStandBy(CGameNetWork& session, int members) {
  if (session.Lobby().GetMemberCount() != members || session.AssignedCount() != members) return false;
  for (int slot = 0; slot < kPlayerSlots; ++slot) {
    CGameNetPlayer* record = session.Record(slot);
    if (session.IsSlotAssigned(slot) && record->Semantics() < CGameNetPlayer::kStandingBy) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: netpeer <account> <members> [seconds]\n");
    return 2;
  }
  const uint32_t account = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
  const int members = std::atoi(argv[2]);
  const int seconds = argc > 3 ? std::atoi(argv[3]) : 30;
  if (account == 0 || members < 1 || members > kPlayerSlots || seconds < 1) return 2;
  // Standard output carries the report alone; the log goes to standard error.
  static ruk::LoggerVS log;
  ruk::SetProcessLogger(&log);
  ruk::SetQueryLogLevel(ruk::kInfo);

  compat::steam::SteamOptions options = compat::steam::SteamOptionsFromEnvironment();
  options.accountId = account;
  options.personaName = "Peer" + std::to_string(account);
  options.storageRoot = (std::filesystem::temp_directory_path() / "hourglass-netpeer").string();
  compat::steam::UseSteamOptions(options);
  if (!compat::steam::SteamAPI_Init()) return 1;
  SetSteamNetLogLevel(ruk::kInfo);
  SteamNet::Instance().Initialize();
  CGameNetWork::Initialize();
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr) return 1;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool joined = false;
  bool startSent = false;
  bool owner = false;
  int slot = kNoSlot;
  std::string players;
  int status = 1;
  while (std::chrono::steady_clock::now() < deadline) {
    Frame();
    if (!joined && SteamNet::Instance().IsRunning()) joined = session->Lobby().Join(&session->Matching());
    if (!joined) continue;
    if (session->Lobby().Phase() == ruk::kPhaseRecovering) break;
    if (session->IsHost() && !owner) {
      owner = true;
      std::printf("owner\n");
    }
    if (session->LocalSlot() != slot) {
      slot = session->LocalSlot();
      std::printf("slot %d\n", slot);
    }
    compat::steam::ISteamMatchmaking* matchmaking = compat::steam::SteamMatchmaking();
    const std::string now = matchmaking != nullptr ? matchmaking->GetLobbyData(session->CurrentLobbyID(), "Players") : "";
    if (now != players) {
      players = now;
      std::printf("players %s\n", players.c_str());
    }
    CGameNetPlayer* mine = session->GetMyPlayerInfo();
    if (mine == nullptr) continue;
    if (mine->Semantics() >= CGameNetPlayer::kStarted && mine->Semantics() < CGameNetPlayer::kStandingBy) {
      mine->SetSemantics(CGameNetPlayer::kStandingBy);
    }
    if (owner && !startSent && AllStandBy(*session, members)) {
      SteamNetStartSync packet;
      startSent = packet.OnEncode() && CGameSocket::MulticastSysData(true, packet.Data(), packet.Size(), false);
    }
    if (mine->Semantics() == CGameNetPlayer::kRunning) {
      std::printf("start %lld\n", static_cast<long long>(session->Lobby().GetSessionTime()));
      status = 0;
      break;
    }
    std::fflush(stdout);
  }
  std::fflush(stdout);
  CGameNetWork::Finalize();
  SteamNet::Instance().Finalize();
  for (int i = 0; i < 300 && !SteamNet::Instance().IsStopped(); ++i) Frame();
  compat::steam::SteamAPI_Shutdown();
  return status;
}
