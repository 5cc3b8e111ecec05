// Fuzzes the knight battle's start: a stage map's object layer and trigger layer, taken from the input, placed and fired by the battle's set-up and run a few frames.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/root/CKnightZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/support/ClassicBattleRig.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UIDesignWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitNameTables.h"

namespace {

// Input: the map's width and height (each taken modulo 32, plus 1), then its
// object layer (3) and its trigger layer (0), row by row; missing tiles are
// empty objects and no triggers.
constexpr int kFrames = 6;
// A size byte b gives b % 32 + 1, so a side runs from 1 to 32: 31 gives 32, and 32 wraps round to
// 1.
constexpr int kMaxSide = 32;
constexpr const char* kMapName = "fuzz.map";
constexpr uint8_t kNoObject = 255;

// Takes the real sides, from 1 to 32, and stores them less one because the target adds the one
// back: width 4 is stored as 3, and 3 % 32 + 1 is 4.
std::vector<uint8_t> Input(uint8_t width, uint8_t height, const std::vector<uint8_t>& objects,
                           const std::vector<uint8_t>& triggers) {
  std::vector<uint8_t> out{static_cast<uint8_t>(width - 1), static_cast<uint8_t>(height - 1)};
  out.insert(out.end(), objects.begin(), objects.end());
  out.insert(out.end(), triggers.begin(), triggers.end());
  return out;
}

fuzzseeds::Seeds MakeSeeds() {
  // Cells are numbered y * 4 + x, so index 5 is column 1 of row 1, and index 11 is the last cell,
  // column 3 of row 2.
  std::vector<uint8_t> stage(4 * 3, kNoObject);
  stage[0] = 0;   // the knight
  stage[2] = 1;   // the sage
  stage[5] = 10;  // a beast
  stage[7] = 0;   // a second knight, not placed
  std::vector<uint8_t> triggers(4 * 3, 0);
  triggers[4] = 3;
  triggers[11] = 200;
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("stage", Input(4, 3, stage, triggers));
  // This input ends after its four objects, so no trigger byte is read. Object 99 has no row in
  // the unit table below.
  seeds.emplace_back("no-sage", Input(2, 2, {0, 10, 99, kNoObject}, {}));
  // Both layers are full at the largest size: 2 + 1024 + 1024 = 2050 bytes.
  seeds.emplace_back("full", Input(32, 32, std::vector<uint8_t>(32 * 32, 10), std::vector<uint8_t>(32 * 32, 7)));
  return seeds;
}

CKnightZemra* g_root = nullptr;
// The root keeps a pointer to this row as its current stage, so the row has to outlive the inputs.
KNIGHT_MAPSETTING g_row{};
hgtools::ScratchGameFolder* g_folder = nullptr;

int KnightFuzzActorsOf(CToviActionEngine& engine, int32_t id) {
  int n = 0;
  for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
    const ActionActor& actor = engine.Actor(i);
    // The condition is evaluated as a whole before it is added, so a slot counts 1 or 0. The null
    // test has to come before the unit's id is read.
    n += actor.active != 0 && actor.unit != nullptr && actor.unit->id == id ? 1 : 0;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  // Both are static because g_folder and the draw manager go on pointing at them after this
  // function returns.
  static hgtools::ScratchGameFolder folder;
  static CWin32Graphics graphics;
  g_folder = &folder;
  hgtools::UnitTableWriter units;
  // The ids are the values the object layer uses: byte 0 places the knight, 1 the sage and 10 a
  // beast.
  units.Add({.id = 0, .name = "knight", .kind = 1, .maxHp = 100})
      .Add({.id = 1, .name = "sage", .kind = 2, .maxHp = 50})
      .Add({.id = 10, .name = "beast", .kind = 3, .maxHp = 10})
      .Add({.id = 11, .name = "bullwood", .kind = 9, .maxHp = 0})
      .Add({.id = 12, .name = "bell", .kind = 17, .maxHp = 5, .cellSize = 65});
  // The container has to be filled before the loads below. Its entries are stored without an
  // extension, while Load asks for "KnightUnitTbl.dat".
  GlobalCscv().Assign(hgtools::ContainerWriter()
                          .Add("KnightUnitTbl", "", units.Bytes())
                          .Add("LIST_UI_DESIGN", "",
                               hgtools::UIDesignListWriter().Add(hgtools::kSampleKnightBattleDesignFile).Bytes())
                          .Add("UI_KnightBattle", "", hgtools::SampleKnightBattleDesigns())
                          .Bytes());

  Global* global = Global::GetInstance();
  global->eventFlags = new FlagSet();
  global->drawMgr = new CDrawMgr(&graphics);
  global->LoadUIDesignList();
  global->seqManager = new CSeqManagerMeta();
  g_root = hgtest::SeatClassicRoot<CKnightZemra>(CKnightBattle::kSceneId);
  g_root->unitTable = std::make_unique<CUnitTblReader>();
  g_root->unitTable->SetNameTables(KnightUnitNames());
  g_root->unitTable->Load("KnightUnitTbl.dat");
  // The row holds the bare file name; the target writes the map under the same name in
  // res/mapdata/kisiMap/, and the two have to agree.
  std::snprintf(g_row.mapFile, sizeof g_row.mapFile, "%s", kMapName);
  g_root->currentStage = &g_row;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int width = data[0] % kMaxSide + 1;
  const int height = data[1] % kMaxSide + 1;
  hgtools::TileMapWriter map(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
  // Filling first makes the cells a short input doesn't reach empty; a 0 left there would mean a
  // knight.
  map.Fill(CMapChip::kPlacement, kNoObject);
  size_t at = 2;
  // The read position runs on from the object layer into the trigger layer, so this order is part
  // of the input format. Once the input is used up the remaining rows set nothing.
  for (const int layer : {CMapChip::kPlacement, CMapChip::kModeLayer0}) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width && at < size; ++x) map.Set(layer, x, y, data[at++]);
    }
  }
  // The map is written anew for each input and has to be in place before Init, which starts the
  // battle on the stage row naming it.
  g_folder->Write(std::string("res/mapdata/kisiMap/") + kMapName, map.Bytes());

  auto battle = std::make_unique<CKnightBattle>();
  battle->Init(0, "");
  for (int frame = 0; frame < kFrames; ++frame) battle->Update();
  // Whatever the layers held, one knight and one sage at most, and a stage
  // without both asked for the stage select.
  if (KnightFuzzActorsOf(*battle->engine, 0) > 1 || KnightFuzzActorsOf(*battle->engine, 1) > 1) __builtin_trap();
  if (!battle->HasCharacters() &&
      Global::GetInstance()->seqManager->Layer(2).requestedSceneId != CKnightBattle::kStageSelectScene) {
    __builtin_trap();
  }
  // The sequence manager outlives the battle. A request left standing would let the next input
  // pass the check above without having asked for the stage select itself.
  Global::GetInstance()->seqManager->Layer(2).requestedSceneId = 0;
  battle->Exit();
  return 0;
}
