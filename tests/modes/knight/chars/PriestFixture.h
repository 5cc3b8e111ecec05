// The sage tests' fixture: a knight map with an engine, the sage, the knight and the units that touch her, her balance row and layer 2 running the knight battle.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <memory>
#include <vector>

#include "modes/knight/chars/KnightCtrl.h"
#include "modes/knight/chars/PriestCtrl.h"
#include "runtime/anim/CAnimePool.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tools/sample/SampleBalanceRow.h"
#include "tools/writers/AnimationTableWriter.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitNameTables.h"

namespace priesttest {

// Unit ids of the fixture's table.
inline constexpr int32_t kSage = 1;
inline constexpr int32_t kKnight = 0;
inline constexpr int32_t kBeast = 20;
inline constexpr int32_t kGreard = 40;
inline constexpr int32_t kNoise = 50;
inline constexpr int32_t kPlainEffect = 302;
inline constexpr int32_t kLethalEffect = 301;
inline constexpr int32_t kLethalSlash = 258;
// The highest id of the deadly slashes; kPlainSlash is the very next one, so the pair tests the
// edge.
inline constexpr int32_t kLastLethalSlash = 260;
inline constexpr int32_t kPlainSlash = 261;
inline constexpr int32_t kWall = 1;  // the collision tile her terrain mask names
// Lethal compares pending damage with this, so it must stay the maximum HP given in her unit row.
inline constexpr int32_t kSageMaxHp = 10;

// Start builds the whole setting in order: map, engine, tables, actors, animation slot, and then
// the sage with her links to the knight and the timer. Tests then call Frame for time to pass and
// Hit for a touch. The engine is never stepped, so other actors stay where a test puts them and
// pending damage is kept instead of being taken off HP.
class PriestTest : public doritest::DoriFixture {
 protected:
  PriestTest() {
    AddLayers();
    // Her hits count only while layer 2 runs the battle; a test that wants the opposite writes
    // another id here.
    global_->seqManager->Layer(2).currentSceneId = 60;
    // 20000 leaves room for a setback of 5000 below the limit of 30000, so the full amount can be
    // seen.
    timer_.SetRemain(20000);
  }
  ~PriestTest() override {
    // The slots are released before the engine, because her slot is bound to a drawable of one of
    // the engine's actors.
    pool_.Release();
    engine_.reset();
    // The table hangs on a global pointer, so it is deleted and cleared here, and the global
    // dictionary emptied, to keep one test's data out of the next.
    delete global_->knightBalance;
    global_->knightBalance = nullptr;
    FreeCscvDictionary();
  }

  // The map, the units and "PRIEST_LIFE"; the sage at (sx, sy), the knight at (kx, ky).
  void Start(hgtools::TileMapWriter map, float lives, float sx, float sy, float kx, float ky) {
    folder_.Write("res/map.smp", map.Bytes());
    map_ = std::make_unique<CMapChip>();
    map_->Init(CMapChip::kStyleBattle);
    // The tiles are 32 pixels wide and high, which the tests use to turn positions into tiles.
    ASSERT_TRUE(map_->Load("res/map.smp", 32, 32, CMapChip::kKnight, 22, 23));
    engine_ = std::make_unique<CToviActionEngine>();
    ASSERT_TRUE(engine_->Setup(CToviActionEngine::kKnightOwner, map_.get()));

    hgtools::TableWriter balance(sizeof(hgtools::SampleModeBalanceRow));
    // The braces set every other value of the row to zero; only the first one, her lives, is
    // filled in.
    hgtools::SampleModeBalanceRow life{};
    std::snprintf(life.name, sizeof life.name, "PRIEST_LIFE");
    life.value[0] = lives;
    balance.AddRecord(life);
    hgtools::UnitTableWriter table;
    table.Add({.id = kKnight, .name = "knight", .kind = 1, .maxHp = 10, .box = {8, 8, 16}});
    // The terrain name makes wall tiles stop her, and the speed of 1 sets how long her walks take.
    table.Add({.id = kSage,
               .name = "sage",
               .kind = 2,
               .terrainNames = "WALL",
               .maxHp = kSageMaxHp,
               .box = {8, 8, 16},
               .named = {{knightunit::kSpeed, 1.0}}});
    table.Add({.id = kBeast, .name = "beast", .kind = 3, .maxHp = 3});
    table.Add({.id = kGreard, .name = "greard", .kind = 7, .maxHp = 30});
    table.Add({.id = kNoise, .name = "noise", .kind = 6, .maxHp = 3});
    table.Add({.id = kPlainEffect, .name = "spark", .kind = 15, .hitNames = "PRIEST", .maxHp = 1});
    table.Add({.id = kLethalEffect, .name = "doom", .kind = 15, .hitNames = "PRIEST", .maxHp = 1});
    // All three slashes have the same name and kind, so their ids alone can make the difference
    // between deadly and plain.
    for (int32_t id : {kLethalSlash, kLastLethalSlash, kPlainSlash}) {
      table.Add({.id = id, .name = "slash", .kind = 21, .maxHp = 1});
    }
    // The tables go straight into the global dictionary, and the loads below find them there by
    // file name instead of on disk.
    GlobalCscv().Assign(hgtools::ContainerWriter()
                            .Add("KnightBallance", "", balance.Bytes())
                            .Add("Units", "", table.Bytes())
                            .Bytes());
    global_->knightBalance = new CCscvTable();
    ASSERT_TRUE(global_->knightBalance->LoadChecked("KnightBallance.dat", 64, "KNIGHT_BALLANCE"));
    units_ = std::make_unique<CUnitTblReader>();
    // The name tables have to be in place before the load, which needs them to read words such as
    // WALL and PRIEST in the rows.
    units_->SetNameTables(KnightUnitNames());
    ASSERT_TRUE(units_->Load("Units.dat"));

    knightActor_ = Spawn(kKnight, kx, ky);
    knight_.actor = knightActor_;
    sageActor_ = Spawn(kSage, sx, sy);
    ASSERT_NE(sageActor_, nullptr);
    // The slot has to exist before Priest_Init, since anim_ is handed over by value and would
    // otherwise still be null.
    if (useMotions_) {
      pool_.Create(2);
      ASSERT_GE(pool_.AddAndGet(&motions_, sageActor_->drawable, "賢者", &anim_), 0);
    }
    ASSERT_NE(knightActor_, nullptr);
    Priest_Init(&sage_, sageActor_, nullptr, units_.get(), engine_.get(), &knight_, anim_);
    // The timer is linked after the set-up; a hurt or a noise writes to it, so no hit may be given
    // before this.
    sage_.timer = &timer_;
    knight_.sage = &sage_;
  }
  // An empty map of 16 by 16 tiles with the two 200 pixels apart on one line, beyond every
  // distance limit the tests check.
  void StartPlain(float lives = 3.0f) { Start({16, 16}, lives, 100.0f, 100.0f, 300.0f, 100.0f); }

