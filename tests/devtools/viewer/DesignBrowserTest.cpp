// The design browser on the sample data: its groups, the browsing keys and their wrap-around, opening and closing designs, the hiding keys, the reloads and the picture of an open design.
#include "devtools/viewer/CMenuDebug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "devtools/DebugIndex.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignList.h"
#include "devtools/DevToolKeys.h"
#include "tests/devtools/viewer/ViewerPlay.h"

namespace designbrowsertest {

using namespace devtoolkeys;
// Serves both as the entry name in the browser's list and as the window name given to the UI
// calls.
constexpr const char* kSampleDesign = "SampleDesign";

// Checks the static helpers without a running game. WrapDebugIndex must bring negative values up
// into the list, where a plain C++ remainder keeps the sign: -7 over 5 is 3, not -2. An empty list
// gives 0 for whatever value is passed here.
TEST(DesignBrowserArithmetic, EntriesWrapIntoTheListAndTheBarFillsOnlyWithSomethingLeft) {
  struct WrapCase {
    int64_t value;
    int count;
    int expected;
  } wraps[] = {{0, 5, 0}, {-1, 5, 4}, {-7, 5, 3}, {5, 5, 0}, {12, 5, 2}, {-1, 1, 0}, {3, 0, 0}, {-8, 0, 0}};
  for (const WrapCase& c : wraps) {
    EXPECT_EQ(WrapDebugIndex(c.value, c.count), c.expected) << c.value << " over " << c.count;
  }
  // The expected widths fit 352 * (queued - remaining) / queued - 2: with 4 queued and 3 left that
  // is 88 - 2 = 86, with 1 left 264 - 2 = 262. With nothing loaded yet the result is -2, and with
  // nothing remaining it is -1, so both ends draw no fill.
  struct FillCase {
    int queued;
    int remaining;
    float width;  // negative: no fill
  } fills[] = {{0, 0, -1.0f}, {4, 0, -1.0f}, {4, 4, -2.0f}, {4, 3, 86.0f}, {4, 1, 262.0f}, {1, 1, -2.0f}};
  for (const FillCase& c : fills) {
    const float width = CMenuDebug::FillWidth(c.queued, c.remaining);
    EXPECT_FLOAT_EQ(width, c.width) << c.queued << " queued, " << c.remaining << " left";
  }
  EXPECT_STREQ(CMenuDebug::TexListName(0), "TEX_COMMON");
  for (int index : {8, 9, -1}) EXPECT_STREQ(CMenuDebug::TexListName(index), "") << index;
}

// Fixture whose helpers build on each other: Browse brings the browser up, BrowseSampleOpen adds
// an open design, and MoveTo and ReloadTextures drive it by keys alone. The first two return null
// on failure, so a test needs a single ASSERT_NE before using the pointer.
class DesignBrowserTest : public viewerplay::ViewerPlay {
 protected:
  explicit DesignBrowserTest(bool pixels = false) : ViewerPlay(pixels) {}

