// Fixtures of the knight event script tests: a battle with its event state on a root whose tables the writers build, the designs, keys, map and units.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "modes/dori/root/CEventReserver.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/events/KnightEvent.h"
#include "modes/knight/root/CKnightZemra.h"
#include "platform/input/CWin32Input.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/modes/evillord/events/EventScriptTestInput.h"
#include "tests/modes/evillord/events/SatanEventsFixture.h"
#include "tests/runtime/events/EventTableFixture.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UIDesignWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitNameTables.h"

namespace knightevents {

// Rows that set (or clear) one event flag: the tests' way to see what ran.
using satanevents::FlagRow;
using satanevents::FlagScriptRow;

// One event-list row.
inline KNIGHT_EVENTLIST TriggerRow(int32_t id, int32_t type, std::array<float, 4> values, const char* text1 = "",
                                   const char* text2 = "") {
  // The row starts zeroed, so fields a test does not name hold 0.
  KNIGHT_EVENTLIST row{};
  row.id = id;
  row.type = type;
  for (int i = 0; i < 4; ++i) row.value[i] = values[static_cast<size_t>(i)];
  // snprintf cuts a text that is longer than the field and still ends it with a zero.
  std::snprintf(row.text1, sizeof row.text1, "%s", text1);
  std::snprintf(row.text2, sizeof row.text2, "%s", text2);
  return row;
}

// The battle with the choice cursor answering as a test says.
class AnsweringBattle : public CKnightBattle {
 public:
  // The window's callback asks for the answer here, so a test decides it by setting the member; no
  // cursor or key is involved. It stays undecided at -1 until then.
  int UpdateYesNoNull(CBaseUI*) override { return answer; }
  int answer = -1;
};

// Holds a battle and its event state, wired by hand to a root with empty tables. A test first
// calls the Load helpers it needs, since the state has no list and no script until then, and next
// sends commands with Run or advances the runner with Frame. The root owns the tables; the battle
// and the state only point to them.
class KnightEventsTest : public doritest::DoriFixture {
 protected:
  KnightEventsTest() {
    AddLayers();
    root_ = std::make_unique<CKnightZemra>();
    root_->tables = std::make_unique<CCscvTable[]>(CKnightZemra::kTableCount);
    root_->rtt = std::make_unique<CKnightZemra::RttHolder>();
    root_->stageUtt = std::make_unique<CUnrealTimeTable>();
    battle_ = std::make_unique<AnsweringBattle>();
    // The battle keeps a plain pointer to the root, so the root is made first and freed last.
    battle_->root = root_.get();
    battle_->timer = std::make_unique<CGameTimer>();
    battle_->reserver = std::make_unique<CEventReserver>();
    // The reserver starts labels on this very table when a flag is set. LoadScript therefore fills
    // the table in place and does not make a new one.
    battle_->reserver->Bind(root_->stageUtt.get(), global_->eventFlags);
    // State() reads this member, so it must exist before the lines below.
    battle_->events = std::make_unique<KnightEventState>();
    KnightEvent_Init(State());
    State()->timer = battle_->timer.get();
    State()->root = root_.get();
    State()->battle = battle_.get();
    // The input object is shared by the whole process, so the layout and keys left by an earlier
    // test are reset here.
    CWin32Input& input = CWin32Input::Instance();
    input.ResetKeyLayout();
    input.Reset();
  }
  // The battle goes first because it points into the root. The keys are released and the input
  // updated once more, so that the shared input object does not carry a held key into the next
  // test. The dictionary is freed last, when both owners are gone.
  ~KnightEventsTest() override {
    battle_.reset();
    root_.reset();
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Update();
    FreeCscvDictionary();
  }

  KnightEventState* State() { return battle_->events.get(); }

