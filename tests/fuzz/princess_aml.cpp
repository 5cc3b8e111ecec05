// Fuzzes the princess movement scripts: any text parsed, then stepped for a few enemies sharing it, frame after frame.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "modes/princess/units/CPrincessAML.h"
#include "tests/fuzz/FuzzSeeds.h"

namespace {

// Input: enemy count (low two bits, 1-4), frame count (one byte), each
// enemy's speed (one byte, in quarters), then the script text (any bytes;
// the parser reads at most its field's 128).
constexpr size_t kHeader = 6;

std::vector<uint8_t> Input(uint8_t enemies, uint8_t frames, std::string_view text) {
  std::vector<uint8_t> bytes{enemies, frames, 4, 8, 2, 12};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  return {
      {"square", Input(0, 200, "F40L9000F40L9000F40L9000F40L9000")},
      {"spin", Input(1, 60, "F40L90")},
      {"speeds", Input(2, 40, "Q2W1S5W1Z7.5C4500LRF3B2")},
      {"fractions", Input(3, 20, "F0.5R9000F1..5W-3 X+")},
      {"full", Input(1, 255, std::string(128, 'F') + "1")},
      {"huge", Input(0, 10, "F99999999999999999999999999999999999999999Q9999999999999999999999999999999999999999S")},
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  const int enemies = 1 + (data[0] & 3);
  const int frames = data[1];
  // A copy of exactly the text, so that a read past it is caught.
  std::vector<char> text(data + kHeader, data + size);
  CPrincessAML script(std::string_view(text.data(), text.size()));
  const auto count = static_cast<int32_t>(script.Ops().size());
  if (static_cast<size_t>(count) > CPrincessAML::kMaxText) __builtin_trap();

  PrincessAmlState states[4];
  for (int e = 0; e < enemies; ++e) states[e].speed = static_cast<float>(data[2 + e]) * 0.25f;
  for (int f = 0; f < frames; ++f) {
    for (int e = 0; e < enemies; ++e) {
      PrincessAmlState& s = states[e];
      Vec2 delta;
      script.Step(s, delta);
      if (s.cursor < PrincessAmlState::kNoCursor || s.cursor >= count) __builtin_trap();
      if (s.speed < 0.0f) __builtin_trap();
      if (script.FramesLeft() < 0) __builtin_trap();
    }
  }
  return 0;
}
