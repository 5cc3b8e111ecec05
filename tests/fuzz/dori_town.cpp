// Fuzzes town tables: a table payload through the town's start, every entry of every object, a few frames and the draw.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/town/CDoriTown.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/fuzz/DoriFuzzRoot.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/TownTableWriter.h"
#include "world/chars/CCharDori.h"

namespace {

// Frames the hero may take to walk in and be announced, then frames of the town itself.
constexpr int kWalkInFrames = 100;
constexpr int kFrames = 3;

// One ordinary object and two with awkward values: a number too long for 32 bits, percent signs
// and a line break in a text, far negative positions, flag numbers of 100000 and -5, and an entry
// kind of 99.
std::vector<uint8_t> SampleTown() {
  hgtools::TownTableWriter town;
  town.Setting("timestop=1\nx=2\n", 9);
  tagCscvTownTable& altar = town.Object(1, 0, 120, 64);
  hgtools::TownTableWriter::SetEntry(altar, 0, 4, "Goddess", "Pray");
  hgtools::TownTableWriter::SetEntry(altar, 1, 1, "Herb");
  tagCscvTownTable& inn = town.Object(3, 130, 300);
  hgtools::TownTableWriter::SetEntry(inn, 0, 3, "Inn", "99999999999");
  hgtools::TownTableWriter::SetEntry(inn, 1, 2, "Talk", "%s%n%d\nline", 5);
  tagCscvTownTable& odd = town.Object(4, -3, -2000000000, -7);
  odd.requiredFlag = 100000;
  odd.excludingFlag = -5;
  hgtools::TownTableWriter::SetEntry(odd, 0, 7, "Save");
  hgtools::TownTableWriter::SetEntry(odd, 1, 99, "Other");
  return town.Bytes();
}

fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("town", SampleTown());
  hgtools::TownTableWriter empty;
  seeds.emplace_back("empty", empty.Bytes());
  return seeds;
}

CDoriZemra* g_root = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_root = fuzzroot::MakeRoot(CDoriTown::kSceneId);
  return 0;
}

// The input is the town table's payload, loaded into the first town slot.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCscvTable& table = *g_root->TownTable(0);
  // The slot belongs to the long-lived root, so the last input's table is dropped before the new
  // payload goes in.
  table.Release();
  fuzzseeds::HoldPayload(table, data, size);
  // The outcome is not checked: the town is started even when the table is refused, so Init also
  // has to cope with a slot that failed to load.
  table.LoadChecked("fuzz", tagCscvTownTable::kRecordSize, tagCscvTownTable::kStructTag);
  // Assigned whole rather than switched on, which also wipes any flag an earlier run left set.
  g_root->questFlags = CDoriZemra::kQuestTimerOn | CDoriZemra::kPauseAllowed;
  if (CCharDori* hero = g_root->State().ownHero) {
    // The size stands in for extra input. Gold runs from 0 to 199, and as 200 is even, it is odd
    // exactly when the next call gets true: 351 bytes give 151 gold and true.
    hero->SetGold(size % 200);
    hero->SetTrump((size & 1) != 0);
  }

  auto town = std::make_unique<CDoriTown>();
  town->Init(-1, "");
  // Checked before the count is used as the bound of the loop over objects.
  if (town->ObjectCount() < 0 || town->ObjectCount() > CDoriTown::kMaxObjects) __builtin_trap();
  for (int i = 0; i < town->ObjectCount(); ++i) {
    for (int entry = 0; entry < CDoriTown::kEntries; ++entry) town->UseEntry(i, entry);
    // The views are read only after both kinds of use are done for the object, so texts rewritten
    // by using an entry are checked as well.
    for (int entry = 0; entry < CDoriTown::kEntries; ++entry) {
      const CDoriTown::TownEntryView& view = town->View(entry);
      // strnlen gives the full field size only when no terminator was found, so equality means an
      // unended text.
      if (strnlen(view.label, sizeof view.label) == sizeof view.label) __builtin_trap();
      if (strnlen(view.priceText, sizeof view.priceText) == sizeof view.priceText) __builtin_trap();
    }
  }
  // Ends as soon as the main state is reached. If it is not reached within 100 updates, the run
  // goes on all the same and the last frames play in whatever state the town is in.
  for (int frame = 0; frame < kWalkInFrames && town->TownState() < CDoriTown::kMain; ++frame) town->Update();
  for (int frame = 0; frame < kFrames; ++frame) {
    town->Update();
    town->Draw();
  }
  town->Exit();
  return 0;
}
