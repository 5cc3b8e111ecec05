// Driving hubs and clients of one process until the traffic between them has settled, for tests and tools.
#pragma once

#include <span>

namespace compat::steam {

class Hub;
class HubClient;

// Services every hub and client, round after round, until nothing moved for
// `quietRounds` rounds in a row, or `maxRounds` rounds have passed (about a
// millisecond each when quiet). False when it stopped at the bound.
bool PumpUntilIdle(std::span<Hub* const> hubs, std::span<HubClient* const> clients, int quietRounds = 5,
                   int maxRounds = 3000);

}  // namespace compat::steam
