// The spawn hooks handed to the map controller: which units become actors of the engine and which go to the battle's sets instead.
#include <gtest/gtest.h>

#include "modes/princess/map/CPrincessMapCtr.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/units/PrincessSpawnHooks.h"
#include "tests/modes/princess/map/PrincessMapFixture.h"
#include "tools/writers/TileMapWriter.h"

namespace {

using PrincessSpawnThroughMapTest = princessmaptest::PrincessMapFixture;

TEST_F(PrincessSpawnThroughMapTest, OnlyUnitsWithoutAHookBecomeActors) {
  WriteMap("hooks.map", hgtools::TileMapWriter(4, 4));
  CPrincessMapCtr map;
  ASSERT_TRUE(map.Load("hooks.map", PRINCESS_MAPSETTING::kRight));
  UnitsAndEngine(map, {{.id = 2, .name = "walker", .category = 0},
                       {.id = 3, .name = "smoke", .category = 3},
                       {.id = 4, .name = "hidden", .category = 7},
                       {.id = 5, .name = "enemy", .category = 6},
                       {.id = 6, .name = "odd", .category = 13}});
  map.SpawnLayer(root_->unitTable.get(), CPrincessMapCtr::kStartLayer);
  map.categoryHandlers = PrincessSpawnHooks();
  CPrincessEffectSet effects;

  const struct {
    int32_t id;
    bool actor;
    int effects;
  } cases[] = {
      {2, true, 0},
      {3, false, 1},
      {4, false, 0},  // never shown
      {5, false, 0},  // no enemy set to take it: nothing, and no actor either
      {6, true, 0},   // a category past the table is an actor
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const int actorsBefore = Actors();
    const int effectsBefore = effects.ActiveCount();
    EXPECT_EQ(map.SpawnUnitById(c.id, 64.0f, 32.0f) != nullptr, c.actor);
    EXPECT_EQ(Actors() - actorsBefore, c.actor ? 1 : 0);
    EXPECT_EQ(effects.ActiveCount() - effectsBefore, c.effects);
  }
}

}  // namespace
