// Cost of the lobby membership channel: a heartbeat decoded, smoothed and answered, and a poll of a lobby's members, with the heap blocks each takes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/AllocationCount.h"
#include "compat/Clock.h"
#include "foundation/Logger.h"
#include "foundation/QueryData.h"
#include "net/SteamNet.h"
#include "net/SteamNetLobby.h"
#include "net/SteamNetMatching.h"
#include "net/SteamNetP2PCommon.h"
#include "net/SteamNetPlayer.h"
#include "tools/writers/CommonPacketWriter.h"

namespace {

const CSteamID kBenchLobby = compat::steam::LobbySteamID(5);

class WaitingMatching : public SteamNetMatching {
 protected:
  bool SetSearchFilter() override { return true; }
};

compat::VirtualClock g_benchClock;
uint32_t BenchTick() { return g_benchClock.Now(); }

// A guest's lobby entered by hand with `members` other members, its clock started.
struct BenchLobby {
  explicit BenchLobby(int members) {
    static ruk::Logger quiet;  // the heartbeat's warning about missing user data goes here
    ruk::SetProcessLogger(&quiet);
    SetSteamNetLogLevel(ruk::kCritical + 1);
    ruk::SetQueryLogLevel(ruk::kCritical + 1);
    compat::UseClock(&g_benchClock);
    ruk::SetTickSource(&BenchTick);
    SteamNet::Install(&net);
    lobby.Join(&matching);
    lobby.Poll();
    compat::steam::LobbyEnter_t entered{};
    entered.m_ulSteamIDLobby = kBenchLobby.ConvertToUint64();
    entered.m_EChatRoomEnterResponse = compat::steam::k_EChatRoomEnterResponseSuccess;
    matching.OnLobbyEnter(&entered, false);
    for (int i = 0; i < members; ++i) lobby.AddMember(CSteamID::ForUser(2 + i));
    lobby.Poll();
    lobby.SyncSessionTime(1000);
    lobby.Poll();
  }
  ~BenchLobby() {
    lobby.Leave();
    for (int i = 0; i < 8 && !lobby.IsStopped(); ++i) lobby.Poll();
    SteamNet::Install(nullptr);
    ruk::SetProcessLogger(nullptr);
  }
  SteamNet net;
  WaitingMatching matching;
  SteamNetLobby lobby;
};

// A periodic heartbeat from a member: decoded and answered at once.
void BM_HeartBeatAnswered(benchmark::State& state) {
  BenchLobby bench(1);
  const CSteamID sender = CSteamID::ForUser(2);
  const std::vector<uint8_t> packet =
      hgtools::WriteHeartBeatPacket(kBenchLobby.ConvertToUint64(), 4000, 0, 0, std::vector<uint8_t>{1, 2});
  const benchalloc::Tally tally;
  for (auto _ : state) {
    SteamNetP2PCommon::Instance().OnRecv(&sender, packet.data(), static_cast<uint32_t>(packet.size()));
  }
  state.counters["allocs/packet"] =
      benchmark::Counter(static_cast<double>(benchalloc::Count() - tally.all), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeartBeatAnswered);

// A sample passed on by a member: smoothed, neither answered nor sent.
void BM_HeartBeatSmoothed(benchmark::State& state) {
  BenchLobby bench(1);
  const CSteamID sender = CSteamID::ForUser(2);
  const std::vector<uint8_t> packet = hgtools::WriteHeartBeatPacket(kBenchLobby.ConvertToUint64(), 4000, 0, 80);
  const benchalloc::Tally tally;
  for (auto _ : state) {
    SteamNetP2PCommon::Instance().OnRecv(&sender, packet.data(), static_cast<uint32_t>(packet.size()));
  }
  state.counters["allocs/packet"] =
      benchmark::Counter(static_cast<double>(benchalloc::Count() - tally.all), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeartBeatSmoothed);

// One frame of a running lobby: the member poll with its periodic heartbeats (one frame in 18 sends).
void BM_LobbyFrame(benchmark::State& state) {
  BenchLobby bench(static_cast<int>(state.range(0)));
  const benchalloc::Tally tally;
  for (auto _ : state) {
    g_benchClock.Advance(16);
    bench.lobby.Poll();
    // Every member is heard from, so none falls silent while the benchmark runs.
    for (int i = 0; i < bench.lobby.MemberObjectCount(); ++i) {
      SteamNetPlayer* member = bench.lobby.MemberObjectAt(i);
      if (member != nullptr) member->OnRecvHeartBeat(0, 4000, 80, nullptr, 0);
    }
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(benchalloc::Count() - tally.all), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LobbyFrame)->Arg(1)->Arg(3);

}  // namespace
