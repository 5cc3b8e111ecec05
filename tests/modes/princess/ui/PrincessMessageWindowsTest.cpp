// Tests of the princess message windows and choice cursor on the sample designs: opening by number, placing, lines, the blinking lamps and the script's cursor.
#include "modes/princess/ui/PrincessMessageWindows.h"

#include <string>

#include "modes/princess/ui/PrincessWindowNodes.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/CUIWindow.h"
#include "tests/runtime/ui/design/DesignFixture.h"
#include "tools/sample/SamplePrincessDesigns.h"

namespace princess_message_windows_test {
namespace {

using namespace designtest;

class PrincessMessageWindowsTest : public DesignTest {
 protected:
  PrincessMessageWindowsTest() {
    AddRawTable(hgtools::kSamplePrincessDesignFile, hgtools::SamplePrincessDesigns());
    list_.Add(hgtools::kSamplePrincessDesignFile);
    Load();
  }
  // The number is simply put after a fixed "0", so this matches the design names for single digits
  // only.
  static std::string Design(int index) { return "PrincessMsgWin0" + std::to_string(index); }
  // A missing node, or one that is no font, reads "(none)", which keeps it apart from a font whose
  // text was emptied.
  static const char* Line(int index, const char* node) {
    auto* font = dynamic_cast<CUIFont*>(FindUIChild(Design(index).c_str(), node));
    return font != nullptr ? font->Text() : "(none)";
  }
  // Falls back to 1, which is neither of the two lamp tints, so a missing lamp can't pass for one
  // that is out.
  static uint32_t Colour(const char* design, const char* node) {
    auto* tex = dynamic_cast<CUITex*>(FindUIChild(design, node));
    return tex != nullptr && tex->Drawable() != nullptr ? tex->Drawable()->packet.colour[0] : 1;
  }

