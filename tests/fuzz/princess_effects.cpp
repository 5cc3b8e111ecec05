// Fuzzes the princess effect pool over unit rows of any content: effects spawned from them, pictures and fades of any size and colour, power-ups and meteors, stepped and drawn frame after frame.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/PrincessFuzzOps.h"
#include "tests/fuzz/PrincessFuzzRows.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/sprites/PrincessRootSeat.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/effect/EffectPool.h"
#include "world/unit/CUnitTblReader.h"

namespace {

// Input: a row count (one byte, at most 8 rows are used), that many raw
// 640-byte unit rows, then operations: a code byte and its argument bytes.
constexpr size_t kMaxRows = 8;
// Room for twelve 32-bit words. A picture reads the most, eleven: a point in words 0-1, a
// rectangle in 2-5, a number in 6 and a second rectangle in 7-10, which is 44 of the 48 bytes.
constexpr size_t kArgumentBytes = 48;

CPrincessZemra* g_root = nullptr;
princesstest::FakeMapView* g_map = nullptr;

// The values are the code bytes stored in inputs, so reordering them changes what a saved input
// does. kOps stays last, as it doubles as the operation count given to NextFuzzOp.
enum Op : uint8_t { kSpawnUnit, kPicture, kFading, kPowerUp, kMeteor, kUpdate, kDraw, kFade, kFacing, kOps };

using Arguments = fuzzseeds::FuzzArguments<kArgumentBytes>;
// Arguments travel as whole words, so a float goes in as its bit pattern and comes back through
// Float, Point or Rect.
uint32_t Bits(float f) { return fuzzseeds::FloatBits(f); }

// One operation with its arguments as words.
void AddOp(std::vector<uint8_t>& ops, Op op, std::initializer_list<uint32_t> words) {
  fuzzseeds::AddFuzzOp<kArgumentBytes>(ops, op, words);
}

fuzzseeds::Seeds MakeSeeds() {
  // The operations below ask for ids 40, 50 and 263 by number, so these rows and those calls
  // change together.
  const std::vector<hgtools::UnitSpec> units = {
      {.id = 263, .name = "mark", .category = 1, .animMode = kAnimLoop2, .frameCount = 2},
      {.id = 264, .name = "rock", .texture = 3, .animMode = kAnimLoop2},
      {.id = 267, .name = "smoke", .texture = 1, .animMode = kAnimOnce4, .frameCount = 1},
      {.id = 40, .name = "timer", .category = 7, .animMode = kAnimWalk8, .frameCount = 3},
      {.id = 50, .name = "power", .kind = 2, .stats = {6, 0, 0.0f, 0, 0, 0}, .animMode = kAnimSpinWalk4},
  };
  std::vector<uint8_t> ops;
  AddOp(ops, kSpawnUnit, {40, Bits(100.0f), Bits(50.0f)});
  AddOp(ops, kPicture, {Bits(10.0f), Bits(10.0f), 0, 0, Bits(256.0f), Bits(64.0f), 7, 0, 0, Bits(256.0f)});
  AddOp(ops, kFading, {Bits(5.0f), Bits(5.0f), 0x80FFFFFFu, 3, Bits(1.5f)});
  AddOp(ops, kPowerUp, {50, 0, 0});
  AddOp(ops, kMeteor, {Bits(240.0f), Bits(135.0f)});
  AddOp(ops, kFade, {1, 0x00000000u, 4});
  AddOp(ops, kFacing, {0, Bits(1.0f), Bits(-1.0f), 15});
  for (int i = 0; i < 8; ++i) {
    AddOp(ops, kUpdate, {});
    AddOp(ops, kDraw, {});
  }
  std::vector<uint8_t> flood;
  for (int i = 0; i < 300; ++i) AddOp(flood, kSpawnUnit, {263});
  AddOp(flood, kUpdate, {});
  using fuzzseeds::PrincessRowsInput;
  // The last seed replays the first one's operations with no rows, so its spawns ask for ids that
  // the table lacks.
  return {{"effects", PrincessRowsInput(units, ops)},
          {"flood", PrincessRowsInput(units, flood)},
          {"no_units", PrincessRowsInput({}, ops)}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  const fuzzseeds::PrincessFuzzWorld world = fuzzseeds::SeatPrincessFuzzWorld();
  g_root = world.root;
  g_map = world.map;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> rest;
  if (!fuzzseeds::LoadPrincessFuzzRows(*g_root, data, size, kMaxRows, &rest)) return 0;
  // The effect pool outlives a single input; clearing it keeps one run's effects out of the next,
  // so a failure can be repeated from its own input.
  EffectClearAll();

  CDrawMgr* manager = Global::GetInstance()->drawMgr;
  fuzzseeds::FuzzDrawPackets draw;
  DrawPacket& packet = draw.packet;
  DrawPacket& shadow = draw.shadow;
  {
    CPrincessEffectSet set;
    // Constructing the set must enter it in the root's registry. The inner block ends its life
    // before the matching check for null below.
    if (g_root->registry.effects != &set) __builtin_trap();
    uint8_t code = 0;
    Arguments a;
    while (fuzzseeds::NextFuzzOp(&rest, kOps, &code, &a)) {
      switch (static_cast<Op>(code)) {
        case kSpawnUnit: set.SpawnById(a.Int(0), a.Point(1)); break;
        case kPicture: set.SpawnPicture(a.Point(0), a.Rect(2), a.Int(6), a.Rect(7)); break;
        case kFading: set.SpawnFading(a.Point(0), a.words[2], a.Int(3), a.Float(4)); break;
        case kPowerUp: set.SpawnPowerUp(a.Int(0), a.Point(1)); break;
        case kMeteor:
          // Set before the spawn, so the direction is in place when SpawnMeteor runs.
          g_map->scrollDirection = a.Int(2);
          set.SpawnMeteor(a.Point(0));
          break;
        case kUpdate: set.Update(); break;
        case kDraw:
          set.Draw(manager, &packet, (a.words[0] & 1u) != 0 ? &shadow : nullptr);
          manager->Flush();
          break;
        // The mask turns any word into an index from 0 to 255: 0x105 picks record 5.
        case kFade: StartPictureFade(set.Record(a.Int(0) & 0xFF), a.words[1], a.Int(2)); break;
        case kFacing:
          if (PrincessEffect* e = set.Record(a.Int(0) & 0xFF)) {
            // Written straight into the record, so the animation step meets kinds and intervals of
            // any value, zero and negative included.
            e->facing = a.Point(1);
            e->animKind = a.Int(3);
            e->animInterval = a.Int(4);
            StepPrincessAnime(e);
          }
          break;
        default: break;
      }
      // Checked after each operation, so a trap points at the one that broke the count. A record
      // lost from both sides leaves the sum one short; one counted twice makes it one over.
      if (set.ActiveCount() + set.FreeCount() != CPrincessEffectSet::kRecords) __builtin_trap();
    }
  }
  if (g_root->registry.effects != nullptr) __builtin_trap();
  // Dropped only once the set that spawned from its rows is gone; the next input loads its own
  // table.
  g_root->unitTable.reset();
  return 0;
}
