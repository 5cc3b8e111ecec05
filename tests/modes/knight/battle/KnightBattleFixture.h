// The knight battle's test fixture: the game state with a seated knight root, a small unit table, a stage row, its map in a scratch game folder and the pause menu designs.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/root/CKnightZemra.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/services/HostEffects.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/support/ClassicBattleRig.h"
#include "tools/sample/SampleBalanceRow.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UIDesignWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitFields.h"
#include "world/unit/UnitNameTables.h"

namespace knightbattletest {

// The unit ids of the fixture's table.
inline constexpr int32_t kKnightId = 0;
inline constexpr int32_t kSageId = 1;
inline constexpr int32_t kBeastId = 10;     // a walking enemy the spell blows away
inline constexpr int32_t kBullwoodId = 11;  // slowed when the stage goes on
inline constexpr int32_t kBellId = 12;      // stays through the spell
inline constexpr int32_t kWideId = 13;      // an odd cell size, spawn offsets (4, -2)
inline constexpr int32_t kGhostId = 14;     // a walking enemy the spell leaves standing
inline constexpr uint8_t kNoObject = 255;
inline constexpr int kSageHp = 50;

// The host effect switch as the pause menu leaves it.
inline int g_hostEffects = -1;
inline void KnightBattleRecordHostEffects(bool on) { g_hostEffects = on ? 1 : 0; }

class KnightBattleFixture : public servicestest::GlobalFixture {
 protected:
  KnightBattleFixture() {
    AddDrawing();
    global_->eventFlags = new FlagSet();
    AddLayers();
    root_ = hgtest::SeatClassicRoot<CKnightZemra>(CKnightBattle::kSceneId);
    std::snprintf(stage_.mapFile, sizeof stage_.mapFile, "%s", "test.map");
    root_->currentStage = &stage_;

    hgtools::UnitTableWriter units;
    auto add = [&](int32_t id, const char* name, int32_t kind, int32_t hp, int32_t cellSize = 32) {
      hgtools::UnitSpec unit;
      unit.id = id;
      unit.name = name;
      unit.kind = KindIndex(kind);
      unit.maxHp = hp;
      unit.cellSize = cellSize;
      unit.named = {{knightunit::kSpawnOffsetX, 4.0}, {knightunit::kSpawnOffsetY, -2.0}};
      units.Add(unit);
    };
    add(kKnightId, "knight", knightkind::kKnight, 100);
    add(kSageId, "sage", knightkind::kPriest, kSageHp);
    add(kBeastId, "beast", knightkind::kBeast, 10);
    add(kBullwoodId, "bullwood", knightkind::kBullwood, 10);
    add(kBellId, "bell", knightkind::kBell, 10);
    add(kWideId, "wide", knightkind::kBuild, 10, 33);
    add(kGhostId, "ghost", knightkind::kGhost, 10);
    hgtools::TableWriter balance(sizeof(hgtools::SampleModeBalanceRow));
    hgtools::SampleModeBalanceRow move{};
    std::snprintf(move.name, sizeof move.name, "%s", "Move");
    move.value[0] = 2.5f;
    balance.AddRecord(move);
    GlobalCscv().Assign(hgtools::ContainerWriter()
                            .Add("KnightUnitTbl", "", units.Bytes())
                            .Add("KnightBallance", "", balance.Bytes())
                            .Add("LIST_UI_DESIGN", "",
                                 hgtools::UIDesignListWriter().Add(hgtools::kSampleKnightBattleDesignFile).Bytes())
                            .Add("UI_KnightBattle", "", hgtools::SampleKnightBattleDesigns())
                            .Bytes());
    root_->unitTable = std::make_unique<CUnitTblReader>();
    root_->unitTable->SetNameTables(KnightUnitNames());
    EXPECT_TRUE(root_->unitTable->Load("KnightUnitTbl.dat"));
    global_->LoadUIDesignList();

    g_hostEffects = -1;
    SetHostEffectsSwitch(&KnightBattleRecordHostEffects);
    hgtest::ResetScriptedKeys();
  }
  ~KnightBattleFixture() override {
    battle_.reset();
    SetHostEffectsSwitch(nullptr);
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
    FreeCscvDictionary();
  }

