// The effect pool: spawning and its refusals, the draw-group rule, clearing, the slot's stepping and layout helpers, and the layout switch.
#include "world/effect/EffectPool.h"

#include <gtest/gtest.h>

#include "runtime/draw/CDrawTex.h"
#include "tests/world/effect/EffectTestSupport.h"
#include "tools/writers/LogCapture.h"

namespace {

using effecttest::EffectFixture;
// Checks the pool's own rules apart from the scripts, mostly with a type that has none, so that
// values written by hand are not changed by an update. An effect enters through EffectEntry, which
// picks the slot and prepares its sprite; EffectUpdateAll then steps it and EffectDrawAll submits
// its packets to the draw manager. Layout, look and draw group are shared settings outside the
// slots, so a test sets them before the call that depends on them. The sprites belong to the draw
// manager and are gone once it is deleted.
class EffectPoolTest : public EffectFixture {};

// Type 3 has no script: its slots stay active and invisible.
constexpr int kSilentType = 3;

TEST_F(EffectPoolTest, TheLowestFreeSlotIsTakenUntilThePoolIsFull) {
  for (int i = 0; i < kEffectSlotCount; ++i) ASSERT_EQ(Spawn(kSilentType), i);
  EXPECT_EQ(Spawn(kSilentType), -1) << "the 513th effect";
  // Freeing one slot in the middle leaves a single place to go, so the next spawn must return 200
  // and the one after it must fail again.
  Slot(200).Reset();
  EXPECT_EQ(Spawn(kSilentType), 200);
  EXPECT_EQ(Spawn(kSilentType), -1);
}

TEST_F(EffectPoolTest, TypesOutsideTheTableAreRefusedWithOneLine) {
  for (int type : {0, -1, 142, 100000}) {
    // A new capture for each type keeps the count to the lines of one refusal.
    hgtools::LogCapture log;
    EXPECT_EQ(Spawn(type), -1) << type;
    EXPECT_EQ(log.Count(), 1u) << type;
  }
  EXPECT_EQ(ActiveCount(), 0);
  for (int type : {kEffectTypeFirst, kEffectTypeLast}) EXPECT_GE(Spawn(type), 0) << type;
}

TEST_F(EffectPoolTest, EntryFillsTheSlotAndItsSprite) {
  EffectSetSmallLayout(true);
  const int world = EffectEntry(1, 2, 10.0f, 20.0f, 30.0f, kSilentType, 4, 1.5f, 2.5f);
  // The layout changes between the two spawns, yet the first sprite still reads classic 1 below:
  // the flag is taken at entry and does not follow a later switch.
  EffectSetSmallLayout(false);
  const int screen = EffectEntry(0, 4, 1.0f, 2.0f, 3.0f, kSilentType, 0, 0.0f, 0.0f);
  const EffectSlot& s = Slot(world);
  EXPECT_EQ(s.active, 1);
  // Entry does not run the script; its set-up waits for the first update.
  EXPECT_EQ(s.started, 0);
  EXPECT_EQ(s.x, 10.0f) << "spawn positions are not converted";
  EXPECT_EQ(s.y, 20.0f);
  EXPECT_EQ(s.z, 30.0f);
  EXPECT_EQ(s.group, 4);
  EXPECT_EQ(s.p1, 1.5f);
  EXPECT_EQ(s.p2, 2.5f);
  EXPECT_EQ(s.texture, 70);
  ASSERT_NE(s.sprite, nullptr);
  EXPECT_EQ(s.sprite->OwnerId(), kEffectOwnerId);
  EXPECT_EQ(s.sprite->packet.kind, DrawPacket::kDrawTexSprite);
  EXPECT_EQ(s.sprite->packet.layer, 2);
  EXPECT_EQ(s.sprite->packet.classic, 1);
  EXPECT_EQ(Slot(screen).sprite->packet.kind, DrawPacket::kScreenSpriteCopy);
  EXPECT_EQ(Slot(screen).sprite->packet.layer, 4);
  EXPECT_EQ(Slot(screen).sprite->packet.classic, 0);
}

TEST_F(EffectPoolTest, OnlyTheCurrentGroupOrGroupZeroIsDrawn) {
  struct Case {
    int slotGroup, currentGroup;
    bool drawn;
  };
  // A slot is hidden only when both groups are non-zero and differ: group 2 is hidden under 1 but
  // drawn under 2 and 0, and group 0 is drawn under any of the groups tried.
  const Case cases[] = {{2, 1, false}, {2, 2, true}, {2, 0, true}, {0, 1, true}, {0, 6, true}, {1, 2, false}};
  for (const Case& c : cases) {
    EffectClearAll();
    EffectEntry(1, 3, 0.0f, 0.0f, 0.0f, kSilentType, c.slotGroup, 0.0f, 0.0f);
    EffectSetDrawGroup(c.currentGroup);
    EXPECT_EQ(DrawnPackets(), c.drawn ? 1 : 0) << c.slotGroup << " under " << c.currentGroup;
  }
}

TEST_F(EffectPoolTest, TiledSlotsDrawAsAGrid) {
  const int index = Spawn(kSilentType);
  Slot(index).sprite->SetDestRect(0.0f, 0.0f, 64.0f, 64.0f);
  Slot(index).sprite->SetSrcRect(0.0f, 0.0f, 64.0f, 64.0f);
  EXPECT_EQ(DrawnPackets(), 1);
  Slot(index).tiled = 1;
  // One slot can submit many packets, so a packet count equals the number of drawn slots only
  // while none is tiled.
  EXPECT_EQ(DrawnPackets(), CDrawTex::kDefaultTileCount * CDrawTex::kDefaultTileCount);
}

TEST_F(EffectPoolTest, ClearAllLeavesEverySlotFreeAndWhite) {
  for (int i = 0; i < 20; ++i) {
    const int index = Spawn(kSilentType);
    Slot(index).alpha = Slot(index).red = 3;
    Slot(index).texture = 73;
    Slot(index).counter = 9;
  }
  EffectClearAll();
  for (int i = 0; i < kEffectSlotCount; ++i) {
    const EffectSlot& s = Slot(i);
    ASSERT_EQ(s.active, 0) << i;
    ASSERT_EQ(s.type, 0) << i;
    // One sum stands for four channels at 255, 1020 in total. A slot left with alpha and red at 3
    // would give 516.
    ASSERT_EQ(s.alpha + s.red + s.green + s.blue, 4 * 255) << i;
    ASSERT_EQ(s.texture, 70) << i;
    ASSERT_EQ(s.counter, 0) << i;
    ASSERT_EQ(s.scaleX, 1.0f) << i;
  }
  EXPECT_EQ(DrawnPackets(), 0);
}

TEST_F(EffectPoolTest, StepParamAndStepAlphaReportReachingTheTarget) {
  EffectSlot s;
  int calls = 0;
  while (!s.StepAlpha(10, -10)) ASSERT_LT(++calls, 100);
  // The counter holds only the calls that returned false, so the one that arrived is added. From
  // 255, 24 steps of -10 leave 15, still above the target of 10, and the 25th leaves 5.
  EXPECT_EQ(calls + 1, 25);
  // The value is not pulled back to the target when a step passes it.
  EXPECT_EQ(s.alpha, 5);
  EXPECT_TRUE(s.StepParam(8, 8));
  EXPECT_FALSE(s.StepParam(100, 0)) << "a zero step never arrives";
  EXPECT_FALSE(s.StepParam(0, 0));
}

TEST_F(EffectPoolTest, TheLargeLayoutConvertsMovesAndDoublesSizes) {
  struct Case {
    bool small;
    float x, drawWidth, srcWidth;
  };
  // Positions and sizes grow by different factors: 30 units become 30 / 0.375 = 80 pixels in the
  // large layout, while a source width of 16 only doubles to 32, and its drawn width at scale 1.5
  // goes from 24 to 48.
  for (const Case& c : {Case{true, 30.0f, 24.0f, 16.0f}, Case{false, 80.0f, 48.0f, 32.0f}}) {
    EffectSetSmallLayout(c.small);
    EffectSlot& s = Slot(Spawn(kSilentType));
    s.SetPosition(30.0f, 0.0f);
    EXPECT_FLOAT_EQ(s.x, c.x);
    s.MoveBy(30.0f, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(s.x, 2.0f * c.x);
    // Depth is added as given in both layouts; only x and y are converted.
    EXPECT_EQ(s.z, 5.0f);
    s.srcW = s.srcH = 16.0f;
    s.scaleX = s.scaleY = 1.5f;
    EXPECT_EQ(s.GetDrawWidth(), static_cast<int>(c.drawWidth));
    s.SetTexture(71, 1.0f);
    EXPECT_EQ(s.sprite->packet.srcW, c.srcWidth);
    EXPECT_EQ(s.sprite->packet.textureId, 71);
  }
}

TEST_F(EffectPoolTest, ColoursAreHeldToAByteEach) {
  EffectSlot& s = Slot(Spawn(kSilentType));
  s.alpha = 300;
  s.red = -20;
  s.green = 0x12;
  s.blue = 0x34;
  s.ApplyColor(2);
  // Alpha 300 is cut to 0xFF and red -20 to 0 before packing, so neither spills into the
  // neighbouring channel.
  EXPECT_EQ(s.sprite->packet.colour[0], 0xFF001234u);
  EXPECT_EQ(s.sprite->packet.blend, 2);
  s.ApplyColorAlpha(0, 1);
  // The alpha passed in takes the place of the slot's own, while red, green and blue still come
  // from the slot.
  EXPECT_EQ(s.sprite->packet.colour[3], 0x00001234u);
}

TEST_F(EffectPoolTest, CopyFromKeepsTheOwnSprite) {
  EffectSlot& a = Slot(Spawn(kSilentType, 5.0f, 6.0f, 7.0f));
  EffectSlot& b = Slot(Spawn(kSilentType));
  CDrawTex* own = b.sprite;
  b.CopyFrom(a);
  // Were the pointer copied too, both slots would draw through one sprite and the slot would lose
  // its own.
  EXPECT_EQ(b.sprite, own);
  EXPECT_EQ(b.x, 5.0f);
  EXPECT_EQ(b.p1, 7.0f);
}

TEST_F(EffectPoolTest, TheLayoutSwitchSetsThePoolsFlag) {
  global_->SetSmallLayout();
  EXPECT_TRUE(EffectSmallLayout());
  EXPECT_FALSE(EffectIsHighDefinition());
  global_->SetLargeLayout();
  EXPECT_FALSE(EffectSmallLayout());
  EXPECT_TRUE(EffectIsHighDefinition());
  SetLookFlag(true);
  EXPECT_FALSE(EffectIsHighDefinition()) << "the classic look";
}

TEST_F(EffectPoolTest, ATypeWithoutAScriptStaysActiveAndInvisible) {
  const int index = Spawn(kSilentType);
  for (int i = 0; i < 10; ++i) EffectUpdateAll();
  EXPECT_EQ(Slot(index).active, 1);
  // A packet colour of 0 has alpha 0. The slot stays taken until it is reset or cleared.
  EXPECT_EQ(Slot(index).sprite->packet.colour[0], 0u);
}

TEST_F(EffectPoolTest, TheSlotsForgetDrawablesOfADeletedManager) {
  Spawn(kSilentType);
  // As at shut-down: the text device goes first, then the manager with every drawable.
  delete global_->fontDevice;
  global_->fontDevice = nullptr;
  delete global_->drawMgr;
  global_->drawMgr = new CDrawMgr(&graphics_);
  // Spawning, updating and drawing must all cope with slots that have no sprite: the effect is
  // accepted but submits nothing until the sprites are made again.
  EXPECT_GE(Spawn(5), 0);
  EffectUpdateAll();
  EffectDrawAll();
  EXPECT_EQ(global_->drawMgr->PacketCount(), 0);
  EXPECT_EQ(Slot(0).sprite, nullptr);
  EffectRecreateSprites();
  EXPECT_NE(Slot(0).sprite, nullptr);
}

}  // namespace
