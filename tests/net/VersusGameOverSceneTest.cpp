// Tests of the versus game over over a real session: where the cards stand, the cursor over the members' slots and its guide.
#include <gtest/gtest.h>

#include <memory>

#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/versus/CDoriAdhocGameover.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/system/CGeneralWindow.h"
#include "tests/frontend/MenuTestSupport.h"
#include "tests/net/VersusScenesKit.h"

namespace sessiontest {
namespace {

// ---- The game over cards ----

TEST(VersusGameOverCards, AnchorsFollowThePlayerCount) {
  // The x values are the left (195), middle (640) and right (1044) places. A slot may lie at or
  // past the player count, because members who leave make gaps: two players can hold slots 0 and
  // 3, and slot 3 then stands on the right.
  struct Case {
    int entries;
    int slot;
    float x;
    float y;
  } cases[] = {{1, 0, 640, 128},  {1, 1, 640, 128},  {1, 2, 640, 424},  {1, 3, 640, 424},
               {2, 0, 195, 360},  {2, 1, 1044, 360}, {2, 3, 1044, 360}, {3, 0, 195, 360},
               {3, 1, 1044, 128}, {3, 2, 1044, 424}, {3, 3, 1044, 360}, {4, 0, 195, 128},
               {4, 1, 1044, 128}, {4, 2, 195, 424},  {4, 3, 1044, 424}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << " players, slot " << c.slot);
    const CDoriAdhocGameover::Anchor anchor = CDoriAdhocGameover::CardAnchor(c.entries, c.slot);
    EXPECT_FLOAT_EQ(anchor.x, c.x);
    EXPECT_FLOAT_EQ(anchor.y, c.y);
  }
}

TEST_F(VersusScenesTest, TheGameOverCursorStepsOverEmptySlots) {
  ASSERT_TRUE(StartAsOwner());
  ASSERT_NE(PeerEnters(2), nullptr);
  ASSERT_NE(PeerEnters(3), nullptr);
  // Slot 2 must be held, or stepping over slot 1 would have no target.
  ASSERT_TRUE(Session().IsSlotAssigned(2));
  // Slot 1's member goes: the members hold slots 0 and 2.
  Session().FreeAUID(1);
  // The record has a slot number of its own beside the table. Slots run from 0 to 3, so 4 names
  // none of them.
  Session().Record(1)->SetAuid(4);
  SeatOnlineRoot(CDoriAdhocGameover::kSceneId);
  scene_ = std::make_unique<CDoriAdhocGameover>();
  scene_->Init(0, "");
  auto& gameOver = Scene_<CDoriAdhocGameover>();
  // From 0 the cursor passes the empty slot 1 and stops at 2.
  Press(logical_key::kRight);
  EXPECT_EQ(gameOver.Cursor(), 2);
  Step();
  // Slot 3 is empty too, so the next step to the right wraps round to 0.
  Press(logical_key::kRight);
  EXPECT_EQ(gameOver.Cursor(), 0);
  EXPECT_EQ(gameOver.DesignState(), CDoriAdhocGameover::kDesignGameOver);
}

TEST_F(VersusScenesTest, TheGameOverCursorSoundsOnlyWhenItMoves) {
  // Listens from before the scene exists, so a sound made by Init would be heard as well.
  menutest::EffectSetup sounds(*global_);
  ASSERT_TRUE(StartAsOwner());
  SeatOnlineRoot(CDoriAdhocGameover::kSceneId);
  scene_ = std::make_unique<CDoriAdhocGameover>();
  scene_->Init(0, "");
  auto& gameOver = Scene_<CDoriAdhocGameover>();
  EXPECT_EQ(sounds.Heard(), menutest::kSilence);
  // Alone, the cursor has nowhere to go.
  for (int key : {logical_key::kLeft, logical_key::kRight}) {
    Press(key);
    EXPECT_EQ(gameOver.Cursor(), 0) << "key " << key;
    EXPECT_EQ(sounds.Heard(), menutest::kSilence) << "key " << key;
    Step();
  }
  // With a second member it moves, and says so.
  ASSERT_NE(PeerEnters(2), nullptr);
  // The second member entered while the scene was already open, so the held slots are looked up
  // after Init and the cursor can go from 0 to 1.
  Press(logical_key::kRight);
  EXPECT_EQ(gameOver.Cursor(), 1);
  EXPECT_EQ(sounds.Heard(), CSoundMgr::kCursor);
}

TEST_F(VersusScenesTest, TheGameOverCursorMarkIsItsOwnNotTheTextAnotherScreenLeft) {
  GiveTexts();
  ASSERT_TRUE(StartAsOwner());
  SeatOnlineRoot(CDoriAdhocGameover::kSceneId);
  constexpr int kMarkSlot = 19;
  // Puts another screen's text into the slot that the cursor mark uses. If the scene drew the slot
  // without writing it first, the first cell would still hold the "C" of "Continue".
  SetTextSlot(0, "Continue", kMarkSlot, 0, 0.0f, 0);
  scene_ = std::make_unique<CDoriAdhocGameover>();
  scene_->Init(0, "");
  scene_->Draw();
  const GlyphCell& first = global_->fontDevice->Slot(kMarkSlot).cells[0];
  // One glyph code is two bytes. They are read as unsigned because a plain char may be negative
  // for values above 127.
  const auto* mark = reinterpret_cast<const uint8_t*>(CGeneralWindow::kCursorMark);
  EXPECT_EQ(first.code[0], mark[0]);
  EXPECT_EQ(first.code[1], mark[1]);
}

}  // namespace
}  // namespace sessiontest
