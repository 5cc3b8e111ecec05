// Tests of the princess scripts' windows on the sample designs: handles from opening, node texts, tints and positions, and windows closed behind the scripts' back.
#include "modes/princess/ui/PrincessScriptWindows.h"

#include "modes/princess/ui/PrincessWindowNodes.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/CUIWindow.h"
#include "tests/runtime/ui/design/DesignFixture.h"
#include "tools/sample/SamplePrincessDesigns.h"

namespace princess_script_windows_test {
namespace {

using namespace designtest;

constexpr const char* kMessage = "PrincessMsgWin01";
constexpr const char* kChoice = "PrincessMsgQ";

// Loads the sample designs, so the node names used below, such as "font2", "Push1" and "Column01",
// have to exist in them.
class PrincessScriptWindowsTest : public DesignTest {
 protected:
  PrincessScriptWindowsTest() {
    AddRawTable(hgtools::kSamplePrincessDesignFile, hgtools::SamplePrincessDesigns());
    list_.Add(hgtools::kSamplePrincessDesignFile);
    Load();
  }

  PrincessScriptWindows windows_;
};

TEST_F(PrincessScriptWindowsTest, AnOpenedWindowIsPlacedSizedWrittenAndTintedThroughItsHandle) {
  // The handle is all the scripts get: the calls below take it together with a node's name, and
  // those that look for a node answer false when it can't be used.
  PrincessControlWindows::Window window = windows_.Open(kMessage);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window, FindUIWindow(kMessage)) << "the handle is the design's root";
  EXPECT_EQ(windows_.Open(kMessage), window) << "opening it again gives the same window";

  windows_.Place(window, {24.0f, 166.0f});
  windows_.Resize(window, 20.0f, 3.0f);
  // Place and Resize have to work at once, as no frame is run before the values are read.
  auto* frame = static_cast<CUIWindow*>(FindUIWindow(kMessage));
  EXPECT_FLOAT_EQ(frame->GetPosition().x, 24.0f);
  EXPECT_FLOAT_EQ(frame->GetPosition().y, 166.0f);
  EXPECT_FLOAT_EQ(frame->Width(), 20.0f);
  EXPECT_FLOAT_EQ(frame->Height(), 3.0f);

  EXPECT_TRUE(windows_.SetNodeText(window, "font2", "Onward"));
  EXPECT_STREQ(static_cast<CUIFont*>(FindUIChild(kMessage, "font2"))->Text(), "Onward");
  EXPECT_FALSE(windows_.SetNodeText(window, "Push1", "x")) << "a lamp is no text";
  EXPECT_FALSE(windows_.SetNodeText(window, "font9", "x"));

  EXPECT_TRUE(windows_.TintNode(window, "Push1", 0x80FFFFFFu));
  EXPECT_EQ(static_cast<CUITex*>(FindUIChild(kMessage, "Push1"))->Drawable()->packet.colour[0], 0x80FFFFFFu);
  // The design's own name stands for its root, so the frame is tinted through the same call as its
  // children.
  EXPECT_TRUE(windows_.TintNode(window, kMessage, 0xFF102030u)) << "the frame itself";
  EXPECT_EQ(frame->Colour(), 0xFF102030u);
  EXPECT_FALSE(windows_.TintNode(window, "Nothing", 0));
}

TEST_F(PrincessScriptWindowsTest, TheCursorGoesToAColumnsPosition) {
  PrincessControlWindows::Window choice = windows_.Open(kChoice);
  ASSERT_NE(choice, nullptr);
  Frame();
  Vec2 column;
  // What NodePosition gives goes into PlaceNode unchanged, so both have to use the same
  // coordinates; otherwise the cursor would land beside the column.
  ASSERT_TRUE(windows_.NodePosition(choice, "Column01", &column));
  ASSERT_TRUE(windows_.PlaceNode(choice, kPrincessCursorNode, column));
  Vec2 cursor;
  ASSERT_TRUE(windows_.NodePosition(choice, kPrincessCursorNode, &cursor));
  EXPECT_FLOAT_EQ(cursor.x, column.x);
  EXPECT_FLOAT_EQ(cursor.y, column.y);
  EXPECT_FALSE(windows_.NodePosition(choice, "Column07", &cursor));
  EXPECT_FALSE(windows_.PlaceNode(choice, "Column07", column));
}

TEST_F(PrincessScriptWindowsTest, AWindowClosedElsewhereOrNeverOpenedHereIsNoWindow) {
  PrincessControlWindows::Window window = windows_.Open(kMessage);
  ASSERT_NE(window, nullptr);
  CloseAllUIWindows();
  Frame();
  // The handle still holds the old address although its window is gone, so it has to be checked
  // against the windows that are up before anything is read through it.
  EXPECT_FALSE(windows_.SetNodeText(window, "font1", "late"));
  EXPECT_FALSE(windows_.TintNode(window, "Push1", 0));
  windows_.Place(window, {1.0f, 2.0f});  // nothing touched
  // The address of a plain int is no window at all. Treating it as one, even just to ask for its
  // name, would read foreign memory, so the handle may only be compared.
  int stranger = 0;
  EXPECT_FALSE(windows_.SetNodeText(&stranger, "font1", "x"));
  EXPECT_FALSE(windows_.SetNodeText(nullptr, "font1", "x"));
  EXPECT_EQ(windows_.Open("NoSuchDesign"), nullptr);
  EXPECT_EQ(windows_.Open(""), nullptr);
}

TEST_F(PrincessScriptWindowsTest, CloseAllClosesOnlyWhatIsStillUp) {
  ASSERT_NE(windows_.Open(kMessage), nullptr);
  ASSERT_NE(windows_.Open(kChoice), nullptr);
  // Close takes the design's name, not the handle. After the frame kChoice is already down, while
  // the holder opened both, so CloseAll has to cope with one window that is gone and one that is
  // still up.
  windows_.Close(kChoice);
  Frame();
  windows_.CloseAll();
  Frame();
  EXPECT_TRUE(IsUIWindowClosed(kMessage));
  EXPECT_TRUE(IsUIWindowClosed(kChoice));
  EXPECT_EQ(SlotsInUse(), 0);
}

}  // namespace
}  // namespace princess_script_windows_test
