// Tests of the knight battle's HUD and view: the tool panel with an icon per tool in reserve, shown only in free play, the camera following the knight or standing where a pan left it, and the wait that holds the state machine.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/CWin32Graphics.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/DrawPacket.h"
#include "tests/modes/knight/battle/KnightBattleFixture.h"

namespace {

using namespace knightbattletest;

class KnightBattleDrawTest : public KnightBattleFixture {
 protected:
  KnightBattleDrawTest() {
    WriteMap(40, 22, {{20, 10, kKnightId}, {22, 10, kSageId}});
    Start();
    battle_->events->utt = root_->stageUtt.get();
    for (int i = 0; i < CKnightZemra::kTools; ++i) root_->toolIcons[i] = static_cast<int16_t>(i + 2);
    Frame();
  }
  // The HUD sheet's packets of one PostDraw.
  std::vector<DrawPacket> HudSheetPackets() {
    global_->drawMgr->Flush();
    battle_->PostDraw();
    std::vector<DrawPacket> found;
    for (int i = 0; i < global_->drawMgr->PacketCount(); ++i) {
      const DrawPacket& packet = global_->drawMgr->OrderedPacket(i);
      if (packet.textureId == 16) found.push_back(packet);
    }
    global_->drawMgr->Flush();
    return found;
  }
};

TEST_F(KnightBattleDrawTest, ThePanelShowsAnIconPerToolInReserveFromTheBottomUp) {
  battle_->knight->toolReserve = 3;
  const std::vector<DrawPacket> packets = HudSheetPackets();
  ASSERT_EQ(packets.size(), 4u);
  int icons = 0;
  for (const DrawPacket& packet : packets) {
    if (packet.width != 32.0f) continue;  // the 48 x 224 panel
    // Icon i at (16, 216 - 32 i) from cell (icon index x 32, 0); the icon list gives index i + 2.
    const int i = static_cast<int>((216.0f - packet.y) / 32.0f);
    EXPECT_FLOAT_EQ(packet.x, 16.0f);
    EXPECT_FLOAT_EQ(packet.srcU, static_cast<float>(32 * (i + 2)));
    ++icons;
  }
  EXPECT_EQ(icons, 3);
  // A reserve beyond the icon list draws only the list.
  battle_->knight->toolReserve = 9;
  EXPECT_EQ(HudSheetPackets().size(), 1u + CKnightZemra::kTools);
}

TEST_F(KnightBattleDrawTest, TheHudShowsOnlyInFreePlay) {
  struct Case {
    const char* name;
    int32_t state;
    uint8_t choiceOpen;
    bool shown;
  };
  const Case cases[] = {
      {"play", CKnightBattle::kStatePlay, 0, true},
      {"pause menu", CKnightBattle::kStatePause, 0, true},
      {"choice window", CKnightBattle::kStatePlay, 1, false},
      {"defeat", CKnightBattle::kStateDefeat, 0, false},
      {"spell", CKnightBattle::kStateSpell, 0, false},
      {"retry", CKnightBattle::kStateRetry, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    battle_->state = c.state;
    battle_->choiceOpen = c.choiceOpen;
    EXPECT_EQ(HudSheetPackets().empty(), !c.shown);
  }
}

TEST_F(KnightBattleDrawTest, TheCameraFollowsTheKnightUnlessAPanHoldsIt) {
  float x = 0.0f, y = 0.0f;
  graphics_.GetCameraOffset(x, y);
  // The knight's tile centre (656, 336) less the half view.
  EXPECT_FLOAT_EQ(x, 416.0f);
  EXPECT_FLOAT_EQ(y, 201.0f);
  battle_->events->panOn = 1;
  battle_->events->panFrames = 0;
  graphics_.SetCameraOffset(5.0f, 7.0f);
  Frames(2);
  graphics_.GetCameraOffset(x, y);
  EXPECT_FLOAT_EQ(x, 5.0f) << "a pan that has run out holds the camera";
  EXPECT_FLOAT_EQ(y, 7.0f);
  battle_->events->panOn = 0;
  Frame();
  graphics_.GetCameraOffset(x, y);
  EXPECT_FLOAT_EQ(x, 416.0f);
}

TEST_F(KnightBattleDrawTest, AWaitHoldsEverythingButTheAnimations) {
  battle_->wait = 3;
  battle_->state = CKnightBattle::kStateSpell;
  Frames(3);
  EXPECT_EQ(battle_->wait, 0);
  EXPECT_EQ(battle_->state, CKnightBattle::kStateSpell) << "the state machine waited";
  EXPECT_EQ(battle_->panStarted, 0);
  Frame();
  EXPECT_EQ(battle_->panStarted, 1) << "the spell's look at the sage starts once the wait is over";
}

}  // namespace
