// Fuzzes the lobby membership channel: packets from members and strangers, heartbeats with user data among them, fed to a guest's lobby of two to four members while its clock runs on.
#include <cstdint>
#include <span>
#include <vector>

#include "compat/Clock.h"
#include "foundation/PollFunc.h"
#include "foundation/QueryData.h"
#include "net/SteamNet.h"
#include "net/SteamNetLobby.h"
#include "net/SteamNetMatching.h"
#include "net/SteamNetP2PCommon.h"
#include "net/SteamNetPlayer.h"
#include "net/SteamNetPlayerExtra.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/CommonPacketWriter.h"

namespace {

// Input: a byte giving the member count (2 + byte % 3), then records of
// [sender byte] [length byte] [packet]; sender % 6 picks users 1 to 6, of
// whom the first `members` are in the lobby; sender >= 0xF0 lets time pass
// (16 ms per step above 0xF0) and polls the lobby instead.
const CSteamID kFuzzLobby = compat::steam::LobbySteamID(11);

CSteamID User(unsigned n) { return CSteamID::ForUser(1 + n % 6); }

void AddRecord(std::vector<uint8_t>& input, uint8_t sender, const std::vector<uint8_t>& packet) {
  input.push_back(sender);
  input.push_back(static_cast<uint8_t>(packet.size()));
  input.insert(input.end(), packet.begin(), packet.end());
}

fuzzseeds::Seeds MakeSeeds() {
  const uint64_t lobby = kFuzzLobby.ConvertToUint64();
  const uint8_t userData[] = {4, 7};
  fuzzseeds::Seeds seeds;
  std::vector<uint8_t> sync{2};
  AddRecord(sync, 1, hgtools::WriteHeartBeatPacket(lobby, 5000, 0, 100, userData));
  AddRecord(sync, 1, hgtools::WriteHeartBeatPacket(lobby, 5000, 0, 100, userData));
  sync.push_back(0xFF);
  AddRecord(sync, 1, hgtools::WriteHeartBeatPacket(lobby, 5300, 0, 0));
  seeds.emplace_back("sync", sync);
  std::vector<uint8_t> mixed{4};
  AddRecord(mixed, 2, hgtools::WriteExpelPacket(lobby, User(3).ConvertToUint64()));
  AddRecord(mixed, 3, hgtools::WriteJoinNgPacket(lobby, -1));
  AddRecord(mixed, 5, hgtools::WriteHeartBeatPacket(lobby, 1, 2, 3));
  AddRecord(mixed, 1, hgtools::WriteJoinOkPacket(lobby));
  AddRecord(mixed, 2, hgtools::WriteLeavePacket(lobby));
  mixed.push_back(0xF8);
  AddRecord(mixed, 1, hgtools::WriteHeartBeatPacket(lobby, 0, 0, 5001));
  seeds.emplace_back("mixed", mixed);
  return seeds;
}

// Adds the game's two bytes to each heartbeat and reads every byte it is given.
class FuzzPlayerExtra : public SteamNetPlayerExtra {
 public:
  void OnSendHeartBeat(ruk::BytesWriter* writer) override {
    writer->WriteU8(1);
    writer->WriteU8(2);
  }
  void OnRecvHeartBeat(const void* data, uint32_t size) override {
    sum += fuzzseeds::Touch(static_cast<const uint8_t*>(data), size);
  }
  uint32_t sum = 0;
};

class SilentFuzzMatching : public SteamNetMatching {
 protected:
  bool SetSearchFilter() override { return true; }
};

compat::VirtualClock g_fuzzClock;
uint32_t FuzzTick() { return g_fuzzClock.Now(); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  SetSteamNetLogLevel(ruk::kCritical + 1);
  ruk::SetQueryLogLevel(ruk::kCritical + 1);
  compat::UseClock(&g_fuzzClock);
  ruk::SetTickSource(&FuzzTick);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  SteamNet net;
  SteamNet::Install(&net);
  std::vector<FuzzPlayerExtra> extras(4);
  {
    SilentFuzzMatching matching;
    SteamNetLobby lobby;
    lobby.Join(&matching);
    lobby.Poll();
    compat::steam::LobbyEnter_t entered{};
    entered.m_ulSteamIDLobby = kFuzzLobby.ConvertToUint64();
    entered.m_EChatRoomEnterResponse = compat::steam::k_EChatRoomEnterResponseSuccess;
    matching.OnLobbyEnter(&entered, false);
    const unsigned members = 2 + data[0] % 3;
    for (unsigned i = 0; i < members; ++i) {
      if (SteamNetPlayer* member = lobby.AddMember(User(i))) member->SetExtra(&extras[i]);
    }
    lobby.Poll();
    size_t at = 1;
    while (at + 2 <= size) {
      const uint8_t sender = data[at];
      const size_t length = data[at + 1];
      at += 2;
      if (sender >= 0xF0) {
        g_fuzzClock.Advance(16u * (sender - 0xF0 + 1) * 64u);
        lobby.Poll();
        continue;
      }
      const size_t take = length < size - at ? length : size - at;
      const CSteamID from = User(sender);
      SteamNetP2PCommon::Instance().OnRecv(&from, data + at, static_cast<uint32_t>(take));
      at += take;
    }
    lobby.Leave();
    for (int i = 0; i < 16 && !lobby.IsStopped(); ++i) lobby.Poll();
    if (!lobby.IsStopped()) __builtin_trap();
  }
  SteamNet::Install(nullptr);
  return 0;
}
