// Fuzzes animation tables: selecting every named animation on a pool's slots and stepping and drawing them.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics/CWin32Graphics.h"
#include "runtime/anim/CAnimePool.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/AnimationTableWriter.h"

namespace {

constexpr int kSlots = 4;
constexpr int kSteps = 96;
constexpr int kNamedRows = 64;

fuzzseeds::Seeds MakeSeeds() {
  using hgtools::AnimationFrame;
  using hgtools::AnimationTableWriter;
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("kinds", AnimationTableWriter()
                                  .Add("Loop", {{.u = 0, .w = 16, .h = 16, .hold = 2, .type = AnimationTableWriter::kNext},
                                                {.u = 16, .w = 16, .h = 16, .hold = 2, .type = 2, .event = 1}})
                                  .Add("Slide", {{.u = 1, .v = 1, .w = 1, .hold = 5, .type = 3}})
                                  .Add("End", {{.u = 96, .v = 128, .w = 16, .h = 16, .hold = 0, .type = 1}})
                                  .Add("Stop", {{.hold = 1, .type = 0}})
                                  .Add("Runs", {{.hold = 1, .type = AnimationTableWriter::kNext}})
                                  .Bytes());
  seeds.emplace_back("empty", AnimationTableWriter().Bytes());
  return seeds;
}

// The drawables live as long as the program: the pool's slots only borrow them.
struct Drawables {
  CDrawMgr manager;
  CDrawTex* drawable[kSlots] = {};
  Drawables() {
    for (CDrawTex*& d : drawable) d = manager.CreateDrawTex(0, 0x7A000000u);
  }
};

Drawables& Shared() {
  static Drawables* drawables = new Drawables();
  return *drawables;
}

void CountEvent(CAnimeSlot*, int event, uintptr_t sum) { *reinterpret_cast<uint32_t*>(sum) += uint32_t(event); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  Shared();
  return 0;
}

// The input is a "tagAnimationTable" table payload, held in a table's own list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCscvTable table;
  fuzzseeds::HoldPayload(table, data, size);
  table.Load("Fuzz.dat");  // unchecked: the slots must refuse tables of other records themselves

  Drawables& shared = Shared();
  // Whole pictures, a mount sheet and another pack's cells.
  const int32_t textures[kSlots] = {3, kNoTexture, MakeSubTextureId(CAnimeSlot::kRideSheetSlot, 0),
                                    MakeSubTextureId(20, 0)};
  CAnimePool pool(kSlots);
  uint32_t sum = 0;
  for (int s = 0; s < kSlots; ++s) {
    CAnimeSlot* slot = nullptr;
    pool.AddAndGet(&table, shared.drawable[s], "fuzz", &slot);
    shared.drawable[s]->packet.textureId = textures[s];
    slot->highDefinition = s == 1;
    slot->scale = s + 1;
    slot->SetCallback(CountEvent, reinterpret_cast<uintptr_t>(&sum));
  }
  const uint32_t rows = table.GetNum() < kNamedRows ? table.GetNum() : kNamedRows;
  for (uint32_t i = 0; i < rows; ++i) {
    if (table.GetRecordSize() < sizeof(tagAnimationTable::name)) break;
    char name[sizeof(tagAnimationTable::name) + 1] = {};
    std::memcpy(name, table.GetData(i), sizeof(tagAnimationTable::name));
    CAnimeSlot* slot = pool.Slot(static_cast<int>(i % kSlots));
    if (slot->GetFlags() == 0) pool.Add(&table, shared.drawable[i % kSlots], "again");
    sum += slot->SetAnime(name, i % 2 == 0);
    const TexRect shown = slot->ApplyFrame();
    sum += shown.width > 0.0f ? 1u : 0u;  // any float from data, NaN included
    for (int step = 0; step < kSteps; ++step) pool.Update();
    shared.manager.Flush();
  }
  return sum == 0xFFFFFFFFu ? -1 : 0;
}
