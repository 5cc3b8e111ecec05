// Tests of the battle's drawing: shadows by terrain, the ground sub-image kept or built alone, the remaining-time tint and the sky band.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/SkyBand.h"
#include "modes/dori/root/TimeColor.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/modes/dori/battle/DrawProbe.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "world/chars/CCharacterSkeleton.h"

namespace {

constexpr int kSkyPeriodMs = 10000;

using battletest::DrawProbe;

// A battle is started on a chosen terrain, its characters are swapped for probes that record how
// they were drawn, and the results are read from the probes, the drawables or the draw manager's
// packets. The battle must go before the probes it points to, and those are destroyed ahead of
// battle_, hence the reset in the destructor.
class BattleDrawTest : public roottest::RootFixture {
 protected:
  BattleDrawTest() {
    Balance({roottest::BalanceRow("Version", 1), roottest::BalanceRow("Reserved", 0),
             roottest::BalanceRow("GoddessPrice", 100, 100), roottest::BalanceRow("SkyScrollMs", kSkyPeriodMs)});
    root_ = SeatRoot(kDoriBattleSceneId);
  }
  ~BattleDrawTest() override { battle_.reset(); }

  // A pack of tiny pictures of those names in the texture slot, none built.
  void Sheet(int slot, std::initializer_list<const char*> names) {
    // The order of the names sets the sub-image index: in {"0", "128"} the picture named 128 has
    // index 1.
    battletest::LoadSheet(graphics_, folder_, slot, names);
  }
  bool Built(int slot, const char* name) { return battletest::IsBuilt(graphics_, slot, name); }
  void Build(int slot, const char* name) { ASSERT_GE(graphics_.BuildCatByName(slot, name), 0); }

  // Monster team 0 of no table: the hero alone, on the terrain asked for.
  CDoriBattle& Start(int terrain, const char* label = "") {
    battle_ = std::make_unique<CDoriBattle>();
    // The terrain sits in the upper 16 bits and the team in the lower ones. The returned reference
    // lasts only until the next Start, which replaces the battle.
    battle_->Init(terrain << 16, label);
    return *battle_;
  }
  // The hero's and one extra slot's characters become probes.
  void Probe() {
    // The probes are shared by all cases of a test, so their counts start over each time. Slot 7
    // leaves a gap behind the hero to tell pool slot and drawing index apart.
    for (DrawProbe* probe : {&hero_, &enemy_}) probe->placed = probe->shadows = 0;
    battle_->SetPlayer(&hero_);
    battle_->Actor(7).inUse = true;
    battle_->Actor(7).character = &enemy_;
  }

