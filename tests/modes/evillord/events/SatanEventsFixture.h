// Fixtures of the evil-lord event script tests: a battle on a root whose tables the writers build, its keys, its map and its units.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "modes/dori/root/CEventReserver.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "platform/input/CWin32Input.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/modes/evillord/events/EventScriptTestInput.h"
#include "tests/runtime/events/EventTableFixture.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EventListWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UIDesignWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitNameTables.h"

namespace satanevents {

// A real-time row that sets (or clears) one event flag: the tests' way to see what ran.
inline hgtools::TimedRow FlagRow(int32_t flag, bool set = true) {
  // Command 4 sets the flag with parameter 3 and clears it with 4. The flag number travels as
  // text, as the script tables hold it.
  return {.commandType = 4, .parameter = set ? 3 : 4, .texts = {std::to_string(flag), "", "", ""}};
}
// The same command for the unreal-time scripts, where the type and parameter are called kind and
// sub.
inline hgtools::ScriptRow FlagScriptRow(int32_t flag, bool set = true) {
  return {.kind = 4, .sub = set ? 3 : 4, .texts = {std::to_string(flag), "", "", ""}};
}

// Builds a root and a battle by hand, without running the scenes that would normally create them.
// Tests then fill in just the tables, designs, map or units they need. The loading helpers use
// ASSERT, which leaves the helper and not the test, so a failed load is reported while the test
// goes on.
class SatanEventsTest : public doritest::DoriFixture {
 protected:
  // The root comes first because the battle keeps a plain pointer to it. Map, engine and unit
  // table stay empty until UseMap.
  SatanEventsTest() {
    AddLayers();
    root_ = std::make_unique<CSatanZemra>();
    root_->tables = std::make_unique<CCscvTable[]>(CSatanZemra::kTableCount);
    root_->rtt = std::make_unique<CSatanZemra::RttHolder>();
    root_->commonUtt = std::make_unique<CUnrealTimeTable>();
    root_->stageUtt = std::make_unique<CUnrealTimeTable>();
    battle_ = std::make_unique<CSatanBattle>();
    battle_->root = root_.get();
    battle_->timer = std::make_unique<CGameTimer>();
    battle_->reserver = std::make_unique<CEventReserver>();
    // The reserver works on the stage script and the event flags, so reserved labels are looked
    // for in stageUtt and not in commonUtt.
    battle_->reserver->Bind(root_->stageUtt.get(), global_->eventFlags);
    // The input object is shared by the whole process, so the key layout and state of an earlier
    // test are reset here.
    CWin32Input& input = CWin32Input::Instance();
    input.ResetKeyLayout();
    input.Reset();
  }
  ~SatanEventsTest() override {
    // The battle points into the root and to the commander members, so it goes before both. Left
    // to the members' own order, the commander would be destroyed first.
    battle_.reset();
    root_.reset();
    compat::input::Scripted().ReleaseAllKeys();
    // The update after the release lets the shared input see the keys as up; otherwise a held key
    // could reach the next test.
    CWin32Input::Instance().Update();
    FreeCscvDictionary();
  }