  // The browser on layer 2, browsing; null when it did not come up.
  CMenuDebug* Browse() {
    CMenuDebug* browser = Open<CMenuDebug>(CMenuDebug::kSceneId);
    if (browser == nullptr) return nullptr;
    // Open can return before the browser takes keys, so up to 5 frames are allowed for it to reach
    // kBrowse.
    return game_.RunUntil([&] { return browser->CurrentState() == CMenuDebug::kBrowse; }, 5) ? browser : nullptr;
  }
  // Browsing with the sample design opened from its entry; null when it did not open.
  CMenuDebug* BrowseSampleOpen() {
    CMenuDebug* browser = Browse();
    if (browser == nullptr) return nullptr;
    // A failed ASSERT inside MoveTo leaves only MoveTo, not this helper. The window check below is
    // what turns a design that did not open into null.
    MoveTo(*browser, kSampleDesign);
    Tap(kDecide);
    return IsUIWindowClosed(kSampleDesign) ? nullptr : browser;
  }
  // The cursor on the entry of that name in the current group.
  void MoveTo(CMenuDebug& browser, const char* name) {
    const auto& entries = browser.Entries(browser.GroupIndex());
    // The cursor is read again after every tap. The step limit is one full turn of the wrapping
    // list, so a missing name ends the loop and fails the assertion instead of looping forever.
    for (size_t step = 0; step < entries.size() && entries[browser.Cursor()].name != name; ++step) Tap(kDown);
    ASSERT_EQ(entries[browser.Cursor()].name, name);
  }
  // Runs the browser's reload of its texture list until it browses again; the most queued seen.
  int ReloadTextures(CMenuDebug& browser) {
    // Expects a browser that is in kBrowse with R and L up; the list reloaded is the one at
    // TexListIndex.
    Tap(kStart);
    int queued = 0;
    bool loading = false;
    EXPECT_TRUE(game_.RunUntil([&] {
      // The browser may still be in kBrowse when the wait begins, so being in kBrowse proves
      // nothing until kLoadTextures has been seen once. Without this latch the wait could end
      // before the load starts.
      loading = loading || browser.CurrentState() == CMenuDebug::kLoadTextures;
      // Keeps the highest count seen across the checks, so a count that changes during the load
      // does not lower the result.
      queued = std::max(queued, browser.Queued());
      return loading && browser.CurrentState() == CMenuDebug::kBrowse;
    }, 600));
    return queued;
  }
};

TEST_F(DesignBrowserTest, EachDesignTableIsAGroupOfItsRootDesigns) {
  CMenuDebug* opened = Browse();
  ASSERT_NE(opened, nullptr);
  CMenuDebug& browser = *opened;
  ASSERT_EQ(browser.GroupCount(), UIDesignList::Count());
  // More than one group is needed for the group keys to have somewhere to go; the wrapping test
  // relies on it as well.
  ASSERT_GT(browser.GroupCount(), 1);
  EXPECT_EQ(browser.GroupName(0), "UI_Sample.dat");
  std::vector<std::string> names;
  for (const CMenuDebug::Entry& entry : browser.Entries(0)) names.push_back(entry.name);
  EXPECT_NE(std::find(names.begin(), names.end(), kSampleDesign), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "SampleSelfParented"), names.end()) << "a design parented to itself";
  for (const char* child : {"Frame", "Title", "Lost", "Kept"}) {
    EXPECT_EQ(std::find(names.begin(), names.end(), child), names.end()) << child << " is a node, not a design";
  }
  // Looks each listed entry up again by name in the manager of the same index, which ties group
  // numbers to manager numbers and entry ids to record ids.
  for (int group = 0; group < browser.GroupCount(); ++group) {
    const CUIManager* manager = UIDesignList::Manager(group);
    ASSERT_NE(manager, nullptr);
    for (const CMenuDebug::Entry& entry : browser.Entries(group)) {
      const UI_DESIGN* record = manager->FindRecord(entry.name.c_str());
      ASSERT_NE(record, nullptr) << entry.name;
      EXPECT_EQ(record->id, entry.id);
      EXPECT_TRUE(record->IsRoot()) << entry.name;
    }
  }
}

TEST_F(DesignBrowserTest, TheCursorAndTheGroupWrapBothWays) {
  CMenuDebug* opened = Browse();
  ASSERT_NE(opened, nullptr);
  CMenuDebug& browser = *opened;
  const int entries = static_cast<int>(browser.Entries(0).size());
  const int groups = browser.GroupCount();
  // Each step continues from the one before. With a single entry, down from 0 must stay at 0,
  // hence 1 % entries. After each group change here the cursor is expected at 0.
  struct Step {
    int key;
    int cursor;
    int group;
  } steps[] = {
      {kUp, entries - 1, 0}, {kDown, 0, 0}, {kDown, 1 % entries, 0}, {kUp, 0, 0},
      {kLeft, 0, groups - 1}, {kRight, 0, 0}, {kRight, 0, 1},      {kLeft, 0, 0},
  };
  for (const Step& step : steps) {
    Tap(step.key);
    EXPECT_EQ(browser.Cursor(), step.cursor) << "key " << step.key;
    EXPECT_EQ(browser.GroupIndex(), step.group) << "key " << step.key;
  }
  // In every group, an empty one included, the cursor stays inside the group's own list.
  for (int group = 0; group < groups; ++group) {
    // The first tap leaves group 0 and the last one wraps back to it, so as many taps as there are
    // groups visit each group once.
    Tap(kRight);
    const int count = static_cast<int>(browser.Entries(browser.GroupIndex()).size());
    // For an empty group the bound becomes 1, which leaves 0 as the only allowed non-negative
    // cursor.
    EXPECT_LT(browser.Cursor(), std::max(count, 1)) << "group " << browser.GroupIndex();
    const int before = browser.Cursor();
    Tap(kUp);
    // Adding count before the remainder keeps it from going negative: with 3 entries, up from 0
    // expects (0 + 3 - 1) % 3 = 2. An empty group expects 0 and skips the division by zero.
    EXPECT_EQ(browser.Cursor(), count > 0 ? (before + count - 1) % count : 0) << "group " << browser.GroupIndex();
  }
  EXPECT_EQ(browser.TexListIndex(), 1) << "left and right without R leave the texture list";
}

