// Fuzzes the hub's reader of what clients send: every kind's lengths, counts and bounds.
#include <cstdint>

#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/HubFuzz.h"
#include "tools/writers/HubMessageWriter.h"

namespace {

using hgtools::HubMessageWriter;

// In the list seed, a filter whose flag is false carries its value as text and 0 as its number,
// while one whose flag is true leaves the text empty and uses the last number.
fuzzseeds::Seeds MakeSeeds() {
  return {
      {"hello", HubMessageWriter::Hello(7, "Aoi")},
      {"create", HubMessageWriter::CreateLobby(1, 2, 4)},
      {"list", HubMessageWriter::ListLobbies(2,
                                             {{false, 0, "SteamNetMatchingRevision", "0.71", 0},
                                              {false, 0, "SteamNetMatching", "Default", 0},
                                              {true, 0, "SteamNetJoinEnable", "", 1},
                                              {true, -1, "Players", "", 4}},
                                             -1)},
      {"join", HubMessageWriter::JoinLobby(3, 1)},
      {"data", HubMessageWriter::SetLobbyData(1, "Players", "2")},
      {"chat", HubMessageWriter::Chat(1, {'h', 'i'})},
      {"packet", HubMessageWriter::Packet(2, 1, 3, 2, std::vector<uint8_t>(1441, 0x5A))},
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Client is the sending side, so the bytes go through the hub's reader. The hub client's target
  // passes Hub for the opposite direction.
  return hubfuzz::ReadOne(data, size, compat::steam::HubSide::Client);
}