  void LoadTimes(const hgtools::RealTimeTableWriter& writer) {
    // The bytes are handed to the table before Load, which then reads them under the given file
    // name. The row count shows that no row was lost on the way.
    eventtest::Provide(root_->rtt->table.Table(), writer.Bytes());
    ASSERT_EQ(root_->rtt->table.Load("events.dat"), static_cast<int>(writer.Count()));
  }
  void LoadScript(CUnrealTimeTable& script, const hgtools::UnrealTimeTableWriter& writer) {
    eventtest::Provide(script.Table(), writer.Bytes());
    script.Load("events.dat");
    ASSERT_EQ(script.RowCount(), static_cast<int>(writer.Count()));
  }
  void LoadTriggers(const hgtools::EventListWriter& writer) {
    CCscvTable& table = root_->tables[CSatanZemra::kEventListTable];
    eventtest::Provide(table, writer.Bytes());
    // The load is checked against the record size and the structure tag, so a writer that no
    // longer matches tagCscvEventList fails here and not later in a trigger test.
    ASSERT_TRUE(table.LoadChecked("events.dat", sizeof(tagCscvEventList), tagCscvEventList::kStructTag));
  }
  // The event designs, opened as the battle's set-up opens them.
  void OpenDesigns() {
    // The dictionary needs two entries: the list that names the design file and the designs
    // themselves. It must be in place before the list is loaded, and the designs must be open
    // before InitEventWindows looks for their nodes.
    hgtools::ContainerWriter dictionary;
    dictionary.Add("LIST_UI_DESIGN", "",
                   hgtools::UIDesignListWriter().Add(hgtools::kSampleSatanEventDesignFile).Bytes());
    dictionary.Add("UI_SatanEvent", "", hgtools::SampleSatanEventDesigns());
    GlobalCscv().Assign(dictionary.Bytes());
    global_->LoadUIDesignList();
    battle_->InitEventWindows();
  }
  // Map 0 of the battle, loaded, with an engine on it and the units' table.
  void UseMap(const hgtools::TileMapWriter& map, const std::vector<hgtools::UnitSpec>& units = {}) {
    // The engine was set up on the old map, so it goes before that map is replaced.
    battle_->engine.reset();
    folder_.Write("res/map.smp", map.Bytes());
    battle_->maps[0] = std::make_unique<CMapChip>();
    battle_->maps[0]->Init(CMapChip::kStyleBattle);
    // Tiles are 32 by 32 pixels, which the expected positions in the tests rely on.
    ASSERT_TRUE(battle_->maps[0]->Load("res/map.smp", 32, 32, CMapChip::kEvilLord, 22, 23));
    battle_->engine = std::make_unique<CToviActionEngine>();
    ASSERT_TRUE(battle_->engine->Setup(CToviActionEngine::kEvilLordOwner, battle_->maps[0].get()));
    // Without units the call changes the map and engine alone and keeps a unit table loaded
    // earlier.
    if (units.empty()) return;
    hgtools::UnitTableWriter table;
    for (const hgtools::UnitSpec& unit : units) table.Add(unit);
    // This container holds nothing but the unit table, so event designs have to be opened
    // separately.
    GlobalCscv().Assign(hgtools::ContainerWriter().Add("Units", "", table.Bytes()).Bytes());
    root_->unitTable = std::make_unique<CUnitTblReader>();
    root_->unitTable->SetNameTables(EvilLordUnitNames());
    ASSERT_TRUE(root_->unitTable->Load("Units.dat"));
    // The root owns the table and the battle borrows it, so the pointer is set again whenever a
    // new table is loaded.
    battle_->unitTable = root_->unitTable.get();
  }
  // The commander stands at (x, y).
  void PlaceCommander(float x, float y) {
    // The battle gets pointers to fixture members, so a second call moves the same commander
    // instead of adding one.
    commanderNode_.x = x;
    commanderNode_.y = y;
    commander_.positionNode = &commanderNode_;
    battle_->summon.commander = &commander_;
  }

  // Executes one command directly, past the time tables and scripts, so its effect is there when
  // the call returns.
  void Run(int32_t type, int32_t parameter, const std::string& t0 = "", const std::string& t1 = "",
           const std::string& t2 = "", const std::string& t3 = "", int32_t trigger = EventCommand::kNoTrigger) {
    battle_->ExecEventCommand(eventscripttest::CommandOf(type, parameter, t0, t1, t2, t3, trigger));
  }
  // One frame with the given keyboard keys down.
  void Frame(std::initializer_list<int> keys = {}) {
    // The keys are set before the update because the update reads them. An empty list gives a
    // frame with no key down.
    PressOnly(keys);
    battle_->UpdateEvents();
  }
  void PressOnly(std::initializer_list<int> keys) { eventscripttest::PressOnly(keys); }
  bool Flag(int n) const { return global_->eventFlags->Test(n); }
  bool Stopped() const { return (battle_->flagWord & CSatanBattle::kRunnerStopped) != 0; }

  hgtools::ScratchGameFolder folder_;
  std::unique_ptr<CSatanZemra> root_;
  std::unique_ptr<CSatanBattle> battle_;
  cMovableNode commanderNode_;
  ActionActor commander_;
};

}  // namespace satanevents
