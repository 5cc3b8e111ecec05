// Time-ordered UUIDs over this installation's node id.
#include "compat/win32/Uuid.h"

#include <array>
#include <chrono>
#include <fstream>
#include <random>
#include <system_error>

#include "compat/Log.h"
#include "compat/steam/SteamOptions.h"

namespace compat::win32 {
namespace {

constexpr const char* kNodeFileName = "node-id";
constexpr size_t kNodeIdSize = 16;
// 100-nanosecond intervals from the start of the Gregorian calendar to 1970.
constexpr uint64_t kGregorianOffset = 0x01B21DD213814000ull;

struct NodeState {
  std::filesystem::path folder;  // empty: the user's data folder
  bool known = false;
  int32_t status = RPC_S_OK;
  std::array<uint8_t, 6> node{};
  uint16_t clockSequence = 0;
  uint64_t lastTime = 0;
};

NodeState& State() {
  static NodeState state;
  return state;
}

std::filesystem::path NodeFolder() {
  const NodeState& state = State();
  if (!state.folder.empty()) return state.folder;
  return std::filesystem::path(compat::steam::DefaultStorageRoot());
}

bool ReadId(const std::filesystem::path& file, std::array<uint8_t, kNodeIdSize>& id) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  in.read(reinterpret_cast<char*>(id.data()), static_cast<std::streamsize>(id.size()));
  return in.gcount() == static_cast<std::streamsize>(id.size()) && in.peek() == std::ifstream::traits_type::eof();
}

bool WriteId(const std::filesystem::path& folder, const std::array<uint8_t, kNodeIdSize>& id) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path temporary = folder / (std::string(kNodeFileName) + ".tmp");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(id.data()), static_cast<std::streamsize>(id.size()));
    if (!out.flush()) return false;
  }
  std::filesystem::rename(temporary, folder / kNodeFileName, error);
  return !error;
}

// The installation's id: read from its file, or made at random and kept there.
// Without a folder to keep it in, the id lasts for this process only.
void LoadNode(NodeState& state) {
  std::array<uint8_t, kNodeIdSize> id{};
  const std::filesystem::path folder = NodeFolder();
  state.status = RPC_S_OK;
  if (folder.empty() || !ReadId(folder / kNodeFileName, id)) {
    std::random_device random;
    for (uint8_t& byte : id) byte = static_cast<uint8_t>(random());
    if (folder.empty() || !WriteId(folder, id)) {
      LogLine("the node id cannot be kept in \"%s\"; this run uses one of its own", folder.c_str());
      state.status = RPC_S_UUID_LOCAL_ONLY;
    }
  }
  for (size_t i = 0; i < state.node.size(); ++i) state.node[i] = id[i];
  // A node id that is no network address carries the multicast bit.
  state.node[0] |= 0x01;
  state.clockSequence = static_cast<uint16_t>((id[6] << 8 | id[7]) & 0x3FFF);
  state.known = true;
}

}  // namespace

int32_t UuidCreateSequential(UUID* uuid) {
  NodeState& state = State();
  if (!state.known) LoadNode(state);
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  uint64_t time = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100) +
                  kGregorianOffset;
  // Strictly increasing within the process, even when the clock stands still or steps back.
  if (time <= state.lastTime) time = state.lastTime + 1;
  state.lastTime = time;
  if (uuid == nullptr) return state.status;
  uuid->Data1 = static_cast<uint32_t>(time);
  uuid->Data2 = static_cast<uint16_t>(time >> 32);
  uuid->Data3 = static_cast<uint16_t>(((time >> 48) & 0x0FFF) | 0x1000);  // version 1
  uuid->Data4[0] = static_cast<uint8_t>((state.clockSequence >> 8) | 0x80);  // the standard variant
  uuid->Data4[1] = static_cast<uint8_t>(state.clockSequence);
  for (size_t i = 0; i < state.node.size(); ++i) uuid->Data4[2 + i] = state.node[i];
  return state.status;
}

void SetNodeIdFolder(const std::filesystem::path& folder) {
  NodeState& state = State();
  state.folder = folder;
  state.known = false;
}

}  // namespace compat::win32
