// Servicing hubs and clients round after round until their traffic settles.
#include "compat/steam/HubPump.h"

#include <chrono>
#include <thread>

#include "compat/steam/Hub.h"
#include "compat/steam/HubClient.h"

namespace compat::steam {

bool PumpUntilIdle(std::span<Hub* const> hubs, std::span<HubClient* const> clients, int quietRounds, int maxRounds) {
  int quiet = 0;
  for (int round = 0; round < maxRounds; ++round) {
    bool moved = false;
    for (Hub* hub : hubs) {
      moved = (hub != nullptr && hub->Service(0)) || moved;
    }
    for (HubClient* client : clients) {
      moved = (client != nullptr && client->Service(0)) || moved;
    }
    if (moved) {
      quiet = 0;
      continue;
    }
    if (++quiet >= quietRounds) {
      return true;
    }
    // Loopback datagrams land at once; the pause only lets acknowledgements turn round.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

}  // namespace compat::steam
