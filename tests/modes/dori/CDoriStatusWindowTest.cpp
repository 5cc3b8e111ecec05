// Tests of the status and equipment window: which items its lists offer, moving over the part grid, the item carousel, equipping and closing.
#include "modes/dori/CDoriStatusWindow.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/save/SaveData.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "world/chars/CCharDori.h"

namespace {

using testkeys::kCancel;
using testkeys::kDecide;
using testkeys::kDown;
using testkeys::kLeft;
using testkeys::kRight;
using testkeys::kUp;
// Kind values of the item rows, a numbering apart from the parts: a row of kind 2 is listed under
// kPartHead, 3 under kPartBody and 5 under kPartRightHand.
constexpr int kHeadKind = 2;
constexpr int kBodyKind = 3;
constexpr int kRightHandKind = 5;

// Items: 0 a flag item, 1 a head, 2 and 3 bodies, 4 a weapon, 5 a body never
// obtained; 1, 2 and 4 are in the save, 3 was found in the running stage.
class StatusWindowTest : public doritest::DoriFixture {
 protected:
  // Input is cleared first, so that a key left down by an earlier test cannot count as a press
  // here. The items are loaded before the hero is built on their table.
  StatusWindowTest() {
    compat::input::Scripted().ReleaseAllKeys();
    compat::input::Scripted().SetActive(true);
    CWin32Input::Instance().Reset();
    LoadItems({doritest::Item(0, 0, 0), doritest::Item(1, kHeadKind, 0), doritest::Item(2, kBodyKind, 0),
               doritest::Item(3, kBodyKind, 0), doritest::Item(4, kRightHandKind, 0), doritest::Item(5, kBodyKind, 0)});
    // An item is offered when its flag is set in the save or in the running stage's event flags,
    // so the items are split over both sets. Items 0 and 5 get neither flag.
    for (int item : {1, 2, 4}) global_->Progress().saveFlags.Set(CDoriStatusWindow::kObtainedFlagBase + item, 1);
    global_->eventFlags->Set(CDoriStatusWindow::kObtainedFlagBase + 3, 1);
    hero_ = std::make_unique<CCharDoriPlayer>(&items_, 0);
    // Wearing body 3 puts the list cursor on index 1 of the bodies {2, 3}. CalcStatus then brings
    // the attack of item 3 into the attributes, which the equip test takes as its starting value.
    hero_->SetEquip(kPartBody, 3);
    hero_->CalcStatus();
  }
  // Closes the window while the hero and the item table it was opened on still exist.
  ~StatusWindowTest() override {
    window_.Close();
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
  }

  // Opening again also puts the selection back on the body. A failed ASSERT leaves just this
  // helper, and the calling test runs on.
  void Open() {
    window_.Open(hero_.get(), 0, &items_);
    window_.Update();  // opening
    ASSERT_EQ(window_.CurrentState(), CDoriStatusWindow::kChoosingPart);
  }
  // One frame with the logical key down, then one with every key up.
  void Press(int logical) {
    // The input is updated before the window in both frames, so the window sees the key of that
    // same frame. The frame with the key up makes the next Press a new press instead of a held
    // key, and it also advances the window's animation by one step.
    compat::input::Scripted().SetKey(KeyTable()[logical].key, true);
    CWin32Input::Instance().Update();
    window_.Update();
    compat::input::Scripted().SetKey(KeyTable()[logical].key, false);
    CWin32Input::Instance().Update();
    window_.Update();
  }
  void PressAll(std::initializer_list<int> keys) {
    for (int key : keys) Press(key);
  }

  std::unique_ptr<CCharDoriPlayer> hero_;
  CDoriStatusWindow window_;
};

TEST_F(StatusWindowTest, ListsOfferObtainedEquipmentWithTheCursorOnTheWornItem) {
  Open();
  EXPECT_EQ(window_.Part(), kPartBody);
  EXPECT_EQ(window_.Column(), 1);
  EXPECT_EQ(window_.Row(), 1);
  EXPECT_EQ(window_.GuideKind(), CDoriStatusWindow::kPartGuide);
  EXPECT_EQ(window_.ListCount(kPartHead), 1);
  ASSERT_EQ(window_.ListCount(kPartBody), 2) << "the never-obtained body stays out";
  EXPECT_EQ(window_.ListItem(kPartBody, 0), 2);
  EXPECT_EQ(window_.ListItem(kPartBody, 1), 3) << "an item found in the running stage is offered";
  EXPECT_EQ(window_.Cursor(kPartBody), 1);
  EXPECT_EQ(window_.ListCount(kPartRightHand), 1);
  EXPECT_EQ(window_.ListCount(kPartFoot), 0);
  // An index past the end of a list gives -1, here index 0 of an empty one.
  EXPECT_EQ(window_.ListItem(kPartFoot, 0), -1);
}

TEST_F(StatusWindowTest, AListHoldsAtMost64Items) {
  std::vector<DoriItemRow> rows;
  // All 70 heads are marked as obtained, so the list's limit alone keeps items 64 to 69 out.
  for (int i = 0; i < 70; ++i) {
    rows.push_back(doritest::Item(i, kHeadKind, 0));
    global_->Progress().saveFlags.Set(CDoriStatusWindow::kObtainedFlagBase + i, 1);
  }
  LoadItems(rows);
  Open();
  EXPECT_EQ(window_.ListCount(kPartHead), CDoriStatusWindow::kListSize);
  EXPECT_EQ(window_.ListItem(kPartHead, 63), 63);
}

TEST_F(StatusWindowTest, ThePartGridWrapsAndRefusesItsEmptyCorners) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    int column, row, part;
  };
  // Column 1 holds head, body and foot from top to bottom, row 1 holds right hand, body and left
  // hand, and the four corners are empty. Each case starts on the body at column 1, row 1: two ups
  // go to row 0 and then wrap to row 2, the foot.
  const Case cases[] = {
      {"up to the head", {kUp}, 1, 0, kPartHead},
      {"up from row 0 wraps to row 2", {kUp, kUp}, 1, 2, kPartFoot},
      {"down from row 2 wraps to row 0", {kDown, kDown}, 1, 0, kPartHead},
      {"left from column 1 of row 0 is refused", {kUp, kLeft}, 1, 0, kPartHead},
      {"right from column 1 of row 2 is refused", {kDown, kRight}, 1, 2, kPartFoot},
      {"left to the right hand", {kLeft}, 0, 1, kPartRightHand},
      {"left from column 0 wraps to column 2", {kLeft, kLeft}, 2, 1, kPartLeftHand},
      {"up from a hand is refused", {kRight, kUp}, 2, 1, kPartLeftHand},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    for (int key : c.keys) Press(key);
    EXPECT_EQ(window_.Column(), c.column);
    EXPECT_EQ(window_.Row(), c.row);
    EXPECT_EQ(window_.Part(), c.part);
    EXPECT_EQ(window_.CurrentState(), CDoriStatusWindow::kChoosingPart);
  }
  // Coordinates outside the grid give no part, just as the corners do.
  EXPECT_EQ(CDoriStatusWindow::PartAt(3, 1), CDoriStatusWindow::kNoPart);
  EXPECT_EQ(CDoriStatusWindow::PartAt(-1, 0), CDoriStatusWindow::kNoPart);
}

