// Fuzzes the knight event list: a table of 152-byte rows from the input, each row's id fired through KnightTrigger_Exec with and without a unit, and the area labels reserved.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "modes/dori/root/CEventReserver.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/events/KnightEvent.h"
#include "modes/knight/root/CKnightZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitNameTables.h"

namespace {

// Both texts are cut to their fields and terminated by snprintf. Passing them through "%s" keeps
// percent signs in a text from being read as format marks.
KNIGHT_EVENTLIST Row(int32_t id, int32_t type, float v0, float v1, float v2, float v3, const char* text1,
                     const char* text2 = "") {
  KNIGHT_EVENTLIST row{};
  row.id = id;
  row.type = type;
  row.value[0] = v0;
  row.value[1] = v1;
  row.value[2] = v2;
  row.value[3] = v3;
  std::snprintf(row.text1, sizeof row.text1, "%s", text1);
  std::snprintf(row.text2, sizeof row.text2, "%s", text2);
  return row;
}

std::vector<uint8_t> Table(const std::vector<KNIGHT_EVENTLIST>& rows) {
  hgtools::TableWriter writer(sizeof(KNIGHT_EVENTLIST));
  for (const KNIGHT_EVENTLIST& row : rows) writer.AddRecord(row);
  return writer.Bytes();
}

// Ids 1 and 2 each appear on two rows. Since the run fires the id of each row in turn, those ids
// are executed once for each row that carries them.
fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  seeds.emplace_back("every-type", Table({Row(1, 1, 4.0f, 4.0f, 7.0f, 1.0f, "Object"),
                                          Row(1, 2, 11.0f, 12.0f, 0.0f, 0.0f, ""),
                                          Row(2, 10, 1.0f, 1.0f, 20.0f, 3.0f, "CHIP"),
                                          Row(2, 10, 8.0f, 8.0f, 20.0f, 0.0f, "VEC"),
                                          Row(3, 10, 0.0f, 0.0f, 20.0f, 2.0f, "Target", "20"),
                                          Row(5, 16, 0.0f, 0.0f, 0.0f, 0.0f, "Go"),
                                          Row(40, 16, 0.0f, 0.0f, 0.0f, 0.0f, "Far")}));
  seeds.emplace_back("empty", Table({}));
  return seeds;
}

// The battle the triggers act on: a small map with its engine, two units, the root's tables and a script.
class FuzzBattle {
  hgtools::ScratchGameFolder folder_;
  // The draw manager is given this object's address, so it is a member that lasts as long as the
  // battle rather than a local of the constructor.
  CWin32Graphics graphics_;

 public:
  // Builds what all inputs share. The container is filled before Units.dat is loaded from it, and
  // the map file is written before the map loads it. The engine is only created here: its Setup is
  // left to Reset, which must run before a trigger is fired.
  FuzzBattle() {
    Global* global = Global::GetInstance();
    global->eventFlags = new FlagSet();
    global->drawMgr = new CDrawMgr(&graphics_);
    hgtools::UnitTableWriter units;
    units.Add({.id = 20, .name = "beast", .kind = 3, .maxHp = 0}).Add({.id = 30, .name = "post", .kind = 13});
    GlobalCscv().Assign(hgtools::ContainerWriter().Add("Units", "", units.Bytes()).Bytes());
    folder_.Write("res/map.smp", hgtools::TileMapWriter(8, 6).Bytes());

    root = std::make_unique<CKnightZemra>();
    root->tables = std::make_unique<CCscvTable[]>(CKnightZemra::kTableCount);
    root->stageUtt = std::make_unique<CUnrealTimeTable>();
    root->unitTable = std::make_unique<CUnitTblReader>();
    root->unitTable->SetNameTables(KnightUnitNames());
    root->unitTable->Load("Units.dat");

    battle = std::make_unique<CKnightBattle>();
    // The battle borrows the root and its unit table through raw pointers, so both must outlive
    // it.
    battle->root = root.get();
    battle->unitTable = root->unitTable.get();
    battle->timer = std::make_unique<CGameTimer>();
    battle->reserver = std::make_unique<CEventReserver>();
    battle->maps[0] = std::make_unique<CMapChip>();
    battle->maps[0]->Init(CMapChip::kStyleBattle);
    battle->maps[0]->Load("res/map.smp", 32, 32, CMapChip::kKnight, 22, 23);
    battle->engine = std::make_unique<CToviActionEngine>();
  }

  // Returns the shared battle to a common start for each input: flags cleared, engine released and
  // set up again on the same map, reserver bound again, effects removed. Without it, actors and
  // flags from one input would affect the next.
  void Reset() {
    Global::GetInstance()->eventFlags->Clear();
    battle->engine->Release();
    battle->engine->Setup(CToviActionEngine::kKnightOwner, battle->maps[0].get());
    battle->reserver->Bind(root->stageUtt.get(), Global::GetInstance()->eventFlags);
    EffectClearAll();
  }

  // Members are destroyed in reverse order, so declaring the root first means the battle that
  // points into it goes before it.
  std::unique_ptr<CKnightZemra> root;
  std::unique_ptr<CKnightBattle> battle;
};

FuzzBattle* g_battle = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  g_battle = new FuzzBattle();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CKnightZemra& root = *g_battle->root;
  CKnightBattle& battle = *g_battle->battle;
  // This is the root's own event list table, so the rows loaded here are the ones reached through
  // the root passed to KnightTrigger_Exec.
  CCscvTable& list = root.tables[CKnightZemra::kEventListTable];
  fuzzseeds::HoldPayload(list, data, size);
  list.LoadChecked("Fuzz.dat", KNIGHT_EVENTLIST::kRecordSize, KNIGHT_EVENTLIST::kStructTag);
  g_battle->Reset();

  // One unit serves all the rows, so whatever a trigger changes in it is seen by the later ones.
  // The node is a local beside it and stays valid for all the calls that use the unit.
  ActionActor unit;
  cMovableNode node;
  unit.positionNode = &node;
  unit.triggerCounter = 1;
  const uint32_t rows = list.GetNum();
  // At most 64 rows are fired, which bounds the work of a large table. As each row is fired twice,
  // that is up to 128 calls.
  for (uint32_t i = 0; i < rows && i < 64; ++i) {
    int32_t id = 0;
    // The id is read as the first four bytes of the row, which relies on it being the record's
    // first field. Copying avoids any demand on the row's alignment.
    std::memcpy(&id, list.GetData(i), sizeof id);
    KnightTrigger_Exec(&root, &battle, id, nullptr, 16.0f, 16.0f);
    KnightTrigger_Exec(&root, &battle, id, &unit, 0.0f, 0.0f);
  }
  // The labels are reserved after the triggers have run, and Poll comes last so that it works on a
  // reserver that already holds whatever was reserved.
  KnightEvent_ReserveAreaLabels(&root, &battle);
  battle.reserver->Poll();
  // The ceiling is 64 times the engine's actor limit, a coarse bound that catches runaway spawning
  // rather than an exact count.
  if (battle.engine->SpawnCount() > CToviActionEngine::kMaxActors * 64u) __builtin_trap();
  return 0;
}
