// Fuzzes the client's reader of what the hub sends: lobby news, lists, names, packets.
#include <cstdint>

#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/HubFuzz.h"
#include "tools/writers/HubMessageWriter.h"

namespace {

using hgtools::HubMessageWriter;

// Each seed is one whole message under a name. The ids agree between them: 7 is the welcomed
// account, and 8 joins it in the member list and sends the chat.
fuzzseeds::Seeds MakeSeeds() {
  return {
      {"welcome", HubMessageWriter::Welcome(7)},
      {"refused", HubMessageWriter::Refused("account 7 is connected already")},
      {"list", HubMessageWriter::LobbyList(2, {1, 3, 4})},
      {"info", HubMessageWriter::LobbyInfo(1, 7, 4, 2, 3, {7, 8})},
      {"data", HubMessageWriter::LobbyData(1, 0, "SteamNetMatching", "Default")},
      {"member", HubMessageWriter::MemberChanged(1, 8, 8, 4)},
      {"chat", HubMessageWriter::ChatMessage(1, 8, 3, {'h', 'i'})},
      {"persona", HubMessageWriter::Persona(8, "Ben")},
      {"packet", HubMessageWriter::Packet(7, 8, 1, 0, std::vector<uint8_t>(24, 1))},
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The side names the sender, not the reader: Hub here means the bytes are taken as coming from
  // the hub, so the client's reader is the one tested.
  return hubfuzz::ReadOne(data, size, compat::steam::HubSide::Hub);
}
