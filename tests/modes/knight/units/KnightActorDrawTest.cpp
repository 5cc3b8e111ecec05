// The knight battle's draw filter: the knight's states, afterimage, shadow, carried enemy and tool, the sage's blink and tint, and rung bells.
#include <gtest/gtest.h>

#include "runtime/anim/CAnimeSlot.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "tests/modes/knight/units/KnightUnitsFixture.h"
#include "tools/writers/AnimationTableWriter.h"

namespace {

using namespace knightunitstest;
using hgtools::UnitSpec;

// Tests seat the knight or the sage, or spawn a bell or a beast, set fields by hand and call
// knightactor::Draw directly. They then read back the actor's own packet and the packets entered
// in the shared draw manager. The return value is checked too: 0 when the filter has dealt with
// the actor, 1 when the engine is left to draw it. Nothing empties the manager between the calls
// of one test, so packet counts add up and the order of the calls matters.
class KnightActorDrawTest : public KnightUnitsFixture {
 protected:
  KnightActorDrawTest() {
    // The depths expected for the knight, 10 + 20 and 1 + 2 + 20, contain 20, which is half of
    // this cell size.
    UnitSpec knight = Unit(0, kKnightIndex);
    knight.cellSize = 40;
    UnitSpec bell = Unit(50, kBellIndex);
    bell.category = knightcategory::kBell;
    Build({knight, Unit(1, kPriestIndex), bell, Unit(20, kBeastIndex)});
  }
  // Two tests create a texture under this one id, so it is given back after each test. The other
  // tests release it without having created it.
  ~KnightActorDrawTest() override { ReleaseDrawTex(0x7700); }

