// The evil-lord battle's test fixture: the game state with a seated evil-lord root, a small unit table, a stage row, its map in a scratch game folder and the pause menu designs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/support/ClassicBattleRig.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UIDesignWriter.h"
#include "tools/sample/SampleSatan.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitNameTables.h"

namespace satanbattletest {

// The unit ids of the fixture's table.
inline constexpr int32_t kCommanderId = 0;
// The tests write these ids into the map's placement layer as single bytes, so each must stay
// below 255, the mark of an empty tile. The play test also works out tile columns from ids 10 to
// 12, so renumbering them means changing its sums.
inline constexpr int32_t kEnemyId = 10;
inline constexpr int32_t kMinisterId = 11;
inline constexpr int32_t kBossId = 12;
inline constexpr int32_t kFireBig4Id = 13;
inline constexpr int32_t kBuildId = 14;
// Needed because the commander's id is 0: a placement layer left at zero would name the commander
// on each tile.
inline constexpr uint8_t kNoObject = 255;

// The constructor builds everything a battle reads except its map. A test therefore calls
// WriteMap, changes stage_ or the root if it needs to, and only then calls Start; battle_ is null
// until that point.
class SatanBattleFixture : public servicestest::GlobalFixture {
 protected:
  SatanBattleFixture() {
    AddDrawing();
    global_->eventFlags = new FlagSet();
    AddLayers();
    root_ = hgtest::SeatClassicRoot<CSatanZemra>(CSatanBattle::kSceneId);
    root_->commonUtt = std::make_unique<CUnrealTimeTable>();
    std::snprintf(stage_.mapFile, sizeof stage_.mapFile, "%s", "test.map");
    // The root gets a pointer to the fixture's own row, so a test can still fill in more of stage_
    // before Start. The map name set above has to match the file that WriteMap writes.
    root_->currentStage = &stage_;

    hgtools::UnitTableWriter units;
    auto add = [&](int32_t id, const char* name, int32_t kind, int32_t hp) {
      hgtools::UnitSpec unit = hgtools::SatanUnitRow(id, kind, hp, name);
      // The offsets differ in size and sign, so a swapped or dropped one shows. A soldier on tile
      // (3, 1) stands at x = 96 + 16 + 4 = 116 and y = 32 + 16 - 2 = 46.
      unit.named = {{evillordunit::kSpawnOffsetX, 4.0}, {evillordunit::kSpawnOffsetY, -2.0}};
      units.Add(unit);
    };
    add(kCommanderId, "mao", satankind::kMao, 100);
    add(kEnemyId, "soldier", satankind::kEPower, 10);
    add(kMinisterId, "minister", satankind::kMinister, 10);
    add(kBossId, "general", satankind::kBPower, 10);
    add(kFireBig4Id, "fire", satankind::kBig4Fire, 10);
    add(kBuildId, "tower", satankind::kBuild, 10);
    // Two blank rows are enough for a test to move the cursor to the end and see it come back to
    // 0. They stay out of play until stage_.rttFile names the entry.
    hgtools::TableWriter rtt(284);
    rtt.Add(std::vector<uint8_t>(284, 0));
    rtt.Add(std::vector<uint8_t>(284, 0));
    // Entries are added without an extension, though the loaders ask for them as "UnitTbl.dat" and
    // "StageRtt.dat". The dictionary is shared by the whole process, which is why the destructor
    // frees it.
    GlobalCscv().Assign(hgtools::ContainerWriter()
                            .Add("UnitTbl", "", units.Bytes())
                            .Add("StageRtt", "", rtt.Bytes())
                            .Add("LIST_UI_DESIGN", "",
                                 hgtools::UIDesignListWriter().Add(hgtools::kSampleSatanBattleDesignFile).Bytes())
                            .Add("UI_SatanBattle", "", hgtools::SampleSatanBattleDesigns())
                            .Bytes());
    root_->unitTable = std::make_unique<CUnitTblReader>();
    root_->unitTable->SetNameTables(EvilLordUnitNames());
    // A fatal assertion cannot be used in a constructor, so a failed load is reported and the
    // set-up carries on.
    EXPECT_TRUE(root_->unitTable->Load("UnitTbl.dat"));
    global_->LoadUIDesignList();

    hgtest::ResetScriptedKeys();
  }
  // The battle goes first, while the stage row, the root and the global state it was started with
  // still exist. The scripted keys and the input instance outlive the fixture, so a key left down
  // would reach the next test.
  ~SatanBattleFixture() override {
    battle_.reset();
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
    FreeCscvDictionary();
  }

  // The stage's map: every tile empty but the objects given as (x, y, unit id).
  struct Object {
    // Positions count tiles from 0, not pixels: tile (1, 1) has its centre at pixel (48, 48).
    int x;
    int y;
    uint8_t unit;
  };
  // Call it before Start, which reads the map. The path ends in the name the constructor gave the
  // stage row.
  void WriteMap(int width, int height, std::initializer_list<Object> objects) {
    hgtools::TileMapWriter map(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    map.Fill(CMapChip::kPlacement, kNoObject);
    for (const Object& object : objects) map.Set(CMapChip::kPlacement, object.x, object.y, object.unit);
    folder_.Write("res/mapdata/maouMap/test.map", map.Bytes());
  }
  // A battle made and started as the factory and the layer do.
  CSatanBattle& Start() {
    // Resetting first destroys the old battle before the new one is constructed; assigning alone
    // would let both exist for a moment. A reference kept from an earlier Start dangles after
    // this.
    battle_.reset();
    battle_ = std::make_unique<CSatanBattle>();
    battle_->Init(0, "");
    return *battle_;
  }
  static void Hold(std::initializer_list<int> keys, bool down = true) { hgtest::HoldKeys(keys, down); }
  void Frame() { hgtest::SceneFrame(*battle_); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Press(std::initializer_list<int> keys) { hgtest::PressKeys(*battle_, keys); }
  CSeqManager& Layer(int n) { return global_->seqManager->Layer(n); }
  // Goes through each slot up to kMaxActors instead of stopping at the first free one. The
  // commander is counted too, so a map with him and one soldier gives 2.
  int ActiveActors() {
    int active = 0;
    for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) active += battle_->engine->Actor(i).active != 0 ? 1 : 0;
    return active;
  }

  // Declared first and so destroyed last of these members, which keeps the folder there for as
  // long as the battle.
  hgtools::ScratchGameFolder folder_;
  // Zeroed, so each text in the row is empty until a test or the constructor fills it.
  SATAN_MAPSETTING stage_{};
  CSatanZemra* root_ = nullptr;
  std::unique_ptr<CSatanBattle> battle_;
};

}  // namespace satanbattletest