TEST_F(DesignBrowserTest, DecideOpensCancelClosesAndTriangleClosesEveryDesign) {
  CMenuDebug* opened = BrowseSampleOpen();
  ASSERT_NE(opened, nullptr);
  CMenuDebug& browser = *opened;
  Tap(kCancel);
  // Closing may take several frames, so the test waits for it, up to 120.
  EXPECT_TRUE(game_.RunUntil([] { return IsUIWindowClosed(kSampleDesign); }, 120));

  // The cursor has not moved since the sample was opened, so decide opens it again. The entry
  // below is then opened too, giving triangle two windows to close.
  Tap(kDecide);
  Tap(kDown);
  Tap(kDecide);
  // Copied as a string, so the name used in the later checks does not depend on the browser's
  // list.
  const std::string second = browser.Entries(0)[browser.Cursor()].name;
  ASSERT_FALSE(IsUIWindowClosed(kSampleDesign));
  ASSERT_FALSE(IsUIWindowClosed(second.c_str()));
  Tap(kTriangle);
  EXPECT_TRUE(game_.RunUntil([&] { return IsUIWindowClosed(kSampleDesign) && IsUIWindowClosed(second.c_str()); }, 120));
}

TEST_F(DesignBrowserTest, HoldingLHidesTheTextsAndTakesNoKeysHoldingRStopsTheDesigns) {
  CMenuDebug* opened = Browse();
  ASSERT_NE(opened, nullptr);
  CMenuDebug& browser = *opened;
  // Two frames let the browser pass L's first frame and act on the hold.
  Hold({kL});
  game_.Frames(2);
  EXPECT_TRUE(browser.TextsOff());
  Tap(kDown);
  Tap(kSquare);
  EXPECT_EQ(browser.Cursor(), 0) << "keys wait while the texts are off";
  Hold({kL}, false);
  game_.Frame();
  EXPECT_FALSE(browser.TextsOff());

  Hold({kR});
  game_.Frames(2);
  EXPECT_TRUE(browser.DesignsOff());
  // Holding R shows in the managers themselves: each one's enabled goes to 0, and one frame after
  // the release it is back at 1.
  UIDesignList::ForEachManager([](CUIManager& manager) { EXPECT_EQ(manager.enabled, 0) << manager.FileName(); });
  Hold({kR}, false);
  game_.Frame();
  EXPECT_FALSE(browser.DesignsOff());
  UIDesignList::ForEachManager([](CUIManager& manager) { EXPECT_EQ(manager.enabled, 1) << manager.FileName(); });
}

TEST_F(DesignBrowserTest, RWithLeftAndRightPicksTheTextureListAndStartReloadsIt) {
  CMenuDebug* opened = Browse();
  ASSERT_NE(opened, nullptr);
  CMenuDebug& browser = *opened;
  // Left on the frame R goes down changes nothing.
  Hold({kR, kLeft});
  game_.Frame();
  Hold({kLeft}, false);
  game_.Frame();
  EXPECT_EQ(browser.TexListIndex(), 1);
  EXPECT_EQ(browser.GroupIndex(), 0);
  // The list index starts at 1 and wraps over 0 to 8: left from 0 gives 8 and right from 8 gives
  // 0. The last step leaves it on 8, the list the reload below uses.
  struct Step {
    int key;
    int list;
  } steps[] = {{kLeft, 0}, {kLeft, 8}, {kRight, 0}, {kLeft, 8}};
  for (const Step& step : steps) {
    Tap(step.key);
    EXPECT_EQ(browser.TexListIndex(), step.list);
  }
  EXPECT_EQ(browser.GroupIndex(), 0) << "with R held the group stays";
  // R is let go and a frame run before start is tapped, so the reload begins without a held key.
  Hold({kR}, false);
  game_.Frame();

  // The empty name's list has no texture: nothing queued, the bar without a fill, browsing again.
  EXPECT_EQ(ReloadTextures(browser), 0);
  EXPECT_FALSE(browser.Loading());
  EXPECT_EQ(browser.TexListIndex(), 8);
}

// No list is picked first, so start loads the one at the starting index, 1. The sample is open
// beforehand to show that a texture reload closes designs as well.
TEST_F(DesignBrowserTest, StartLoadsTheHeroTexturesBehindTheBarAndClosesTheDesigns) {
  CMenuDebug* opened = BrowseSampleOpen();
  ASSERT_NE(opened, nullptr);
  CMenuDebug& browser = *opened;
  EXPECT_GT(ReloadTextures(browser), 0) << "the sample hero list has textures";
  EXPECT_FALSE(browser.Loading());
  EXPECT_TRUE(IsUIWindowClosed(kSampleDesign));
}