  int Draw(ActionActor& actor) { return knightactor::Draw(Battle(), actor); }
  // The packets of a texture entered this frame.
  int Packets(int32_t texture) {
    int n = 0;
    CDrawMgr& manager = *global_->drawMgr;
    for (int i = 0; i < manager.PacketCount(); ++i) n += manager.OrderedPacket(i).textureId == texture;
    return n;
  }
  // Gives the first match in the manager's order, or null if the texture was not entered, so
  // callers assert on it before reading.
  const DrawPacket* Packet(int32_t texture) {
    CDrawMgr& manager = *global_->drawMgr;
    for (int i = 0; i < manager.PacketCount(); ++i) {
      if (manager.OrderedPacket(i).textureId == texture) return &manager.OrderedPacket(i);
    }
    return nullptr;
  }
};

TEST_F(KnightActorDrawTest, TheKnightIsDrawnByHisStateAndLeavesHisBodyBehindWhenKnockedOut) {
  ActionActor& actor = SeatKnight(0, 100, 200);
  KnightCtrl& knight = *Battle().knight;
  DrawPacket& sprite = actor.drawable->packet;
  sprite.textureId = 12;
  // Height counts in full and lift by half: y is 200 - 4 - 10 = 186. The depth takes the height
  // but nothing from the lift: 10 + 20 = 30.
  actor.height = 10;
  actor.lift = 8;
  actor.facingX = -1;
  actor.facingY = 0;

  knight.state = KnightCtrl::kFree;
  // Starts half transparent and additive, so that the free state has to restore full white and
  // alpha blending itself.
  sprite.SetColour(0x80FFFFFFu);
  sprite.blend = DrawPacket::kBlendAdd;
  EXPECT_EQ(Draw(actor), 0);
  EXPECT_EQ(sprite.colour[2], 0xFFFFFFFFu);
  EXPECT_EQ(sprite.blend, DrawPacket::kBlendAlpha);
  EXPECT_EQ(Packets(CToviActionEngine::kShadowTexture), 1);
  EXPECT_FLOAT_EQ(sprite.y, 200.0f - 4.0f - 10.0f);
  EXPECT_FLOAT_EQ(sprite.depth, 10.0f + 20.0f);
  EXPECT_EQ(Packets(12), 1);

  knight.afterimageTex = CreateDrawTex(CToviActionEngine::kDrawGroup, 0x7700);
  ASSERT_NE(knight.afterimageTex, nullptr);
  // A source corner away from 0 lets srcU 64 on the afterimage prove that the picture was copied
  // from the body's sprite.
  sprite.SetSrc({64, 32, 16, 16});
  knight.state = KnightCtrl::kKnockedOut;
  EXPECT_EQ(Draw(actor), 0);
  EXPECT_EQ(sprite.colour[0], 0x00FFFFFFu) << "only the afterimage shows";
  EXPECT_EQ(knight.afterimagePos[0], 100.0f);
  EXPECT_EQ(knight.afterimagePos[1], 200.0f);
  EXPECT_EQ(knight.afterimageFacing[0], -1.0f);
  EXPECT_EQ(knight.afterimageTex->packet.srcU, 64.0f);
  EXPECT_EQ(knight.afterimageTex->packet.textureId, 12);
  EXPECT_EQ(Packets(CToviActionEngine::kShadowTexture), 1) << "no shadow for the spirit";

  // His spirit fades in while the battle does not hold.
  knight.state = KnightCtrl::kSpirit;
  sprite.SetColour(0x00FFFFFFu);
  Draw(actor);
  EXPECT_EQ(sprite.blend, DrawPacket::kBlendAdd);
  // One draw adds 0x10 to the alpha byte. The next draw, made with wait at 60, must leave it
  // there.
  EXPECT_EQ(sprite.colour[3], 0x10FFFFFFu);
  Battle().wait = 60;
  Draw(actor);
  EXPECT_EQ(sprite.colour[3], 0x10FFFFFFu);
  Battle().wait = 0;
  knight.state = KnightCtrl::kRise;
  // Another step of 0x10 would give 0xF8 + 0x10 = 0x108, which no longer fits the alpha byte,
  // hence the cap.
  sprite.SetColour(0xF8FFFFFFu);
  Draw(actor);
  EXPECT_EQ(sprite.colour[0], 0xFFFFFFFFu) << "capped at full";
}

TEST_F(KnightActorDrawTest, TheKnightCarriesHisDizzyEnemyAndHoldsHisToolAtTheFramesAnchor) {
  ActionActor& actor = SeatKnight(0, 100, 200);
  KnightCtrl& knight = *Battle().knight;
  knight.state = KnightCtrl::kFree;
  actor.facingX = 0;
  actor.facingY = 1;
  actor.height = 2;
  // Spawned away from the knight, so that the target (100, 200) checked at the end can only come
  // from the carrying.
  ActionActor& carried = Spawn(20, 90, 180);
  knight.held = &carried;

  CCscvTable table;
  hgtools::ContainerWriter list;
  hgtools::AnimationFrame frame{.u = 0, .v = 0, .w = 16, .h = 16, .hold = 10, .type = tagAnimationTable::kStop};
  // The anchor moves the tool from the knight's position: x is 100 + 6 = 106, y is 200 - 2 - 4 =
  // 194 with his height of 2, and the rotation is taken over as 0.5.
  frame.owner = {6.0f, -4.0f, 0.5f};
  list.Add("anim", "", hgtools::AnimationTableWriter().Add("idle_d", {frame}).Bytes());
  table.Storage().Assign(list.Bytes());
  ASSERT_TRUE(table.LoadChecked("anim.dat", kAnimationRowSize, "tagAnimationTable"));
  CAnimeSlot slot;
  slot.Bind(&table, actor.drawable, "knight");
  // The tool's place is read from the frame this slot shows, so the table must be loaded, the slot
  // bound and the animation set before the first Draw.
  ASSERT_TRUE(slot.SetAnime("idle_d"));
  knight.anim = &slot;

  tagKnightToolBox sword{};
  knight.toolTex = CreateDrawTex(CToviActionEngine::kDrawGroup, 0x7700);
  ASSERT_NE(knight.toolTex, nullptr);
  knight.toolTex->packet.textureId = 33;
  Draw(actor);
  EXPECT_EQ(Packets(33), 0) << "no tool in hand";
  knight.tool = &sword;
  Draw(actor);
  const DrawPacket* tool = Packet(33);
  ASSERT_NE(tool, nullptr);
  EXPECT_FLOAT_EQ(tool->x, 106.0f);
  EXPECT_FLOAT_EQ(tool->y, 200.0f - 2.0f - 4.0f);
  EXPECT_FLOAT_EQ(tool->depth, 1.0f + 2.0f + 20.0f);
  EXPECT_FLOAT_EQ(tool->rotation, 0.5f);
  knight.toolTex->packet.textureId = -1;
  // The earlier tool packet is still counted, so the test compares totals instead of expecting 0.
  const int drawn = Packets(33);
  Draw(actor);
  EXPECT_EQ(Packets(33), drawn) << "a tool without a picture is not drawn";

  EXPECT_EQ(carried.facingY, 1.0f);
  EXPECT_EQ(carried.height, 30.0f);
  EXPECT_EQ(Target(carried).x, 100.0f);
  EXPECT_EQ(Target(carried).y, 200.0f);
  EXPECT_EQ(carried.positionNode->framesLeft, 2);
}

TEST_F(KnightActorDrawTest, TheSageBlinksWhileInvulnerableAndGlowsOnATileThatDoublesHerChant) {
  ActionActor& actor = SeatSage(1, 300, 100);
  PriestCtrl& sage = *Battle().sage;
  sage.lives = 1;
  struct Case {
    int32_t invulnerable, lives, timerSteps;
    uint8_t blend;
    uint32_t colour;
  };
  // Being invulnerable is not enough to light her: 3 and 17 give additive blending, 7 does not,
  // and 3 without lives does not either. Two timer steps change the colour alone.
  const Case cases[] = {
      {0, 1, 1, DrawPacket::kBlendAlpha, 0xFFFFFFFFu}, {3, 1, 1, DrawPacket::kBlendAdd, 0xFFFFFFFFu},
      {17, 1, 1, DrawPacket::kBlendAdd, 0xFFFFFFFFu}, {7, 1, 1, DrawPacket::kBlendAlpha, 0xFFFFFFFFu},
      {3, 0, 1, DrawPacket::kBlendAlpha, 0xFFFFFFFFu}, {0, 1, 2, DrawPacket::kBlendAlpha, 0xFFFFCF00u},
  };
  // All cases share one actor without a reset, so a plain case after a lit one also proves that
  // the blend is put back.
  for (const Case& c : cases) {
    sage.invulnerable = c.invulnerable;
    sage.lives = c.lives;
    sage.timerSteps = c.timerSteps;
    EXPECT_EQ(Draw(actor), 0);
    EXPECT_EQ(actor.drawable->packet.blend, c.blend) << "invulnerable " << c.invulnerable << " lives " << c.lives;
    EXPECT_EQ(actor.drawable->packet.colour[1], c.colour) << "timer steps " << c.timerSteps;
  }
  EXPECT_FLOAT_EQ(actor.drawable->packet.depth, 10.0f + 0.3f);
}

TEST_F(KnightActorDrawTest, ARungBellSwingsThroughFourCellsAndOthersAreLeftToTheEngine) {
  ActionActor& bell = Spawn(50, 100, 100);
  EXPECT_EQ(Draw(bell), 1);
  // Without this bit the same bell was left to the engine. It stays set for both draws because no
  // engine step runs here to clear it.
  bell.signalWord = knightactor::kBellRung;
  bell.stepCounter = 47;
  EXPECT_EQ(Draw(bell), 0);
  EXPECT_EQ(bell.drawable->packet.srcU, 96.0f);
  // Source offset 96 at step 47 is back to 0 at step 60, so the swing has started over by then.
  bell.stepCounter = 60;
  Draw(bell);
  EXPECT_EQ(bell.drawable->packet.srcU, 0.0f);
  EXPECT_EQ(Draw(Spawn(20, 100, 100)), 1);
}

}  // namespace
