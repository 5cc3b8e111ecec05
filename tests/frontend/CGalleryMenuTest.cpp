// The gallery menu in the running game: the money's objects and the goddess, the completion and "AllOpen", the tabs and the list window, locked entries, and the ways to the viewer and back to the title.
#include "frontend/CGalleryMenu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/anim/CAnimeSlot.h"
#include "runtime/tables/GalleryFlags.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIAnime.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/CUITex.h"
#include "tests/frontend/GalleryFixture.h"

namespace {

// Runs the gallery menu by key presses and compares three views of it: the menu object, the
// control that hosts it, and the UI windows on screen. Money and unlock flags go into the save
// before the gallery is opened, because the opened menu is expected to show them already. The
// control holds the category and entry under the cursor, and the menu holds the scroll position,
// percentage and falling objects. Where a test reads windows after a key press, it runs a further
// frame first so they can follow.
constexpr const char* kLocked = "\x81\x48\x81\x48\x81\x48";

class GalleryMenuTest : public hgtest::GalleryFixture {
 protected:
  // Finds the arrow by its record's workNum, 0 for the upper and 1 for the lower one. An arrow
  // that isn't found counts as hidden.
  bool ArrowShown(int which) {
    bool shown = false;
    ForEachNamed("GalleryList", "Arrow", [&](CBaseUI* node) {
      if (node->Record()->workNum == which) shown = node->IsActive();
    });
    return shown;
  }
  // Calls visit for every record of that name in the window's chain, so it reaches repeated parts
  // such as the list's ten rows. The ASSERT needs a void function and leaves just this one: with
  // no window, the caller goes on with nothing visited.
  template <class Visit>
  void ForEachNamed(const char* design, const char* name, Visit visit) {
    CBaseUI* root = FindUIWindow(design);
    ASSERT_NE(root, nullptr);
    CUIManager* manager = root->Manager();
    manager->WalkChain(root->Record(), [&](UI_DESIGN* record) {
      if (std::strcmp(record->name, name) == 0) visit(manager->NodeOf(record));
      return true;
    });
  }
  // Sets the flags of kind 0 entries alone. Entries of another kind stay as they were, which is
  // how the AllOpen entry remains locked until the menu grants it.
  void UnlockAllCounted() {
    for (int c = 0; c < GalleryCategory::kCount; ++c) {
      for (const GalleryEntry& entry : GalleryCategory::Of(c).Rows()) {
        if (entry.kind == 0) GalleryFlags::Set(Save(), c, entry.number);
      }
    }
  }
};

TEST_F(GalleryMenuTest, NoMoneyNoObjectsAndTheFirstGoddess) {
  ASSERT_TRUE(OpenGallery());
  ASSERT_NE(GalleryHost(), nullptr);
  EXPECT_EQ(GalleryHost()->CurrentState(), CGalleryControl::kIdle);
  EXPECT_EQ(Menu()->Spawned(), 0);
  auto* goddess = dynamic_cast<CUIAnime*>(FindUIChild("GalleryBack", "goddess"));
  ASSERT_NE(goddess, nullptr);
  ASSERT_NE(goddess->Slot()->GetAnime(), nullptr);
  EXPECT_STREQ(goddess->Slot()->GetAnime()->name, "Goddess01");
  EXPECT_EQ(Menu()->Percent(), 0);
}

TEST_F(GalleryMenuTest, TheMostMoneyFillsTheScreenWithObjects) {
  // Must be set before opening, as the objects are checked straight after it: 99 + 9 + 9 + 1 =
  // 118, at indices 0 to 117.
  Save().cappedTotal = 99'999'999;
  ASSERT_TRUE(OpenGallery());
  EXPECT_EQ(Menu()->Spawned(), 118);
  const int32_t* kinds = Menu()->KindCounts();
  EXPECT_EQ(kinds[COIN_OBJECT::kCoin], 99);
  EXPECT_EQ(kinds[COIN_OBJECT::kDollar], 9);
  EXPECT_EQ(kinds[COIN_OBJECT::kRuby], 9);
  EXPECT_EQ(kinds[COIN_OBJECT::kStatue], 1);
  // Spawned in order: the coins first, the statue last.
  EXPECT_EQ(Menu()->Object(0).kind, COIN_OBJECT::kCoin);
  EXPECT_STREQ(Menu()->Object(117).name, "Object_3_117");
  // The first place after the last object stays unused.
  EXPECT_EQ(Menu()->Object(118).active, 0);
  for (int i = 0; i < 118; ++i) {
    ASSERT_NE(Menu()->Object(i).slot, nullptr) << i;
    ASSERT_NE(Menu()->Object(i).slot->GetAnime(), nullptr) << "every object's animation is in the sample";
  }
  auto* goddess = dynamic_cast<CUIAnime*>(FindUIChild("GalleryBack", "goddess"));
  EXPECT_STREQ(goddess->Slot()->GetAnime()->name, "Goddess03");
  auto* back = dynamic_cast<CUITex*>(FindUIChild("GalleryBack", "Back"));
  EXPECT_EQ(back->Src().x, 160.0f);
  // Y grows downwards, so a falling object ends with a larger value.
  const float statueY = Menu()->Object(117).y;
  game_->Frames(120);
  EXPECT_GT(Menu()->Object(117).y, statueY) << "the statue fell";
}

TEST_F(GalleryMenuTest, CompletingTheGalleryUnlocksAllOpen) {
  UnlockAllCounted();
  // Makes sure the helper didn't unlock the reward itself, or the final check would prove nothing.
  ASSERT_FALSE(GalleryFlags::Test(Save(), 3, 10));
  // Every counted entry but one: not complete yet.
  Save().galleryFlags2[0] &= static_cast<uint8_t>(~(1u << 1));
  ASSERT_TRUE(OpenGallery());
  EXPECT_EQ(Menu()->Percent(), 97);
  EXPECT_FALSE(GalleryFlags::Test(Save(), 3, 10));
  // The title has to be back before the gallery can be opened a second time with the changed save.
  Press(kCancel);
  ASSERT_TRUE(RunUntil([&] { return Host() != nullptr; }));

  // Sets again the bit cleared above, entry 1 of category 2, so the same save is now complete.
  GalleryFlags::Set(Save(), 2, 1);
  ASSERT_TRUE(OpenGallery());
  EXPECT_EQ(Menu()->Percent(), 100);
  EXPECT_TRUE(GalleryFlags::Test(Save(), 3, 10)) << "the AllOpen entry of the Extra category";
}

TEST_F(GalleryMenuTest, ListShowsCaptionsOrLocksAndItsArrows) {
  GalleryFlags::Set(Save(), 0, 2);
  ASSERT_TRUE(OpenGallery());
  std::string texts[10];
  ForEachNamed("GalleryList", "font", [&](CBaseUI* node) {
    // A row's workNum is its place in the window, 0 to 9, and serves directly as the index.
    texts[node->Record()->workNum] = static_cast<CUIFont*>(node)->Text();
  });
  EXPECT_EQ(texts[0], "Monster0") << "always open";
  EXPECT_EQ(texts[1], kLocked);
  EXPECT_EQ(texts[2], "Monster2");
  EXPECT_FALSE(ArrowShown(0));
  EXPECT_TRUE(ArrowShown(1)) << "twelve rows, ten shown";
  Press(kUp);  // wraps to the last entry and scrolls the window down
  // The last of twelve entries is 11, and ten rows ending there start at 11 - 9 = 2.
  EXPECT_EQ(Menu()->Top(), 2);
  EXPECT_EQ(GalleryHost()->entry, 11);
  // The arrows are checked a frame later, once they have followed the new scroll position.
  game_->Frame();
  EXPECT_TRUE(ArrowShown(0));
  EXPECT_FALSE(ArrowShown(1));
}

// Guards the cursor and scroll position against pointing past a shorter list. Entry 13 with top 4
// would be outside the ten rows of category 2, so the change must pull them back to 9 and 0.
TEST_F(GalleryMenuTest, ALongCategoryScrolledDownChangesToAShortOne) {
  ASSERT_TRUE(OpenGallery());
  Press(kRight);
  ASSERT_EQ(Menu()->ListCategory(), 1);
  ASSERT_EQ(Menu()->List().Count(), 14);
  Press(kUp);
  ASSERT_EQ(GalleryHost()->entry, 13);
  ASSERT_EQ(Menu()->Top(), 4);
  Press(kRight);
  EXPECT_EQ(Menu()->ListCategory(), 2);
  EXPECT_EQ(GalleryHost()->category, 2);
  EXPECT_EQ(GalleryHost()->entry, 9) << "the short category's last entry";
  EXPECT_EQ(Menu()->Top(), 0);
  Press(kUp);
  EXPECT_EQ(GalleryHost()->entry, 8) << "the cursor moves on from there";
}

TEST_F(GalleryMenuTest, LockedEntriesStayAndOpenOnesGoToTheViewer) {
  ASSERT_TRUE(OpenGallery());
  Press(kDown);
  ASSERT_EQ(GalleryHost()->entry, 1);
  Press(kDecide);
  // Gives a wrong scene change time to happen before the menu is checked.
  game_->Frames(3);
  ASSERT_NE(Menu(), nullptr) << "a locked entry keeps the menu";
  EXPECT_EQ(Menu()->NextSceneChoice(), 0);
  // Back on entry 0, which is open without any flag in the save.
  Press(kUp);
  Press(kDecide);
  ASSERT_TRUE(RunUntil([&] { return Viewer() != nullptr; }, 30));
  // The control stays in place while the viewer replaces the menu, which is how the chosen entry
  // reaches it.
  EXPECT_EQ(GalleryHost(), CGalleryControl::Current());
}

TEST_F(GalleryMenuTest, CancelGoesBackToTheTitleWithItsStartMenu) {
  ASSERT_TRUE(OpenGallery());
  Press(kCancel);
  ASSERT_TRUE(RunUntil([&] { return Host() != nullptr; }, 30));
  EXPECT_EQ(Host()->requestInt, 7);
  // Leaving for the title ends the control too, unlike the step to the viewer.
  EXPECT_EQ(GalleryHost(), nullptr);
  EXPECT_TRUE(IsUIWindowClosed(CGalleryMenu::kDesign));
}

}  // namespace