TEST_F(StatusWindowTest, AHeldSideKeyRepeatsAsTheMenusCursorKeysDo) {
  Open();
  compat::input::Scripted().SetKey(KeyTable()[kRight].key, true);
  std::vector<int> moves;
  int column = window_.Column();
  // The press moves at once, the first repeat comes 21 frames later and the next ones every 6
  // frames. Row 1 has a part in each column, so the moves run 1, 2, 0, 1, 2 and every one shows as
  // a changed column. Frame 33, the last of the 34, is the third repeat.
  for (int frame = 0; frame < 34; ++frame) {
    CWin32Input::Instance().Update();
    window_.Update();
    if (window_.Column() != column) moves.push_back(frame);
    column = window_.Column();
  }
  EXPECT_EQ(moves, (std::vector<int>{0, 21, 27, 33}));
}

TEST_F(StatusWindowTest, TheCarouselMovesWithinTheListAndDecideEquipsAndRecomputes) {
  Open();
  Press(kDecide);
  ASSERT_EQ(window_.CurrentState(), CDoriStatusWindow::kChoosingItem);
  EXPECT_EQ(window_.GuideKind(), CDoriStatusWindow::kItemGuide);

  // The cursor starts on the worn item 3, the last of two. Unlike the part grid, the list does not
  // wrap at either end.
  Press(kRight);
  EXPECT_EQ(window_.Cursor(kPartBody), 1) << "no item after the last";
  Press(kLeft);
  EXPECT_EQ(window_.Cursor(kPartBody), 0);
  // Press runs two updates: the first moves the cursor and sets the offset to one item step below
  // zero, the second adds one step of the carousel speed.
  EXPECT_FLOAT_EQ(window_.CarouselOffset(), -CDoriStatusWindow::kItemStep + CDoriStatusWindow::kCarouselSpeed)
      << "the frame without a key slides it back";
  // Ten more updates are enough to finish the slide, which must stop at exactly zero and not run
  // past it.
  for (int i = 0; i < 10; ++i) window_.Update();
  EXPECT_FLOAT_EQ(window_.CarouselOffset(), 0.0f);
  Press(kLeft);
  EXPECT_EQ(window_.Cursor(kPartBody), 0) << "nothing before the first";

  // The test rows carry their id as attack, so going from item 3 to item 2 lowers the sum by one,
  // provided that the window recomputes the status after equipping.
  const int32_t atkBefore = hero_->attributes[kStatAtk];
  Press(kDecide);
  EXPECT_EQ(hero_->GetEquipRecord(kPartBody)->item, 2);
  EXPECT_EQ(hero_->attributes[kStatAtk], atkBefore - 1) << "item 2 carries one attack less than item 3";
  EXPECT_EQ(window_.CurrentState(), CDoriStatusWindow::kChoosingItem);

  Press(kCancel);
  EXPECT_EQ(window_.CurrentState(), CDoriStatusWindow::kChoosingPart);
  EXPECT_EQ(window_.GuideKind(), CDoriStatusWindow::kPartGuide);
  Press(kCancel);
  EXPECT_EQ(window_.CurrentState(), CDoriStatusWindow::kClosed) << "cancel on the grid closes the window";
  // Update returns true once the window is closed.
  EXPECT_TRUE(window_.Update());
}

TEST_F(StatusWindowTest, DecideOnAnEmptyListChangesNothing) {
  Open();
  PressAll({kDown, kDecide});
  ASSERT_EQ(window_.Part(), kPartFoot);
  // The foot was never equipped by the fixture, so the record is compared with its own earlier
  // value.
  const int32_t worn = hero_->GetEquipRecord(kPartFoot)->item;
  PressAll({kDecide, kRight, kLeft});
  EXPECT_EQ(hero_->GetEquipRecord(kPartFoot)->item, worn);
  EXPECT_EQ(window_.Cursor(kPartFoot), 0);
  // Drawing an empty part shows the empty label and must not read past the list.
  window_.Draw();
}

}  // namespace
