// UuidCreateSequential: time-ordered UUIDs whose node part identifies this installation (a random id kept in the user's data folder, never a network address).
#pragma once

#include <cstdint>
#include <filesystem>

namespace compat::win32 {

struct UUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];  // clock sequence (2), node (6)
};
static_assert(sizeof(UUID) == 16);

constexpr int32_t RPC_S_OK = 0;
// The node is only good for this process (no data folder to keep it in).
constexpr int32_t RPC_S_UUID_LOCAL_ONLY = 1824;

// A version-1 UUID from the system clock and the installation's node id.
int32_t UuidCreateSequential(UUID* uuid);

// The file the node id is kept in: "<data folder>/node-id". The data folder is
// the user's data folder of the game unless set (tests); an empty path
// returns to the default. Forgets the node id read so far.
void SetNodeIdFolder(const std::filesystem::path& folder);

}  // namespace compat::win32
