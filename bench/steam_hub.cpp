// Packets through an embedded hub between two clients of one process: how many a second, and the round trip a packet adds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "compat/Log.h"
#include "compat/steam/Hub.h"
#include "compat/steam/HubClient.h"
#include "compat/steam/HubPump.h"

namespace {

using namespace compat::steam;

constexpr uint32_t kPackets = 10000;
constexpr size_t kPacketBytes = 24;
// Sent before the pump turns, so a burst stays inside the receiver's queue bound.
constexpr uint32_t kBurst = 256;

// A hub on a loopback port and two members of one lobby that accept each other.
class Pair {
 public:
  Pair() {
    compat::SetLogSink([](std::string_view) {});
    ok_ = hub_.Listen({"127.0.0.1", 0}) && a_.Connect({"127.0.0.1", hub_.Port()}, 2000, &hub_) &&
          b_.Connect({"127.0.0.1", hub_.Port()}, 2000, &hub_);
    if (!ok_) {
      return;
    }
    a_.CreateLobby(k_ELobbyTypePublic, 2);
    Pump();
    uint32_t lobby = 0;
    for (const auto& event : a_.TakeEvents()) {
      if (event.kind == HubEvent::Kind::LobbyCreated) lobby = event.lobby;
    }
    b_.JoinLobby(lobby);
    Pump();
    a_.AcceptSession(2);
    b_.AcceptSession(1);
    ok_ = b_.IsMember(lobby);
  }
  ~Pair() { compat::SetLogSink({}); }

  bool Ok() const { return ok_; }
  void Pump() {
    Hub* hubs[] = {&hub_};
    HubClient* clients[] = {&a_, &b_};
    PumpUntilIdle(hubs, clients);
  }
  // One turn of every party, without waiting.
  void Turn() {
    a_.Service(0);
    hub_.Service(0);
    b_.Service(0);
  }
  // Packets read on B's channel 0.
  uint32_t Drain(int channel = 0) {
    uint32_t read = 0;
    HubPacket packet;
    while (b_.ReadPacket(channel, packet)) {
      ++read;
    }
    return read;
  }

  Hub hub_;
  HubClient a_{1, "A"};
  HubClient b_{2, "B"};

 private:
  bool ok_ = false;
};

// kPackets of kPacketBytes from A to B, reliable (0) or unreliable (1).
void BM_HubRelay(benchmark::State& state) {
  Pair pair;
  if (!pair.Ok()) {
    state.SkipWithError("no hub");
    return;
  }
  const EP2PSend type = state.range(0) == 0 ? k_EP2PSendReliable : k_EP2PSendUnreliable;
  const std::vector<unsigned char> payload(kPacketBytes, 0x5A);
  uint64_t arrived = 0;
  for (auto _ : state) {
    uint32_t read = 0;
    for (uint32_t sent = 0; sent < kPackets;) {
      for (uint32_t i = 0; i < kBurst && sent < kPackets; ++i, ++sent) {
        pair.a_.SendPacket(2, payload, type, 0);
      }
      pair.Turn();
      read += pair.Drain();
    }
    // The last ones: reliable until all came, unreliable until nothing more comes.
    for (int idle = 0; read < kPackets && idle < 2000;) {
      pair.Turn();
      const uint32_t more = pair.Drain();
      read += more;
      idle = more == 0 ? idle + 1 : 0;
    }
    arrived += read;
  }
  state.counters["packets_per_second"] =
      benchmark::Counter(static_cast<double>(kPackets) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["arrived_share"] =
      static_cast<double>(arrived) / (static_cast<double>(kPackets) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HubRelay)->Arg(0)->Arg(1)->ArgNames({"unreliable"})->Unit(benchmark::kMillisecond);

// One packet A to B and B's answer back, kPacketBytes each; the median of a thousand.
void BM_HubRoundTrip(benchmark::State& state) {
  Pair pair;
  if (!pair.Ok()) {
    state.SkipWithError("no hub");
    return;
  }
  const std::vector<unsigned char> payload(kPacketBytes, 0x33);
  std::vector<double> trips;
  for (auto _ : state) {
    trips.clear();
    for (int trip = 0; trip < 1000; ++trip) {
      const auto start = std::chrono::steady_clock::now();
      pair.a_.SendPacket(2, payload, k_EP2PSendReliable, 1);
      HubPacket packet;
      bool back = false;
      for (int turn = 0; turn < 100000 && !back; ++turn) {
        pair.Turn();
        if (pair.b_.ReadPacket(1, packet)) {
          pair.b_.SendPacket(1, packet.bytes, k_EP2PSendReliable, 1);
        }
        back = pair.a_.ReadPacket(1, packet);
      }
      trips.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::nth_element(trips.begin(), trips.begin() + static_cast<std::ptrdiff_t>(trips.size() / 2), trips.end());
  state.counters["median_round_trip_us"] = trips[trips.size() / 2];
}
BENCHMARK(BM_HubRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