  CDoriZemra* root_ = nullptr;
  std::unique_ptr<CDoriBattle> battle_;
  hgtools::ScratchGameFolder folder_;
  DrawProbe hero_;
  DrawProbe enemy_;
};

TEST_F(BattleDrawTest, ActorsAreDrawnInPoolOrderWithShadowsExceptOnTerrainNine) {
  struct Case {
    int terrain;
    int shadows;
  };
  for (const Case c : {Case{0, 1}, Case{8, 1}, Case{9, 0}, Case{10, 1}}) {
    SCOPED_TRACE(c.terrain);
    Start(c.terrain);
    Probe();
    battle_->Draw();
    EXPECT_EQ(hero_.placed, 1);
    EXPECT_EQ(enemy_.placed, 1);
    EXPECT_EQ(hero_.shadows, c.shadows);
    EXPECT_EQ(enemy_.shadows, c.shadows);
    EXPECT_EQ(hero_.depthBias, 0);
    EXPECT_EQ(enemy_.depthBias, 1) << "the running index, not the pool slot";
  }
}

// Terrain t uses slot 24 + t / 2 and picture t % 2, so 0 is the first picture of slot 24 and 3 the
// second of slot 25.
TEST_F(BattleDrawTest, APlainBattleBuildsItsGroundAloneAndALabelledOneGivesItsOwnBack) {
  Sheet(24, {"0", "128"});
  Sheet(25, {"0", "128"});

  // Without a label: the other grounds go, whoever built them.
  Build(24, "128");
  Build(25, "0");
  CDoriBattle& plain = Start(0);
  EXPECT_TRUE(Built(24, "0"));
  EXPECT_FALSE(Built(24, "128"));
  EXPECT_FALSE(Built(25, "0"));
  // Zero means the battle has nothing to release at exit, which is why the ground is still built
  // after Exit.
  EXPECT_EQ(plain.LoadedGroundId(), 0);
  ASSERT_NE(plain.GroundDrawable(), nullptr);
  EXPECT_EQ(plain.GroundDrawable()->packet.textureId, MakeSubTextureId(24, 0));
  plain.Exit();
  EXPECT_TRUE(Built(24, "0")) << "a ground built alone stays for the next battle";

  // With a label: terrain 3 is slot 25's second picture, built beside the others and released at exit.
  CDoriBattle& labelled = Start(3, "150");
  EXPECT_TRUE(Built(24, "0"));
  EXPECT_TRUE(Built(25, "128"));
  EXPECT_EQ(labelled.LoadedGroundId(), MakeSubTextureId(25, 1));
  EXPECT_EQ(labelled.GroundDrawable()->packet.textureId, MakeSubTextureId(25, 1));
  labelled.Exit();
  EXPECT_FALSE(Built(25, "128"));
  EXPECT_TRUE(Built(24, "0"));
  EXPECT_EQ(labelled.LoadedGroundId(), 0);

  // A ground someone else holds keeps that hold after the battle.
  Build(25, "128");
  // The picture was built before the battle began, so the battle does not count it as its own and
  // leaves it alone at exit.
  Start(3, "150").Exit();
  EXPECT_TRUE(Built(25, "128"));
}

TEST_F(BattleDrawTest, ATerrainPastTheGroundSlotsLoadsNothingAndDrawsNoGroundPicture) {
  Sheet(24, {"0", "128"});
  Build(24, "0");
  CDoriBattle& battle = Start(28, "");  // slot 38: a town's pictures, not a ground
  EXPECT_TRUE(Built(24, "0")) << "nothing released for a ground that is not there";
  ASSERT_NE(battle.GroundDrawable(), nullptr);
  EXPECT_EQ(battle.GroundDrawable()->packet.textureId, kNoTexture);
  // Drawing must also work with a ground drawable that has no texture.
  battle.Draw();
}

// From 15 seconds upward everything is white, and at 0 both are pure red. In between, the ground
// takes the strong ramp and the actors the pale one, so 10 seconds is the case that shows a mix-up
// of the two.
TEST_F(BattleDrawTest, TheGroundAndTheActorsTakeTheRemainingTimeTint) {
  struct Case {
    int remainMs;
    uint32_t ground;
    uint32_t actors;
  };
  const Case cases[] = {
      {15010, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {15000, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {10000, GetTimeColor(10000, kTimeColorStrong), GetTimeColor(10000, kTimeColorPale)},
      {0, 0xFFFF0000u, 0xFFFF0000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remainMs);
    CDoriBattle& battle = Start(0);
    Probe();
    root_->QuestTimer().SetRemain(c.remainMs);
    battle.Draw();
    ASSERT_NE(battle.GroundDrawable(), nullptr);
    for (uint32_t corner : battle.GroundDrawable()->packet.colour) EXPECT_EQ(corner, c.ground);
    EXPECT_EQ(hero_.colour, c.actors);
    EXPECT_EQ(enemy_.colour, c.actors);
  }
  // The middle expectations come from GetTimeColor itself, so without this check a function that
  // always returned white would pass them.
  EXPECT_NE(GetTimeColor(10000, kTimeColorStrong), 0xFFFFFFFFu) << "the middle case must tint";
}

// The band starts at -640 plus 640 times the part of the period gone by: 12500 ms leaves 2500 of
// 10000, so -640 + 160 = -480. A negative time keeps its sign and gives -960; three tiles would
// then end at 960, so a fourth is needed to reach 1280.
TEST_F(BattleDrawTest, TheSkyBandStartsByTheTimeAndCoversTheScreen) {
  struct Case {
    int32_t remainMs;
    int32_t periodMs;
    float firstX;
    int tiles;
  };
  const Case cases[] = {
      {0, 10000, -640.0f, 3},      {5000, 10000, -320.0f, 3}, {12500, 10000, -480.0f, 3},
      {9990, 10000, -0.64f, 3},    {-5000, 10000, -960.0f, 4},
      {7000, 0, -640.0f, 3},       // no period: the band stands still, nothing divides
      {7000, -300, -640.0f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.remainMs << " ms, period " << c.periodMs);
    const sky::Band band = sky::BandAt(c.remainMs, c.periodMs, CDoriBattle::kSkyTileWidth, CDoriBattle::kSkyTileWidth,
                                       CDoriBattle::kSkyCoverWidth);
    EXPECT_NEAR(band.firstX, c.firstX, 0.001f);
    EXPECT_EQ(band.tiles, c.tiles);
  }
}

TEST_F(BattleDrawTest, TheSkyPictureIsBuiltOnLookupAndAMissingNameFallsBackToTheFirstImage) {
  Sheet(CDoriZemra::kBackLayerSlot, {"0", "64"});
  struct Case {
    const char* what;
    int32_t skyIndex;
    bool found;
    int index;
  };
  const Case cases[] = {{"sky 1 is named 64", 1, true, 1}, {"sky 5 has no picture", 5, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root_->skyIndex = c.skyIndex;
    const sky::Picture picture = sky::PictureOf(*root_);
    EXPECT_EQ(picture.found, c.found);
    // Sky 5 has no picture of its own name, so the id points at index 0 while found stays false;
    // the sizes are checked only for a picture that was found.
    EXPECT_EQ(picture.textureId, MakeSubTextureId(CDoriZemra::kBackLayerSlot, c.index));
    if (c.found) {
      EXPECT_TRUE(Built(CDoriZemra::kBackLayerSlot, "64")) << "looking the picture up builds it";
      EXPECT_EQ(picture.width, 4);
      EXPECT_EQ(picture.height, 4);
      EXPECT_FLOAT_EQ(picture.bandHeight, 344.0f);
    }
  }
  EXPECT_FLOAT_EQ(sky::BandHeightOf(384), 344.0f);
  EXPECT_FLOAT_EQ(sky::BandHeightOf(385), 460.0f) << "a picture taller than 384 rows holds the tall band";
}

TEST_F(BattleDrawTest, TheSkyIsDrawnFromTheBalancePeriodAndAZeroPeriodNeverDivides) {
  Sheet(CDoriZemra::kBackLayerSlot, {"0", "64"});
  for (const int32_t period : {kSkyPeriodMs, 0}) {
    SCOPED_TRACE(period);
    // The old balance is deleted by hand because setting a new one replaces the pointer. This
    // comes before Start so that the battle begins with the new period.
    delete global_->doriBalance;
    Balance({roottest::BalanceRow("Version", 1), roottest::BalanceRow("Reserved", 0),
             roottest::BalanceRow("GoddessPrice", 100, 100),
             roottest::BalanceRow("SkyScrollMs", static_cast<float>(period))});
    root_->skyIndex = 1;
    CDoriBattle& battle = Start(0);
    EXPECT_TRUE(Built(CDoriZemra::kBackLayerSlot, "64")) << "the root's sky picture is built for the battle";
    ASSERT_NE(battle.SkyDrawable(0), nullptr);
    ASSERT_NE(battle.SkyDrawable(1), nullptr);
    EXPECT_EQ(battle.SkyDrawable(0)->packet.textureId, MakeSubTextureId(CDoriZemra::kBackLayerSlot, 1));
    root_->QuestTimer().SetRemain(5000);
    // Emptying the queue first leaves only the sky's packets to be counted.
    global_->drawMgr->Flush();
    battle.DrawSky();
    // Half of the 10000 ms period moves the band by half a tile, from -640 to -320; with no period
    // it stays at -640.
    const float first = period > 0 ? -320.0f : -640.0f;
    ASSERT_EQ(global_->drawMgr->PacketCount(), 3);
    for (int i = 0; i < 3; ++i) {
      const DrawPacket& tile = global_->drawMgr->OrderedPacket(i);
      EXPECT_FLOAT_EQ(tile.x, first + 640.0f * static_cast<float>(i));
      EXPECT_EQ(tile.layer, 1);
      EXPECT_EQ(tile.colour[0], 0xFFFF7F20u) << "the strong tint of 5 s";
    }
    global_->drawMgr->Flush();
  }
}

TEST_F(BattleDrawTest, TheBackgroundsDrawablesGoWithTheBattle) {
  const int before = global_->drawMgr->LiveDrawTexCount();
  CDoriBattle& battle = Start(0);
  // The three are the ground drawable and the two sky drawables. Starting again must release the
  // old ones before making new ones, or the count would grow to six.
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), before + 3);
  battle.Init(0, "");  // a second start makes them anew, none left over
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), before + 3);
  battle_.reset();
  EXPECT_EQ(global_->drawMgr->LiveDrawTexCount(), before);
}

}  // namespace
