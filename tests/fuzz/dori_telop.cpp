// Fuzzes caption tables: a table payload through the caption roll's start (cut-scene and overlay), its scroll, its draw and its end.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "modes/dori/telop/CTelop.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/TelopWriter.h"

namespace {

constexpr int kFrames = 4;

// "roll" mixes plain, empty and percent-sign lines with a picture whose sizes and scales are
// negative or huge. "pictures" holds twelve differently named images to press on the slot limit,
// and "empty" has no rows.
fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  hgtools::TelopWriter roll;
  roll.Line("The end of the road.");
  roll.Line("");
  roll.Picture("logo.png", 0, 0, 64, 32, 2.0f, 2.0f);
  roll.Picture("odd.png", -5, 7, -64, 100000, -1.0f, 1e30f);
  roll.Line("%s%n\x81\x84");
  seeds.emplace_back("roll", roll.Bytes());
  hgtools::TelopWriter many;
  for (int i = 0; i < 12; ++i) many.Picture("p" + std::to_string(i) + ".png", 0, 0, 8, 8);
  seeds.emplace_back("pictures", many.Bytes());
  seeds.emplace_back("empty", hgtools::TelopWriter().Bytes());
  return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  // Both managers live for the whole process, so whatever one roll leaves in them would reach the
  // next input. The checks at the end of each run rely on this.
  Global* global = Global::GetInstance();
  global->seqManager = new CSeqManagerMeta();
  global->drawMgr = new CDrawMgr();
  return 0;
}

// The input is the caption table's payload; its size picks the roll's kind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlobalCscv().Assign(hgtools::ContainerWriter().Add("fuzzcap", "", std::span(data, size)).Bytes());
  CSeqManagerMeta& layers = *Global::GetInstance()->seqManager;
  // Taken before Init, so that the roll's end can be held to restoring exactly these bits.
  const uint32_t bits = layers.Layer(2).enableBits;
  auto telop = std::make_unique<CTelop>();
  // An odd size passes -1 and 0, an even one 5 and 1. One byte more or less thus sends nearly the
  // same table down the other path.
  telop->Init(3, (size & 1) != 0 ? "fuzzcap.dat\n-1\n0" : "fuzzcap.dat\n5\n1");
  // The number of picture rows is up to the input, but the loaded count may not pass the slots.
  if (telop->PicturesLoaded() > CTelop::kPictureSlots) __builtin_trap();
  for (int frame = 0; frame < kFrames; ++frame) {
    telop->Update();
    telop->Draw();
  }
  telop->Exit();
  // Destroyed before the checks, so that anything released by the destructor rather than by Exit
  // counts as well.
  telop.reset();
  if (layers.Layer(2).enableBits != bits) __builtin_trap();
  if (Global::GetInstance()->drawMgr->LiveDrawTexCount() != 0) __builtin_trap();
  Global::GetInstance()->drawMgr->Flush();
  return 0;
}
