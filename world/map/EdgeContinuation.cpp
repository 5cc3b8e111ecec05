// The continuation tables of the ground and object sheets: which tile lies one step beyond each border tile.
#include "world/map/EdgeContinuation.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace edge {
namespace {

using Table = std::array<int32_t, 256>;

struct Step {
  int from;
  int32_t to;
};

// A table whose every tile turns into tile 0 one step out, except the fill
// tiles, which repeat, and the listed steps.
template <size_t N>
constexpr Table MakeTable(const std::array<int, N>& fills, std::initializer_list<Step> steps) {
  Table table{};
  for (int fill : fills) table[size_t(fill)] = kRepeat;
  for (const Step& step : steps) table[size_t(step.from)] = step.to;
  return table;
}

// Terrain fills that repeat in every direction. Tile 0, the empty tile, is one of them.
constexpr std::array<int, 4> kFillsA = {0, 3, 19, 35};
constexpr std::array<int, 5> kFillsB = {0, 108, 156, 157, 234};

// Multi-cell pictures of the 16-wide sheets continue cell by cell (right +1,
// left -1, up -16, down +16); terrain edges lead into their fill tile.
constexpr Table kTables[2][4] = {
    {
        // right
        MakeTable(kFillsA, {{2, 3}, {16, 35}, {157, 158}, {158, 159}, {159, 0}}),
        // left
        MakeTable(kFillsA, {{4, 3}, {17, 35}, {158, 157}, {157, 0}}),
        // up
        MakeTable(kFillsA, {{32, 16}, {16, 19}, {173, 157}, {157, 0}}),
        // down
        MakeTable(kFillsA, {{16, 32}, {32, 19}, {157, 173}, {173, 189}, {189, 0}}),
    },
    {
        MakeTable(kFillsB, {{94, 234}, {100, 157}}),
        MakeTable(kFillsB, {}),
        MakeTable(kFillsB, {}),
        MakeTable(kFillsB, {{92, 108}, {140, 156}}),
    },
};

// Every chain of the tables ends in a repeat within a few steps (the tests
// walk them all); the cap only keeps a huge distance from spinning.
constexpr int64_t kLongestChain = 256;

}  // namespace

int32_t Next(Set set, Direction direction, int tile) { return kTables[set][direction][size_t(tile & 0xFF)]; }

int Continue(Set set, Direction direction, int start, int64_t distance) {
  const Table& table = kTables[set][direction];
  int32_t tile = table[size_t(start & 0xFF)];
  if (tile == kRepeat) return start;
  const int64_t steps = distance - 1 < kLongestChain ? distance - 1 : kLongestChain;
  for (int64_t i = 0; i < steps; ++i) {
    const int32_t next = table[size_t(tile)];
    if (next == kRepeat) break;
    tile = next;
  }
  return tile;
}

}  // namespace edge