  PrincessMessageWindows windows_;
};

TEST_F(PrincessMessageWindowsTest, EachNumberOpensItsOwnFramedWindowAtThePlaceGiven) {
  // Each window gets an x of its own, 10 for the first up to 10 times the last number, so a window
  // opened under the wrong number would be found in the wrong place.
  for (int index = 1; index <= kPrincessMessageWindows; ++index) {
    ASSERT_TRUE(windows_.Open(index, 10.0f * index, 20.0f, 12.0f, 3.0f)) << index;
    auto* frame = dynamic_cast<CUIWindow*>(windows_.Root(index));
    ASSERT_NE(frame, nullptr) << "the root is the frame: " << index;
    EXPECT_EQ(frame, FindUIWindow(Design(index).c_str()));
    EXPECT_FLOAT_EQ(frame->GetPosition().x, 10.0f * index);
    EXPECT_FLOAT_EQ(frame->Width(), 12.0f);
    EXPECT_FLOAT_EQ(frame->Height(), 3.0f);
  }
  // An open window stays where it is: opening it again does not move it.
  EXPECT_TRUE(windows_.Open(1, 300.0f, 0.0f, 1.0f, 1.0f));
  // Open reported success for the window already up but ignored the new place: x is still 10, not
  // 300.
  EXPECT_FLOAT_EQ(dynamic_cast<CUIWindow*>(windows_.Root(1))->GetPosition().x, 10.0f);
  windows_.Close(2);
  // The close takes effect in this frame. Window 3 was opened the same way and must not go down
  // with window 2.
  Frame();
  EXPECT_TRUE(IsUIWindowClosed(Design(2).c_str()));
  EXPECT_FALSE(windows_.IsOpen(2));
  EXPECT_TRUE(windows_.IsOpen(3));
}

TEST_F(PrincessMessageWindowsTest, NumbersOutsideOneToFiveDoNothing) {
  // The numbers lie just outside both ends of the range and far beyond it. Close and SetLines
  // return nothing, so for them the test is that they come back and that no slot was taken.
  for (int index : {-1, 0, 6, 1000}) {
    EXPECT_FALSE(windows_.Open(index, 0, 0, 4, 2)) << index;
    EXPECT_EQ(windows_.Root(index), nullptr);
    windows_.Close(index);
    const char* lines[] = {"a"};
    windows_.SetLines(index, lines, 1);
  }
  EXPECT_EQ(SlotsInUse(), 0);
}

TEST_F(PrincessMessageWindowsTest, LinesFillTheThreeFontsAndMissingOnesAreEmptied) {
  ASSERT_TRUE(windows_.Open(1, 24, 176, 27, 3));
  const char* three[] = {"one", "two", "three"};
  windows_.SetLines(1, three, 3);
  EXPECT_STREQ(Line(1, "font3"), "three");
  const std::string longLine(300, 'x');
  // Covers both ways for a line to be missing: the second is null, and the third lies beyond the
  // count of 2. font3 still held "three" from the first call, so it has to be emptied actively,
  // not just skipped.
  const char* fewer[] = {longLine.c_str(), nullptr};
  windows_.SetLines(1, fewer, 2);
  EXPECT_EQ(std::string(Line(1, "font1")), std::string(127, 'x')) << "a line is cut to 127 characters";
  EXPECT_STREQ(Line(1, "font2"), "");
  EXPECT_STREQ(Line(1, "font3"), "");
}

TEST_F(PrincessMessageWindowsTest, TheLampsTakeTurnsEveryEightFramesOnlyWhileWaiting) {
  ASSERT_TRUE(windows_.Open(4, 0, 0, 10, 3));
  // While waiting, counter / 8 decides: an even result lights Push2, an odd one Push1. So 7 gives
  // 0 and Push2, 8 and 15 give 1 and Push1, and 16 gives 2 and Push2 again. A lamp that is out
  // differs only in its top byte, 00 instead of FF.
  struct Case {
    bool waiting;
    uint32_t counter;
    uint32_t push1;
    uint32_t push2;
  } cases[] = {{true, 0, 0x00FFFFFFu, 0xFFFFFFFFu},
               {true, 7, 0x00FFFFFFu, 0xFFFFFFFFu},
               {true, 8, 0xFFFFFFFFu, 0x00FFFFFFu},
               {true, 15, 0xFFFFFFFFu, 0x00FFFFFFu},
               {true, 16, 0x00FFFFFFu, 0xFFFFFFFFu},
               {false, 8, 0x00FFFFFFu, 0x00FFFFFFu},
               {false, 0, 0x00FFFFFFu, 0x00FFFFFFu}};
  // The cases run on one window, each starting from the tints the last one left. Push2 is lit
  // after counter 16, so the first case without waiting shows that lamps are put out and not
  // merely left alone.
  for (const Case& c : cases) {
    windows_.TintLamps(c.waiting, c.counter);
    EXPECT_EQ(Colour("PrincessMsgWin04", "Push1"), c.push1) << c.waiting << " " << c.counter;
    EXPECT_EQ(Colour("PrincessMsgWin04", "Push2"), c.push2) << c.waiting << " " << c.counter;
  }
}

TEST_F(PrincessMessageWindowsTest, AWindowClosedBehindTheHoldersBackReadsClosedAndCanOpenAgain) {
  ASSERT_TRUE(windows_.Open(3, 0, 0, 10, 3));
  // The windows are closed without telling the holder, so it has to notice for itself that its
  // window 3 is gone.
  CloseAllUIWindows();
  Frame();
  EXPECT_FALSE(windows_.IsOpen(3));
  windows_.TintLamps(true, 0);  // nothing left to tint
  EXPECT_TRUE(windows_.Open(3, 5, 6, 10, 3));
  // The y of 6 is the one given to the second Open, which shows that a new window was opened and
  // placed, unlike an Open on a window still up.
  EXPECT_FLOAT_EQ(dynamic_cast<CUIWindow*>(windows_.Root(3))->GetPosition().y, 6.0f);
  windows_.Forget();
  EXPECT_FALSE(IsUIWindowClosed("PrincessMsgWin03")) << "forgetting closes nothing";
}

TEST_F(PrincessMessageWindowsTest, TheScriptsChoiceCursorMovesOnlyToColumnsThatExist) {
  CBaseUI* choice = OpenUIWindowEx(nullptr, kPrincessChoiceDesign, nullptr);
  ASSERT_NE(choice, nullptr);
  // The order matters, as all cases move the same cursor. Column 2 does not exist in this design,
  // so the cursor must stay on Column01, where the case before put it, with its tint unchanged. -1
  // is a valid target: the prompt, with the tint for no choice.
  struct Case {
    int32_t column;
    bool moved;
    const char* target;
    uint32_t tint;
  } cases[] = {{1, true, "Column01", kPrincessCursorOn},
               {2, false, "Column01", kPrincessCursorOn},
               {-1, true, "NULL", kPrincessCursorOff},
               {0, true, "Column00", kPrincessCursorOn}};
  for (const Case& c : cases) {
    EXPECT_EQ(SetPrincessChoiceCursor(choice, c.column), c.moved) << c.column;
    CBaseUI* target = FindUIChild(kPrincessChoiceDesign, c.target);
    ASSERT_NE(target, nullptr);
    // The cursor is compared with the node's own position and not with fixed numbers, so the
    // sample design may be laid out anew without touching this test.
    EXPECT_FLOAT_EQ(FindUIChild(kPrincessChoiceDesign, kPrincessCursorNode)->GetDrawPosition().y,
                    target->GetDrawPosition().y)
        << c.column;
    EXPECT_EQ(Colour(kPrincessChoiceDesign, kPrincessCursorImageNode), c.tint) << c.column;
  }
  EXPECT_FALSE(SetPrincessChoiceCursor(nullptr, 0));
  // The sample design numbers its answers by column, so a value read from a node here can be used
  // as a column.
  EXPECT_EQ(FindPrincessColumn(choice, 0)->Record()->workNum, 0) << "an answer's value is its column";
}

}  // namespace
}  // namespace princess_message_windows_test
