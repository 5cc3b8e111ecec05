// Shared by the princess fuzz targets: the running game they start in, operations of a code byte and fixed-size arguments read as words, the seeds' writer of them, and the draw packets the drawing steps use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/sprites/PrincessRootSeat.h"

namespace fuzzseeds {

// The game a drawing princess target runs in: a root on layer 1, a draw
// manager and a map view of the princess screen; all live to the process's end.
struct PrincessFuzzWorld {
  CPrincessZemra* root = nullptr;
  princesstest::FakeMapView* map = nullptr;
};
inline PrincessFuzzWorld SeatPrincessFuzzWorld() {
  PrincessFuzzWorld world;
  world.root = princesstest::SeatPrincessRoot();
  Global::GetInstance()->drawMgr = new CDrawMgr();
  world.map = new princesstest::FakeMapView();
  return world;
}

// The arguments of one operation, N bytes read as 32-bit words; missing bytes read 0.
template <size_t N>
struct FuzzArguments {
  static_assert(N % 4 == 0);
  uint32_t words[N / 4] = {};
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(words); }
  uint8_t Byte(size_t i) const { return reinterpret_cast<const uint8_t*>(words)[i]; }
  int32_t Int(int i) const { return static_cast<int32_t>(words[i]); }
  float Float(int i) const {
    float f = 0.0f;
    std::memcpy(&f, &words[i], sizeof f);
    return f;
  }
  Vec2 Point(int i) const { return {Float(i), Float(i + 1)}; }
  TexRect Rect(int i) const { return {Float(i), Float(i + 1), Float(i + 2), Float(i + 3)}; }
};

// The next operation off the input: its code (the first byte modulo codes)
// and its arguments; false at the input's end.
template <size_t N>
bool NextFuzzOp(std::span<const uint8_t>* rest, uint8_t codes, uint8_t* code, FuzzArguments<N>* args) {
  if (rest->empty()) return false;
  *code = static_cast<uint8_t>((*rest)[0] % codes);
  *args = FuzzArguments<N>{};
  const size_t taken = std::min(N, rest->size() - 1);
  std::memcpy(args->words, rest->data() + 1, taken);
  *rest = rest->subspan(1 + taken);
  return true;
}

// A seed's operation: the code, then the words, the rest of N bytes zero.
template <size_t N>
void AddFuzzOp(std::vector<uint8_t>& ops, uint8_t code, std::initializer_list<uint32_t> words) {
  ops.push_back(code);
  uint8_t args[N] = {};
  size_t at = 0;
  for (uint32_t w : words) {
    if (at + 4 > N) break;
    std::memcpy(args + at, &w, 4);
    at += 4;
  }
  ops.insert(ops.end(), args, args + N);
}

inline uint32_t FloatBits(float f) {
  uint32_t w = 0;
  std::memcpy(&w, &f, 4);
  return w;
}

// A world-sprite packet and its shadow twin, as the battle's draw pass sets them up.
struct FuzzDrawPackets {
  FuzzDrawPackets() {
    DrawPacket::Setup(&packet, DrawPacket::kWorldSprite, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, ~0u, ~0u,
                      ~0u, ~0u);
    DrawPacket::Copy(&shadow, &packet);
  }
  DrawPacket packet{};
  DrawPacket shadow{};
};

}  // namespace fuzzseeds
