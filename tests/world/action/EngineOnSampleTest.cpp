// The sample unit tables and battle map reach the action engine inside the running game: units load, spawn with their children, stay inside the walls and draw.
#include <gtest/gtest.h>

#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "tests/support/HeadlessGame.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitNameTables.h"

namespace {

TEST(EngineOnSample, EveryModeLoadsItsUnitTable) {
  hgtest::HeadlessOptions options;
  options.renderer = compat::d3d9::RendererKind::None;
  hgtest::HeadlessGame game(options);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.Frame());
  for (const UnitNameTables* names : {&EvilLordUnitNames(), &KnightUnitNames(), &PrincessUnitNames()}) {
    CUnitTblReader reader;
    reader.SetNameTables(*names);
    ASSERT_TRUE(reader.Load(names->fileName)) << names->fileName;
    EXPECT_GE(reader.GetCount(), 4) << names->fileName;
    const UnitRecord* first = reader.FindUnit(0);
    ASSERT_NE(first, nullptr) << names->fileName;
    EXPECT_NE(first->terrainMask & 0x202, 0) << names->fileName;  // walls and water stop the leader
  }
  EXPECT_EQ(game.LogCount("unit table"), 0u);
  EXPECT_EQ(game.LogCount("refused"), 0u);
}

TEST(EngineOnSample, AnEvilLordArmyFightsOnTheSampleField) {
  hgtest::HeadlessOptions options;
  options.renderer = compat::d3d9::RendererKind::None;
  hgtest::HeadlessGame game(options);
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.Frame());

  CUnitTblReader units;
  units.SetNameTables(EvilLordUnitNames());
  ASSERT_TRUE(units.Load("UnitTbl.dat"));
  const UnitRecord* fort = units.FindUnitByName("Fort");
  ASSERT_NE(fort, nullptr);
  ASSERT_EQ(fort->ChildCount(), 1);

  CMapChip map;
  map.Init(CMapChip::kStyleBattle);
  ASSERT_TRUE(map.Load("res/mapdata/maouMap/Sample_battle.smp", 32, 32, CMapChip::kEvilLord,
                       CMapChip::kCommonGroundSheet, CMapChip::kCommonObjectSheet));
  CToviActionEngine engine;
  ASSERT_TRUE(engine.Setup(CToviActionEngine::kEvilLordOwner, &map));
  // Hits damage the other side a little; the fallen are removed.
  engine.onHit = [](CToviActionEngine*, ActionActor* actor, ActionActor* other, int) {
    if ((other->unit->kind & actor->hitMask) != 0) other->pendingDamage += 1;
    return 0;
  };
  engine.onDeath = [](CToviActionEngine*, ActionActor* actor, ActionActor*, int) {
    actor->active = 0;
    return 0;
  };

  ActionActor* lord = engine.Spawn(units.FindUnit(0), 100, 300, 0, 1);
  ASSERT_NE(lord, nullptr);
  lord->positionNode->SetSpeed(-3, 0);  // walks into the border wall
  ASSERT_NE(engine.Spawn(fort, 600, 300, 0, 4), nullptr);
  EXPECT_EQ(engine.SpawnCount(), 2u + 1u);  // the fort brought its turret
  for (int i = 0; i < 6; ++i) {
    ActionActor* soldier = engine.Spawn(units.FindUnit(10), 200 + 10 * float(i), 290, 0, 4);
    ASSERT_NE(soldier, nullptr);
    soldier->positionNode->SetSpeed(-4, 0);
  }

  CDrawMgr* drawMgr = Global::GetInstance()->drawMgr;
  int drawn = 0;
  for (int frame = 0; frame < 60; ++frame) {
    engine.Step(1);
    const int before = drawMgr->PacketCount();
    engine.Draw();
    engine.DrawMinimap();
    drawn = drawMgr->PacketCount() - before;
    ASSERT_TRUE(game.Frame());
  }
  // The border wall (tile column 0) holds the lord half a pixel clear.
  EXPECT_FLOAT_EQ(lord->positionNode->x, 32.0f + 10.0f + 0.5f);
  EXPECT_LT(lord->hp, lord->unit->maxHp);  // the soldiers reached him
  EXPECT_GT(drawn, 4);
  engine.Release();
  EXPECT_EQ(game.LogCount("unit table"), 0u);
}

}  // namespace