  // The index of a kind flag in the knight's kind keywords ("NO" first, then one per bit).
  static int32_t KindIndex(int32_t kind) { return std::countr_zero(static_cast<uint32_t>(kind)) + 1; }

  // The balance rows loaded as the game loads them.
  void UseBalance() {
    if (global_->knightBalance == nullptr) global_->knightBalance = new CCscvTable();
    ASSERT_TRUE(global_->knightBalance->LoadChecked("KnightBallance.dat", 64, "KNIGHT_BALLANCE"));
  }

  // The stage's map: every object tile empty but the objects given as (x, y, unit id).
  struct Object {
    int x;
    int y;
    uint8_t unit;
  };
  void WriteMap(int width, int height, std::initializer_list<Object> objects,
                std::initializer_list<Object> areas = {}) {
    hgtools::TileMapWriter map(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    map.Fill(CMapChip::kPlacement, kNoObject);
    for (const Object& object : objects) map.Set(CMapChip::kPlacement, object.x, object.y, object.unit);
    for (const Object& area : areas) map.Set(CMapChip::kModeLayer0, area.x, area.y, area.unit);
    folder_.Write("res/mapdata/kisiMap/test.map", map.Bytes());
  }
  // A battle made and started as the factory and the layer do.
  CKnightBattle& Start() {
    battle_.reset();
    battle_ = std::make_unique<CKnightBattle>();
    battle_->requestInt = 7;
    std::snprintf(battle_->requestText, sizeof battle_->requestText, "%s", "again");
    battle_->Init(battle_->requestInt, battle_->requestText);
    return *battle_;
  }
  // A 12 x 8 stage: the knight at tile (2, 2), the sage at (4, 2).
  CKnightBattle& StartPlain(std::initializer_list<Object> more = {}) {
    std::vector<Object> objects{{2, 2, kKnightId}, {4, 2, kSageId}};
    objects.insert(objects.end(), more.begin(), more.end());
    hgtools::TileMapWriter map(12, 8);
    map.Fill(CMapChip::kPlacement, kNoObject);
    for (const Object& object : objects) map.Set(CMapChip::kPlacement, object.x, object.y, object.unit);
    folder_.Write("res/mapdata/kisiMap/test.map", map.Bytes());
    return Start();
  }
  void Frame() { hgtest::SceneFrame(*battle_); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames until the state leaves `from` (at most `limit`); the frames run.
  int FramesWhile(int32_t from, int limit) {
    int n = 0;
    while (battle_->state == from && n < limit) {
      Frame();
      ++n;
    }
    return n;
  }
  void Press(std::initializer_list<int> keys) { hgtest::PressKeys(*battle_, keys); }
  CSeqManager& Layer(int n) { return global_->seqManager->Layer(n); }
  // The active actors of a unit id.
  std::vector<ActionActor*> ActorsOf(int32_t unitId) {
    std::vector<ActionActor*> found;
    for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) {
      ActionActor& actor = battle_->engine->Actor(i);
      if (actor.active != 0 && actor.unit != nullptr && actor.unit->id == unitId) found.push_back(&actor);
    }
    return found;
  }
  int ActiveActors() {
    int active = 0;
    for (int i = 0; i < CToviActionEngine::kMaxActors; ++i) active += battle_->engine->Actor(i).active != 0 ? 1 : 0;
    return active;
  }

  hgtools::ScratchGameFolder folder_;
  KNIGHT_MAPSETTING stage_{};
  CKnightZemra* root_ = nullptr;
  std::unique_ptr<CKnightBattle> battle_;
};

}  // namespace knightbattletest
