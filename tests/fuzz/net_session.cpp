// Fuzzes the versus session as lobby owner: channel-3 packets (replies to its own slot request among them), heartbeat user data and versus game packets, dispatched while the hero mode's field, a battle or the stage select runs, from two to four members and from strangers.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "compat/Clock.h"
#include "compat/steam/HubClient.h"
#include "compat/steam/HubPump.h"
#include "compat/steam/SteamApi.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "foundation/QueryData.h"
#include "net/CGameNetWork.h"
#include "net/SteamNet.h"
#include "net/SteamNetP2PCommon.h"
#include "net/SteamNetQuery_InitData.h"
#include "net/versus/VersusPacketProc.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/fuzz/DoriFuzzRoot.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/GamePacketWriter.h"
#include "tools/writers/SessionPacketWriter.h"

namespace {

// Input: a byte giving the member count (2 + byte % 3), the scene of layer 2
// in bits 4-5 (the field, a battle, the stage select, a town), in bit 6 this
// machine still choosing its rules (every game packet then refused) and in
// bit 7 game packets left with the lobby ID they carry (else bytes 0-7 are
// the session's lobby), then records of
// [control] [length] [bytes]. control bits 0-2 pick users 1 to 8, of whom the
// first `members` are in the lobby (user 1 is this machine, the owner); bits
// 4-5 the kind: 0 a channel-3 packet (bit 3: its bytes 1-8 become the
// session's lobby ID), 1 heartbeat user data (not from user 1), 2 a game packet (bit 3: on
// channel 2), 3 time passes (16 ms per length unit), the network is polled
// and, with bit 3 set, this machine asks itself for a slot.
constexpr int kPeers = 3;

compat::VirtualClock g_clock;
uint32_t FuzzTick() { return g_clock.Now(); }

std::vector<std::unique_ptr<compat::steam::HubClient>> g_peers;
bool g_ready = false;
// The hero mode's root on layer 1, so members who get a slot get a hero; and the battle layer 2 may hold.
CDoriZemra* g_root = nullptr;
CDoriBattle* g_battle = nullptr;
constexpr int kLayerTwoScenes[] = {kDoriFieldSceneId, kDoriBattleSceneId, 42, CDoriZemra::kTownSceneId};

CSteamID User(unsigned n) { return CSteamID::ForUser(1 + n % 8); }

void Frame() {
  std::vector<compat::steam::HubClient*> clients;
  for (auto& peer : g_peers) clients.push_back(peer.get());
  if (compat::steam::HubClient* own = compat::steam::standin::OwnHubClient()) clients.push_back(own);
  compat::steam::Hub* hubs[] = {compat::steam::standin::EmbeddedHub()};
  compat::steam::PumpUntilIdle(hubs, clients);
  compat::steam::SteamAPI_RunCallbacks();
  SteamNet::Instance().Poll();
}

CSteamID Lobby() { return CGameNetWork::Instance()->CurrentLobbyID(); }

// Peers 2.. join or leave until the lobby has `members` members; true when they did.
bool SetMembers(unsigned members) {
  const uint32_t lobby = Lobby().GetAccountID();
  bool changed = false;
  for (unsigned i = 0; i < g_peers.size(); ++i) {
    compat::steam::HubClient& peer = *g_peers[i];
    const bool in = i + 1 < members;
    if (in && !peer.IsMember(lobby)) changed = peer.JoinLobby(lobby) != 0 || changed;
    if (!in && peer.IsMember(lobby)) changed = peer.LeaveLobby(lobby) || changed;
  }
  for (int round = 0; changed && round < 4; ++round) Frame();
  for (auto& peer : g_peers) peer->TakeEvents();
  for (unsigned i = 0; i < g_peers.size(); ++i) {
    if (g_peers[i]->IsMember(lobby) != (i + 1 < members)) return false;
  }
  return true;
}

// A session whose lobby runs with this machine as its owner; an input may
// legitimately end one (a member lost mid-match, silence), so a new one is made.
bool EnsureSession() {
  CGameNetWork* session = CGameNetWork::Instance();
  if (session != nullptr && session->Lobby().IsRunning() && session->IsHost()) return true;
  if (session != nullptr) {
    const uint32_t old = session->CurrentLobbyID().GetAccountID();
    for (auto& peer : g_peers) {
      if (peer->IsMember(old)) peer->LeaveLobby(old);
    }
  }
  CGameNetWork::Finalize();
  CGameNetWork::Initialize();
  session = CGameNetWork::Instance();
  if (session == nullptr || !session->Lobby().Join(&session->Matching())) return false;
  for (int i = 0; i < 200 && !session->Lobby().IsRunning(); ++i) Frame();
  return session->Lobby().IsRunning() && session->IsHost();
}

void AddRecord(std::vector<uint8_t>& input, uint8_t control, const std::vector<uint8_t>& bytes) {
  input.push_back(control);
  input.push_back(static_cast<uint8_t>(bytes.size()));
  input.insert(input.end(), bytes.begin(), bytes.end());
}

fuzzseeds::Seeds MakeSeeds() {
  // The records stamp the session's lobby in; this one is a stranger's.
  const uint64_t lobby = compat::steam::LobbySteamID(1).ConvertToUint64();
  const uint64_t one = User(0).ConvertToUint64();
  const uint64_t two = User(1).ConvertToUint64();
  fuzzseeds::Seeds seeds;
  std::vector<uint8_t> rules{2};
  AddRecord(rules, 0x08, hgtools::WriteEarlyRulePacket(lobby, 7, 12, 0x07));
  AddRecord(rules, 0x09, hgtools::WriteFixedRulePacket(lobby, 1, 3, 0x02, 200));
  AddRecord(rules, 0x08, hgtools::WriteFixedRulePacket(lobby, 1, 3, 0x02, 23));
  AddRecord(rules, 0x08, hgtools::WriteStartSyncPacket(lobby, 1200));
  AddRecord(rules, 0x30, {40});
  seeds.emplace_back("rules", rules);
  std::vector<uint8_t> slots{5};
  AddRecord(slots, 0x09, hgtools::WriteInitDataPacket(lobby, 3));
  AddRecord(slots, 0x0A, hgtools::WriteAuidPacket(lobby, {one, two, User(2).ConvertToUint64(), 0}));
  AddRecord(slots, 0x08, hgtools::WriteAuidPacket(lobby, {0, one, two, one}));
  AddRecord(slots, 0x11, {6, 15});
  AddRecord(slots, 0x12, {9, 0});
  AddRecord(slots, 0x38, {1});
  AddRecord(slots, 0x08, hgtools::WriteInitDataReplyPacket(lobby, 1, 2));
  AddRecord(slots, 0x09, hgtools::WriteInitDataReplyPacket(lobby, 2, 4));
  AddRecord(slots, 0x21, std::vector<uint8_t>(30, 0x31));
  seeds.emplace_back("slots", slots);
  // Game packets from the members while the field (then a battle) runs.
  auto game = [](std::vector<uint8_t>& input, uint8_t user, const hgtools::GamePacketBytes& packet) {
    AddRecord(input, static_cast<uint8_t>(0x20 | user), std::vector<uint8_t>(packet.begin(), packet.end()));
  };
  const int16_t items[6] = {0, 1, -1, -1, -1, -1};
  std::vector<uint8_t> versus{0x02};
  game(versus, 1, hgtools::WriteFieldPlace(1, 2, 3, 4, 0, 0));
  game(versus, 1, hgtools::WriteFieldStep(1, 3, 4, 1, 0, 8, 1, 0, 0));
  game(versus, 2, hgtools::WriteFlagControl(96, 1));
  game(versus, 0, hgtools::WriteTimeSync(70000000));
  game(versus, 1, hgtools::WriteEquipment(items));
  game(versus, 2, hgtools::WriteParamSync(20000, 30, 120, 4));
  game(versus, 1, hgtools::WriteFightRecord(20, 5, 0, 2, 0x03));
  game(versus, 2, hgtools::WriteFightAnswer(1, 5, 0, 2, 0x05));
  game(versus, 1, hgtools::WriteTownWalk(3, 0, 220.0f));
  game(versus, 0, hgtools::WriteTimeBack(2));
  AddRecord(versus, 0x30, {4});
  seeds.emplace_back("versus", versus);
  std::vector<uint8_t> battle{0x12};
  game(battle, 1, hgtools::WriteFightRecord(19, 5, 0, 2, 0x03));
  game(battle, 1, hgtools::WriteHeartbeat(1, 30, 9));
  game(battle, 2, hgtools::WriteLose(1));
  game(battle, 0, hgtools::WriteTimeOut());
  game(battle, 1, hgtools::WriteFightRecord(20, 5, 2, 2, 0x07));
  seeds.emplace_back("battle", battle);
  return seeds;
}

bool SetUp() {
  compat::steam::SteamOptions steam;
  steam.accountId = 1;
  steam.storageRoot = (std::filesystem::temp_directory_path() / "hourglass-fuzz-net-session").string();
  steam.hubListen = compat::steam::HubAddress{"127.0.0.1", 0};
  compat::steam::UseSteamOptions(steam);
  if (!compat::steam::SteamAPI_Init()) return false;
  SteamNet::Instance().Initialize();
  for (int i = 0; i < 8 && !SteamNet::Instance().IsRunning(); ++i) Frame();
  g_root = fuzzroot::MakeRoot(kDoriFieldSceneId);
  g_root->questFlags = CDoriZemra::kQuestTimerOn | CDoriZemra::kPauseAllowed;
  g_root->State().online = true;
  g_battle = new CDoriBattle();
  InstallVersusPacketProc();
  if (!EnsureSession()) return false;
  const compat::steam::HubAddress hub{"127.0.0.1", compat::steam::standin::StartHub()};
  for (int i = 0; i < kPeers; ++i) {
    auto peer = std::make_unique<compat::steam::HubClient>(2 + i, "Fuzz");
    if (!peer->Connect(hub, 2000, compat::steam::standin::EmbeddedHub())) return false;
    g_peers.push_back(std::move(peer));
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  SetSteamNetLogLevel(ruk::kCritical + 1);
  ruk::SetQueryLogLevel(ruk::kCritical + 1);
  compat::UseClock(&g_clock);
  ruk::SetTickSource(&FuzzTick);
  g_ready = SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_ready || size < 1 || !EnsureSession()) return 0;
  CGameNetWork* session = CGameNetWork::Instance();
  if (!SetMembers(2 + data[0] % 3)) __builtin_trap();
  const int scene = kLayerTwoScenes[(data[0] >> 4) & 3];
  CSeqManager& layer = Global::GetInstance()->seqManager->Layer(2);
  layer.currentSceneId = scene;
  layer.scene = scene == kDoriBattleSceneId ? g_battle : nullptr;
  if (CGameNetPlayer* mine = session->GetMyPlayerInfo()) {
    mine->SetSemantics((data[0] & 0x40) != 0 ? CGameNetPlayer::kPrepared : CGameNetPlayer::kRuleConfirmed);
  }
  const bool stampLobby = (data[0] & 0x80) == 0;
  size_t at = 1;
  while (at + 2 <= size) {
    const uint8_t control = data[at];
    const size_t length = data[at + 1];
    at += 2;
    const size_t take = length < size - at ? length : size - at;
    const uint8_t* bytes = data + at;
    at += take;
    const CSteamID from = User(control & 7);
    switch ((control >> 4) & 3) {
      case 0: {
        std::vector<uint8_t> packet(bytes, bytes + take);
        if ((control & 8) != 0 && packet.size() >= 9) {
          const uint64_t lobby = Lobby().ConvertToUint64();
          for (int i = 0; i < 8; ++i) packet[1 + i] = static_cast<uint8_t>(lobby >> (8 * i));
        }
        session->Socket().SysChannel().OnRecv(&from, packet.data(), static_cast<uint32_t>(packet.size()));
        break;
      }
      case 1: {
        // Heartbeats come from the others: this machine's own member answers
        // none of its own, and the hub never lets anyone speak as it.
        if (from == User(0)) break;
        const auto packet = hgtools::WriteHeartBeatPacket(Lobby().ConvertToUint64(), 0, 0, 0,
                                                          std::span<const uint8_t>(bytes, take));
        SteamNetP2PCommon::Instance().OnRecv(&from, packet.data(), static_cast<uint32_t>(packet.size()));
        break;
      }
      case 2: {
        std::vector<uint8_t> packet(bytes, bytes + take);
        if (stampLobby && packet.size() >= 8) {
          const uint64_t lobby = Lobby().ConvertToUint64();
          for (int i = 0; i < 8; ++i) packet[i] = static_cast<uint8_t>(lobby >> (8 * i));
        }
        session->Socket().GameChannel(control >> 3 & 1).OnRecv(&from, packet.data(), static_cast<uint32_t>(packet.size()));
        break;
      }
      default:
        if (control & 8) SteamNet::Instance().Queries().Request(new SteamNetQuery_InitData());
        g_clock.Advance(16u * static_cast<uint32_t>(length));
        Frame();
        break;
    }
  }
  Frame();
  return 0;
}