TEST_F(DesignBrowserTest, SquareReloadsTheTablesClosingEvenLockedDesigns) {
  CMenuDebug* opened = Browse();
  ASSERT_NE(opened, nullptr);
  CMenuDebug& browser = *opened;
  const int groups = browser.GroupCount();
  // Both counts are copied before the reload, since the browser's lists are read again from the
  // files.
  const size_t entries = browser.Entries(0).size();
  MoveTo(browser, kSampleDesign);
  Tap(kDecide);
  // The lock separates the two keys: triangle must leave a locked design open, while square must
  // close it. The 30 frames give triangle's closing time to show if it wrongly started.
  SetUIWindowLock(kSampleDesign, 1);
  Tap(kTriangle);
  game_.Frames(30);
  ASSERT_FALSE(IsUIWindowClosed(kSampleDesign)) << "a locked design stays through the close-all key";
  // Moves off the sample's entry, so the cursor kept through the reload is a different place from
  // the one last used to open a design.
  Tap(kDown);
  const int cursor = browser.Cursor();
  Tap(kSquare);
  // Checked straight after the tap with no waiting, unlike the cancel and triangle closings.
  EXPECT_TRUE(IsUIWindowClosed(kSampleDesign));
  EXPECT_EQ(browser.GroupCount(), groups);
  EXPECT_EQ(browser.Entries(0).size(), entries) << "every table read again from its file";
  EXPECT_EQ(browser.Cursor(), cursor);
  MoveTo(browser, kSampleDesign);
  Tap(kDecide);
  EXPECT_FALSE(IsUIWindowClosed(kSampleDesign)) << "the reloaded table opens it again";
}

TEST_F(DesignBrowserTest, LeavingClosesTheDesignsAndRunsTheTablesAgain) {
  CMenuDebug* opened = BrowseSampleOpen();
  ASSERT_NE(opened, nullptr);
  const CWin32Graphics& graphics = *CWin32Graphics::Instance();
  // The selection image is in its slot while the browser is up; the same slot is checked again
  // after leaving to show it was released.
  EXPECT_NE(std::string(graphics.ImageName(CMenuDebug::kSelectSlot)).find("adhocselect"), std::string::npos)
      << graphics.ImageName(CMenuDebug::kSelectSlot);
  // R stays held through the scene change, so the browser is left while every design is switched
  // off.
  Hold({kR});
  game_.Frames(2);
  ASSERT_TRUE(opened->DesignsOff());
  // Replaces the browser on layer 2 with the empty scene. The opened pointer is not used after
  // this, as the browser is gone once the change has run.
  game_.State()->seqManager->Layer(2).SetNextSeq(0, kSceneEmpty, "");
  game_.Frames(2);
  // No frame runs between this release and the manager check, so the managers found enabled were
  // switched on by leaving, not by the browser seeing R go up.
  Hold({kR}, false);
  EXPECT_EQ(Current<CMenuDebug>(), nullptr);
  EXPECT_STREQ(graphics.ImageName(CMenuDebug::kSelectSlot), "(null)");
  EXPECT_STREQ(graphics.ImageFolder(CMenuDebug::kSelectSlot), "(null)");
  UIDesignList::ForEachManager([](CUIManager& manager) { EXPECT_EQ(manager.enabled, 1) << manager.FileName(); });
  EXPECT_TRUE(game_.RunUntil([] { return IsUIWindowClosed(kSampleDesign); }, 120));
}

// The same fixture with pixels on, for the tests that take pictures.
class DesignBrowserOnScreen : public DesignBrowserTest {
 protected:
  DesignBrowserOnScreen() : DesignBrowserTest(true) {}
};

TEST_F(DesignBrowserOnScreen, AnOpenDesignUnderTheBrowserTexts) {
  ASSERT_NE(BrowseSampleOpen(), nullptr);
  // Gives the design time to finish opening before the picture is taken.
  game_.Frames(40);
  const compat::image::Image open = Shot("design_browser_open");
  EXPECT_GT(Inked(open), 2000);
  // With L held the texts go and the design stays.
  Hold({kL});
  game_.Frame();
  const compat::image::Image quiet = Shot("design_browser_texts_off");
  Hold({kL}, false);
  // Less ink than before shows that the texts went, and more than none shows that the design is
  // still drawn.
  EXPECT_LT(Inked(quiet), Inked(open));
  EXPECT_GT(Inked(quiet), 0);
}

TEST_F(DesignBrowserOnScreen, TheProgressBarWhileTheHeroTexturesLoad) {
  CMenuDebug* opened = Browse();
  ASSERT_NE(opened, nullptr);
  CMenuDebug& browser = *opened;
  Tap(kStart);
  // The picture has to fall inside the load, so the test stops at the first check that finds
  // kLoadTextures instead of using ReloadTextures, which returns only after the load has ended.
  ASSERT_TRUE(game_.RunUntil([&] { return browser.CurrentState() == CMenuDebug::kLoadTextures; }, 10));
  const compat::image::Image bar = Shot("design_browser_progress");
  // The frame's bottom edge is white-ish in the middle of the bar's frame (480 x 270 layout at 1280 x 720).
  EXPECT_GT(Inked(bar), 1000);
}

}  // namespace designbrowsertest
