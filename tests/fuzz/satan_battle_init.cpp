// Fuzzes the evil-lord battle's start: the progress record from the save block and the stage row from the stage table, taken from the input, the battle set up on a small map and run a few frames.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/save/SatanSaveRecord.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/support/ClassicBattleRig.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/sample/SampleSatan.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitNameTables.h"

namespace {

// Input: a SatanSaveRecord, then a stage row; what is missing stays zero.
constexpr int kFrames = 6;
// The seed rows and the map written at start-up share this name, so a seed's battle finds a real
// map.
constexpr const char* kMapName = "fuzz.map";

// Lays the record and the row back to back, the layout the entry point splits again at sizeof
// record.
std::vector<uint8_t> Input(const SatanSaveRecord& record, const SATAN_MAPSETTING& row) {
  std::vector<uint8_t> out(sizeof record + sizeof row);
  std::memcpy(out.data(), &record, sizeof record);
  std::memcpy(out.data() + sizeof record, &row, sizeof row);
  return out;
}

fuzzseeds::Seeds MakeSeeds() {
  SATAN_MAPSETTING row{};
  std::snprintf(row.mapFile, sizeof row.mapFile, "%s", kMapName);
  SatanSaveRecord fresh;
  SatanSaveRecord honoured;
  honoured.honourBits = 0xFF;
  honoured.stages[0].state = SatanStageProgress::kCleared;
  SATAN_MAPSETTING unterminated = row;
  // One fill runs through rttFile and on into firstPlayUtt, which relies on the two fields being
  // neighbours. Neither keeps a terminating zero, so code that reads them must stop at the field's
  // size.
  std::memset(unterminated.rttFile, 'r', sizeof unterminated.rttFile + sizeof unterminated.firstPlayUtt);
  SATAN_MAPSETTING faraway = row;
  // The largest int32_t, far outside any stage array, so it must not be used as an index
  // unchecked.
  faraway.stage = 0x7FFFFFFF;
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("fresh", Input(fresh, row));
  seeds.emplace_back("honoured", Input(honoured, row));
  seeds.emplace_back("unterminated", Input(fresh, unterminated));
  seeds.emplace_back("faraway", Input(honoured, faraway));
  return seeds;
}

CSatanZemra* g_root = nullptr;
// The root's currentStage is pointed here once at start-up; inputs rewrite the row in place, so
// the pointer stays good.
SATAN_MAPSETTING g_row{};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  // Static, so the folder object outlives this function while later inputs start battles on its
  // map.
  static hgtools::ScratchGameFolder folder;
  // The commander, a soldier and a fire Big-4 on a small map.
  hgtools::TileMapWriter map(6, 4);
  // The placement layer is filled with 255 first, then three cells get 0, 10 and 13, the same ids
  // the unit table is given below.
  map.Fill(CMapChip::kPlacement, 255);
  map.Set(CMapChip::kPlacement, 1, 1, 0).Set(CMapChip::kPlacement, 2, 1, 10).Set(CMapChip::kPlacement, 3, 1, 13);
  folder.Write(std::string("res/mapdata/maouMap/") + kMapName, map.Bytes());
  hgtools::UnitTableWriter units;
  for (const auto& [id, kind] : {std::pair{0, satankind::kMao}, {10, satankind::kEPower}, {13, satankind::kBig4Fire}}) {
    units.Add(hgtools::SatanUnitRow(id, kind, 10));
  }
  // The container must be assigned before the unit table's Load asks for its entry.
  GlobalCscv().Assign(hgtools::ContainerWriter().Add("UnitTbl", "", units.Bytes()).Bytes());

  Global* global = Global::GetInstance();
  global->eventFlags = new FlagSet();
  global->seqManager = new CSeqManagerMeta();
  g_root = hgtest::SeatClassicRoot<CSatanZemra>(CSatanBattle::kSceneId);
  g_root->commonUtt = std::make_unique<CUnrealTimeTable>();
  g_root->unitTable = std::make_unique<CUnitTblReader>();
  g_root->unitTable->SetNameTables(EvilLordUnitNames());
  g_root->unitTable->Load("UnitTbl.dat");
  g_root->currentStage = &g_row;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SatanSaveRecord& record = *g_root->progress;
  // The root and its record live across inputs, so both structs are reset first; otherwise a short
  // input would keep the tail of the one before.
  record = SatanSaveRecord{};
  const size_t recordBytes = std::min(size, sizeof record);
  std::memcpy(&record, data, recordBytes);
  g_row = SATAN_MAPSETTING{};
  // Bytes reach the row only once the record is full, and whatever lies beyond both structs is
  // ignored.
  if (size > recordBytes) std::memcpy(&g_row, data + recordBytes, std::min(size - recordBytes, sizeof g_row));

  // A new battle for each input, so no actors or counters carry over from the last one.
  auto battle = std::make_unique<CSatanBattle>();
  battle->Init(0, "");
  for (int frame = 0; frame < kFrames; ++frame) battle->Update();
  // Whatever the record and the row held, the counts name units the engine made.
  int active = 0;
  for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) active += battle->engine->Actor(i).active != 0 ? 1 : 0;
  // The active count takes in every occupied slot, not only enemies, so it is an upper bound
  // rather than the exact number expected.
  if (battle->enemiesPlaced > active || battle->enemiesPlaced < 0) __builtin_trap();
  battle->Exit();
  return 0;
}