  // The stage's real-time list and script as the battle's set-up leaves them.
  void LoadTimes(const hgtools::RealTimeTableWriter& writer) {
    // The bytes are handed over before the load, so "events.dat" needs no file. The count returned
    // must match the writer's rows, which catches a table that was read wrongly.
    eventtest::Provide(root_->rtt->table.Table(), writer.Bytes());
    ASSERT_EQ(root_->rtt->table.Load("events.dat"), static_cast<int>(writer.Count()));
    // Filling the table is not enough: the runner works from the state's own pointer, which stays
    // null until the next line.
    root_->rtt->loaded = 1;
    State()->rtt = root_->rtt.get();
  }
  void LoadScript(const hgtools::UnrealTimeTableWriter& writer) {
    eventtest::Provide(root_->stageUtt->Table(), writer.Bytes());
    root_->stageUtt->Load("events.dat");
    ASSERT_EQ(root_->stageUtt->RowCount(), static_cast<int>(writer.Count()));
    State()->utt = root_->stageUtt.get();
  }
  void LoadTriggers(const std::vector<KNIGHT_EVENTLIST>& rows) {
    hgtools::TableWriter writer(sizeof(KNIGHT_EVENTLIST));
    for (const KNIGHT_EVENTLIST& row : rows) writer.AddRecord(row);
    CCscvTable& table = root_->tables[CKnightZemra::kEventListTable];
    eventtest::Provide(table, writer.Bytes());
    // The load checks the record size and the structure tag, so a mismatch fails here and not
    // later as a trigger that does nothing.
    ASSERT_TRUE(table.LoadChecked("events.dat", KNIGHT_EVENTLIST::kRecordSize, KNIGHT_EVENTLIST::kStructTag));
  }
  // The knight's event designs (the hero quest's windows, pictures and cursor,
  // and the knight's choice window), opened as the battle's set-up opens them.
  void OpenDesigns() {
    // The order counts: the list names the design files, so the dictionary must hold the list and
    // both files before LoadUIDesignList reads them, and the windows can be set up only after
    // that.
    hgtools::ContainerWriter dictionary;
    dictionary.Add("LIST_UI_DESIGN", "",
                   hgtools::UIDesignListWriter()
                       .Add(hgtools::kSampleDoriDesignFile)
                       .Add(hgtools::kSampleKnightEventDesignFile)
                       .Bytes());
    dictionary.Add("UI_Dori", "", hgtools::SampleDoriDesigns());
    dictionary.Add("UI_KnightEvent", "", hgtools::SampleKnightEventDesigns());
    GlobalCscv().Assign(dictionary.Bytes());
    global_->LoadUIDesignList();
    KnightEvent_InitWindows(State());
  }
  // An engine on a knight map with the knight's unit table.
  void UseUnits(const std::vector<hgtools::UnitSpec>& units, const hgtools::TileMapWriter& map = {16, 16}) {
    // An engine from an earlier call still points to the old map, so it is dropped before the map
    // is replaced.
    battle_->engine.reset();
    folder_.Write("res/map.smp", map.Bytes());
    battle_->maps[0] = std::make_unique<CMapChip>();
    battle_->maps[0]->Init(CMapChip::kStyleBattle);
    ASSERT_TRUE(battle_->maps[0]->Load("res/map.smp", 32, 32, CMapChip::kKnight, 22, 23));
    battle_->engine = std::make_unique<CToviActionEngine>();
    // The engine is given a plain pointer to the map, which the battle owns and which must be
    // loaded by now.
    ASSERT_TRUE(battle_->engine->Setup(CToviActionEngine::kKnightOwner, battle_->maps[0].get()));
    hgtools::UnitTableWriter table;
    for (const hgtools::UnitSpec& unit : units) table.Add(unit);
    GlobalCscv().Assign(hgtools::ContainerWriter().Add("Units", "", table.Bytes()).Bytes());
    root_->unitTable = std::make_unique<CUnitTblReader>();
    root_->unitTable->SetNameTables(KnightUnitNames());
    ASSERT_TRUE(root_->unitTable->Load("Units.dat"));
    // The root owns the unit table; the battle borrows it, as the set-up of spawned units goes
    // through the battle.
    battle_->unitTable = root_->unitTable.get();
  }

  // Builds one command and executes it at once. Unless a trigger id is given the command carries
  // kNoTrigger.
  void Run(int32_t type, int32_t parameter, const std::string& t0 = "", const std::string& t1 = "",
           const std::string& t2 = "", const std::string& t3 = "", int32_t trigger = EventCommand::kNoTrigger) {
    KnightEvent_Exec(State(), eventscripttest::CommandOf(type, parameter, t0, t1, t2, t3, trigger));
  }
  // One frame of the runner with the given keyboard keys down.
  void Frame(std::initializer_list<int> keys = {}) {
    // The keys are set before the runner looks at them. Called without keys this releases them
    // all, which is how a test makes the next press a new one.
    PressOnly(keys);
    KnightEvent_UpdateRTT(State());
  }
  void PressOnly(std::initializer_list<int> keys) { eventscripttest::PressOnly(keys); }
  bool Flag(int n) const { return global_->eventFlags->Test(n); }
  bool Stopped() { return (State()->flags & KnightEventState::kRunnerStopped) != 0; }

  hgtools::ScratchGameFolder folder_;
  std::unique_ptr<CKnightZemra> root_;
  std::unique_ptr<AnsweringBattle> battle_;
};

}  // namespace knightevents