  // Her motions, each one looping frame, in an animation slot on her drawable (from the next Start on).
  void UseMotions(std::initializer_list<const char*> names) {
    hgtools::AnimationTableWriter writer;
    for (const char* name : names) {
      // A single looping frame is enough, because the tests ask which motion plays and not how it
      // looks.
      writer.Add(name, {{.w = 32, .h = 32, .hold = 4, .type = tagAnimationTable::kLoop}});
    }
    // The rows live in the table's own storage, so Start can replace the global dictionary without
    // losing them.
    motions_.Storage().Assign(hgtools::ContainerWriter().Add("priestAnimTbl", "", writer.Bytes()).Bytes());
    ASSERT_TRUE(motions_.LoadChecked("priestAnimTbl.dat", kAnimationRowSize, "tagAnimationTable"));
    useMotions_ = true;
  }
  // The name of the motion she plays, "" without one.
  std::string Motion() const {
    const tagAnimationTable* row = anim_ != nullptr ? anim_->GetAnime() : nullptr;
    // The name is a field of fixed size that may be filled to its end, so the length is bounded
    // and not left to a terminator.
    return row != nullptr ? std::string(row->name, strnlen(row->name, sizeof row->name)) : "";
  }

  ActionActor* Spawn(int32_t unitId, float x, float y) {
    return engine_->Spawn(units_->FindUnit(unitId), x, y, 0.0f, 4);
  }
  int Hit(int32_t unitId) {
    // The position plays no part, as the hit rule is called directly and no collision is looked
    // for.
    ActionActor* other = Spawn(unitId, 0.0f, 0.0f);
    EXPECT_NE(other, nullptr);
    return Priest_OnHit(&sage_, other);
  }
  // One frame: her update, then her actor's node moves and the frame counter rises as the engine's step does.
  void Frame() {
    // The update comes first so that a target it sets is already walked towards in the same frame.
    Priest_Update(&sage_);
    sageActor_->positionNode->Update();
    ++sageActor_->stepCounter;
  }
  // Nothing here takes the damage off her HP, so being dead is read from the pending amount
  // reaching her maximum.
  bool Lethal() const { return sageActor_->pendingDamage >= kSageMaxHp; }
  float DistanceToKnight() const {
    // Height is left out, so this is the distance on the ground.
    const float dx = sageActor_->positionNode->x - knightActor_->positionNode->x;
    const float dy = sageActor_->positionNode->y - knightActor_->positionNode->y;
    return std::sqrt(dx * dx + dy * dy);
  }

  // Members are destroyed from the last to the first, which would free the units before the engine
  // whose actors point to them. The destructor therefore resets the engine itself.
  hgtools::ScratchGameFolder folder_;
  std::unique_ptr<CMapChip> map_;
  std::unique_ptr<CToviActionEngine> engine_;
  std::unique_ptr<CUnitTblReader> units_;
  CGameTimer timer_;
  CCscvTable motions_;
  bool useMotions_ = false;
  CAnimePool pool_{0};
  // Stays null when no motions were asked for; she then runs without animation and Motion returns
  // an empty name.
  CAnimeSlot* anim_ = nullptr;
  // The knight is never updated in these tests. He only supplies his actor and the fields the sage
  // reads or clears.
  KnightCtrl knight_;
  PriestCtrl sage_;
  ActionActor* knightActor_ = nullptr;
  ActionActor* sageActor_ = nullptr;
};

}  // namespace priesttest
