// Tests of the quest root's shared designs: their preparation, the event pictures' tweens, the select window and the page wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/DoriEventCommand.h"
#include "modes/dori/root/TimeColor.h"
#include "platform/input/CWin32Input.h"
#include "runtime/anim/CAnimeSlot.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/CUIWindow.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/runtime/events/EventTableFixture.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/InGameFixture.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/UIDesignWriter.h"

namespace {

using testkeys::kDecideKey;
using testkeys::kUpKey;
constexpr const char* kSelect = "UIISelectWindow";

class WindowsTest : public doritest::DoriFixture {
 protected:
  WindowsTest() {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().ResetKeyLayout();
    CWin32Input::Instance().Reset();
  }
  ~WindowsTest() override {
    delete root_;
    compat::input::Scripted().ReleaseAllKeys();
    FreeCscvDictionary();
  }

  // The design list holding one design table, then the root.
  void LoadDesigns(const std::vector<uint8_t>& table) {
    hgtools::ContainerWriter dictionary;
    dictionary.Add("LIST_UI_DESIGN", "", hgtools::UIDesignListWriter().Add("UI_Dori.dat").Bytes());
    dictionary.Add("UI_Dori", "", table);
    GlobalCscv().Assign(dictionary.Bytes());
    global_->LoadUIDesignList();
    root_ = new CDoriZemra();
  }
  // One frame: the keys as given, then the designs run.
  void Frame(int heldVk = 0) {
    compat::input::Scripted().ReleaseAllKeys();
    if (heldVk != 0) compat::input::Scripted().SetKey(heldVk, true);
    CWin32Input::Instance().Update();
    UpdateUIManagers();
  }
  static DrawPacket& PacketOf(CBaseUI* node) { return dynamic_cast<CUITex&>(*node).Drawable()->packet; }
  static CDrawTex* DrawableOf(CBaseUI* node) { return dynamic_cast<CUITex&>(*node).Drawable(); }

  CDoriZemra* root_ = nullptr;
};

TEST_F(WindowsTest, PreparingOpensTheSharedDesignsForGoodAndHidesWhatTheyShow) {
  LoadDesigns(hgtools::SampleDoriDesigns());
  root_->State().hud = 0;
  root_->selectCursor = 1;
  root_->pictureMoveFrames[4] = 9;
  root_->PrepareWindows();
  EXPECT_EQ(root_->State().hud, 1);
  EXPECT_EQ(root_->State().control, 1);
  EXPECT_EQ(root_->hudShown, 1);
  EXPECT_EQ(root_->selectCursor, -1);
  EXPECT_EQ(root_->pictureMoveFrames[4], 0);
  ASSERT_NE(root_->windowDesignRoot, nullptr);
  ASSERT_NE(root_->imageDesignRoot, nullptr);
  ASSERT_NE(root_->cursorDesignRoot, nullptr);

  // A window moved by a script goes back to where the design put it.
  auto* window = dynamic_cast<CUIWindow*>(root_->FindMessageWindow(1));
  ASSERT_NE(window, nullptr);
  const Vec3 authored = window->GetPosition();
  window->SetRect(5.0f, 6.0f, 7.0f, 8.0f);
  window->SetActive(1);
  root_->PrepareWindows();
  EXPECT_FALSE(window->Visible());
  EXPECT_EQ(window->GetPosition().x, authored.x);
  EXPECT_EQ(root_->FindMessageWindow(4), nullptr);
  for (int n : {0, 12, -1}) EXPECT_EQ(root_->FindPicture(n), nullptr) << n;
  EXPECT_NE(root_->FindPicture(11), nullptr);

  // Each text line of a window fades in over its record's frames: a step on
  // the open and running messages only.
  auto* line = dynamic_cast<CUIFont*>(CBaseUI::FindChild(window, "font2"));
  ASSERT_NE(line, nullptr);
  line->colour = 0x00FFFFFFu;
  line->Record()->workNum = 5;
  for (int message : {1, 2, 3}) line->Callback()(message, 0, nullptr, line);
  EXPECT_EQ(line->colour, 0x66FFFFFFu) << "two steps of 255 / 5";

  CloseAllUIWindows();
  Frame();
  for (const char* design : {"UIWindow_Offset", "UIImage_Offset", "CursorAnime"}) {
    EXPECT_FALSE(IsUIWindowClosed(design)) << design;
  }
}

// A script may close a shared design by name despite its lock. On the update
// that deletes the design's nodes the root forgets its root node (and, for
// the pictures, their animations); the next preparation takes it again.
TEST_F(WindowsTest, ASharedDesignClosedDespiteItsLockIsForgottenUntilPreparedAgain) {
  LoadDesigns(hgtools::SampleDoriDesigns());
  root_->PrepareWindows();
  struct Case {
    const char* design;
    CBaseUI* CDoriZemra::*root;
  };
  const Case cases[] = {{"UIWindow_Offset", &CDoriZemra::windowDesignRoot},
                        {"UIImage_Offset", &CDoriZemra::imageDesignRoot},
                        {"CursorAnime", &CDoriZemra::cursorDesignRoot}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    CloseUIWindow(c.design);
    EXPECT_NE(root_->*c.root, nullptr) << "the nodes live until the designs run";
    SetUIWindowActive(c.design, 1);  // a hidden design (the cursor) runs no message
    Frame();
    ASSERT_TRUE(IsUIWindowClosed(c.design));
    EXPECT_EQ(root_->*c.root, nullptr);
    for (const Case& other : cases) {
      if (&other == &c) continue;
      EXPECT_NE(root_->*other.root, nullptr) << other.design;
    }
    root_->PrepareWindows();
    EXPECT_EQ(root_->*c.root, FindUIWindow(c.design));
    EXPECT_NE(root_->*c.root, nullptr);
  }
  EXPECT_EQ(root_->imagePool.Find("UIImage01")->Drawable(), DrawableOf(root_->FindPicture(1)))
      << "the picture's animation plays on the new picture";

  ForceCloseAllUIWindows();
  Frame();
  for (const Case& c : cases) EXPECT_EQ(root_->*c.root, nullptr) << c.design;
  EXPECT_EQ(root_->FindPicture(1), nullptr);
  EXPECT_EQ(root_->FindMessageWindow(1), nullptr);
  EXPECT_EQ(root_->imagePool.Find("UIImage01"), nullptr);
  root_->UpdatePictures();  // finds nothing to tween
}

TEST_F(WindowsTest, PicturesTweenTheirColourThenTakeTheTimeTint) {
  LoadDesigns(hgtools::SampleDoriDesigns());
  root_->PrepareWindows();
  root_->QuestTimer().SetRemain(9000);
  const uint32_t pale = GetTimeColor(root_->QuestTimer().GetRemain(), kTimeColorPale);
  const uint32_t strong = GetTimeColor(root_->QuestTimer().GetRemain(), kTimeColorStrong);
  for (int n : {3, 10, 11}) {
    PacketOf(root_->FindPicture(n)).SetColour(0x10FFFFFFu);
    root_->FindPicture(n)->Record()->workNum = 2;
    root_->pictureColourSteps[n - 1][0] = 0x20;
    root_->pictureColourSteps[n - 1][1] = 1;  // red wraps past 255
  }
  for (int frame = 0; frame < 3; ++frame) root_->UpdatePictures();
  EXPECT_EQ(PacketOf(root_->FindPicture(3)).colour[0], 0x50000000u | (pale & 0xFFFFFFu));
  EXPECT_EQ(PacketOf(root_->FindPicture(10)).colour[0], 0x50000000u | (strong & 0xFFFFFFu));
  EXPECT_EQ(PacketOf(root_->FindPicture(11)).colour[0], 0x5001FFFFu);
  EXPECT_EQ(root_->FindPicture(3)->Record()->workNum, 0);
}

TEST_F(WindowsTest, PicturesMoveStepByStepOrAtOnceWhileSkipping) {
  LoadDesigns(hgtools::SampleDoriDesigns());
  root_->PrepareWindows();
  for (const bool skipping : {false, true}) {
    SCOPED_TRACE(skipping);
    CBaseUI* picture = root_->FindPicture(2);
    picture->SetPosition(100.0f, 50.0f, 3.0f);
    root_->pictureMoveSteps[1][0] = 10.0f;
    root_->pictureMoveSteps[1][1] = -4.0f;
    root_->pictureMoveFrames[1] = 5;
    root_->skipping = skipping ? 1 : 0;
    root_->UpdatePictures();
    EXPECT_EQ(picture->Position().x, skipping ? 150.0f : 110.0f);
    EXPECT_EQ(picture->Position().y, skipping ? 30.0f : 46.0f);
    EXPECT_EQ(picture->Position().z, 3.0f);
    EXPECT_EQ(root_->pictureMoveFrames[1], skipping ? 0 : 4);
  }
}

TEST_F(WindowsTest, TheSelectWindowSizesItselfAndAnswersOnlyOnceTheCursorMoved) {
  LoadDesigns(hgtools::SampleDoriDesigns());
  root_->PrepareWindows();
  root_->OpenSelectWindow("GoNorth", "GoSouth");
  EXPECT_EQ(root_->choiceWindowOpen, 1);
  EXPECT_EQ(root_->selectCursor, -1);
  auto* frame = dynamic_cast<CUIWindow*>(FindUIChild(kSelect, "Frame"));
  ASSERT_NE(frame, nullptr);
  // Three text lines: the prompt and the two answers.
  EXPECT_EQ(frame->Height(), 112.0f);
  EXPECT_EQ(frame->GetPosition().y, 394.0f);
  EXPECT_EQ(frame->GetPosition().x, 1168.0f - frame->Width());

  // Decide with no answer under the cursor does nothing.
  Frame(kDecideKey);
  Frame();
  EXPECT_EQ(root_->choiceWindowOpen, 1);
  EXPECT_FALSE(IsUIWindowClosed(kSelect));

  Frame(kUpKey);
  EXPECT_EQ(root_->selectCursor, 0);
  Frame();
  Frame(kDecideKey);
  EXPECT_EQ(root_->choiceWindowOpen, 0);
  EXPECT_STREQ(root_->selectAnswers[0], "GoNorth");
  Frame();
  EXPECT_TRUE(IsUIWindowClosed(kSelect));
}

TEST_F(WindowsTest, ASelectDesignLackingOneOfItsFourNodesStaysClosed) {
  for (const std::string missing : {"Yes", "No", "NULL", "Cursor"}) {
    SCOPED_TRACE(missing);
    hgtools::UIDesignTableWriter table;
    table.AddRoot(kSelect);
    table.AddChild(kSelect, "Frame", kUIKindWindow, {"0", "0|0|0", "4", "4", "255|255|255|255"});
    for (const std::string node : {"NULL", "Yes", "No"}) {
      if (node != missing) table.AddChild(kSelect, node, kUIKindFont, {"0|0|1", "100", "255|255|255|255", node, "-"});
    }
    if (missing != "Cursor") table.AddChild(kSelect, "Cursor", kUIKindTex, {"-", "0|0|2", "0|0|8|8", "0|0|8|8", ""});
    delete root_;
    LoadDesigns(table.Bytes());
    root_->OpenSelectWindow("A", "B");
    EXPECT_TRUE(IsUIWindowClosed(kSelect));
    EXPECT_EQ(root_->choiceWindowOpen, 0);
    EXPECT_EQ(root_->UpdateSelectCursor(), -1);
    Frame(kDecideKey);  // nothing left to call back
    global_->ReleaseUIDesignList();
    FreeCscvDictionary();
  }
}

TEST_F(WindowsTest, ThePageWaitGoesOnAtDecideOrEverySecondCallWhileSkipping) {
  LoadDesigns(hgtools::SampleDoriDesigns());
  root_->PrepareWindows();
  root_->SetQuestFlags(CDoriZemra::kEventStop, true);
  Frame();
  root_->WaitEventStop();
  EXPECT_TRUE(root_->QuestFlagOn(CDoriZemra::kEventStop));
  Frame(kDecideKey);
  root_->WaitEventStop();
  EXPECT_FALSE(root_->QuestFlagOn(CDoriZemra::kEventStop));

  root_->skipping = 1;
  root_->pageCountdown = 0;
  std::vector<bool> released;
  for (int call = 0; call < 4; ++call) {
    root_->SetQuestFlags(CDoriZemra::kEventStop, true);
    root_->WaitEventStop();
    released.push_back(!root_->QuestFlagOn(CDoriZemra::kEventStop));
  }
  EXPECT_EQ(released, (std::vector<bool>{true, false, true, false}));
}

}  // namespace

namespace {

// On the sample data of the running game the root finds its four designs.
TEST(DoriWindowsInGame, TheRootOpensItsSharedDesignsAndTheSelectWindowFromTheSampleData) {
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.pixels = false});
  ASSERT_TRUE(game.Start());
  game.State()->seqManager->Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
  game.Frames(2);
  auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  ASSERT_NE(root, nullptr);
  root->PrepareWindows();
  EXPECT_NE(root->FindMessageWindow(1), nullptr);
  EXPECT_NE(root->FindPicture(11), nullptr);
  EXPECT_NE(root->cursorDesignRoot, nullptr);
  root->OpenSelectWindow("Left", "Right");
  EXPECT_EQ(root->choiceWindowOpen, 1);
  game.Frames(2);
  EXPECT_FALSE(IsUIWindowClosed(kSelect));
  game.Shutdown();
}

// The root goes (layer 1 gets another scene) while its choice window is open:
// the window closes without calling back into the root that is gone.
TEST(DoriWindowsInGame, ReplacingTheRootWithItsChoiceOpenCallsNothingOnTheOldRoot) {
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.pixels = false});
  ASSERT_TRUE(game.Start());
  CSeqManager& layer = game.State()->seqManager->Layer(1);
  layer.SetNextSeq(0, kDoriRootSceneId, "");
  game.Frames(2);
  auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  ASSERT_NE(root, nullptr);
  root->PrepareWindows();
  root->OpenSelectWindow("Left", "Right");
  game.Frames(1);
  ASSERT_FALSE(IsUIWindowClosed(kSelect));
  layer.SetNextSeq(0, 1, "");  // the empty scene replaces the root
  game.Frames(3);
  EXPECT_EQ(DoriQuestRoot::Find(), nullptr);
  EXPECT_TRUE(IsUIWindowClosed(kSelect));
  game.Shutdown();
}


// A stage script in the running game closes the image design (command 19,
// sub 4) while a picture plays its animation. The frames after it update and
// draw nothing of the freed pictures, a picture command then shows nothing,
// and once the windows are prepared again the same command shows the picture
// on the new design. The root's end later closes the design without calling
// back into the root that is gone.
class ImageDesignInGame : public hgtest::InGameFixture {
 protected:
  static constexpr const char* kPictureDesign = "UIImage_Offset";

  // The root playing sample stage 0 on the field, its stage script replaced by the test's.
  CDoriZemra* PlayStage() {
    StartHeroRoot();
    auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
    if (root == nullptr) return nullptr;
    root->StartStageById(0, 0, 0);
    Layer(2).SetNextSeq(0, kDoriFieldSceneId, "");
    if (!RunUntil([&] { return root->QuestFlagOn(CDoriZemra::kFieldActive) && !root->IsEventRunning(); })) {
      return nullptr;
    }
    const hgtools::ScriptRow picture = {.kind = 7, .sub = 1, .texts = {"", "30_60", "HeroDown", "1"}};
    hgtools::UnrealTimeTableWriter script;
    script.Label("Show", picture).Row({.kind = 19, .sub = DoriEventCommand::kOff, .texts = {kPictureDesign}});
    script.Label("Again", picture);
    eventtest::Provide(root->stageScript.Table(), script.Bytes());
    root->stageScript.Load("events.dat");
    return root;
  }
  static CAnimeSlot* Animation(CDoriZemra& root) { return root.imagePool.Find("UIImage01"); }
};

TEST_F(ImageDesignInGame, AScriptClosingThePicturesLeavesNoPointerIntoThemAndTheyComeBackPrepared) {
  CDoriZemra* root = PlayStage();
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(root->StartEventLabel("Show"));
  ASSERT_TRUE(RunUntil([&] { return IsUIWindowClosed(kPictureDesign); }, 10));
  EXPECT_EQ(root->imageDesignRoot, nullptr);
  EXPECT_EQ(root->FindPicture(1), nullptr);
  EXPECT_EQ(Animation(*root), nullptr) << "the animation played on the freed picture";
  game_->Frames(30);  // the animation's frames would have moved on several times

  ASSERT_TRUE(root->StartEventLabel("Again"));
  game_->Frames(5);
  EXPECT_EQ(root->FindPicture(1), nullptr) << "no design, no picture";

  root->PrepareWindows();  // as the next sub-scene's start prepares them
  ASSERT_TRUE(root->StartEventLabel("Again"));
  game_->Frames(30);
  CBaseUI* picture = root->FindPicture(1);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(root->imageDesignRoot, FindUIWindow(kPictureDesign));
  EXPECT_TRUE(picture->IsActive());
  CAnimeSlot* animation = Animation(*root);
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->Drawable(), dynamic_cast<CUITex&>(*picture).Drawable());
  ASSERT_NE(animation->GetAnime(), nullptr);
  EXPECT_STREQ(animation->GetAnime()->name, "HeroDown");
  CloseAllUIWindows();
  game_->Frame();
  EXPECT_FALSE(IsUIWindowClosed(kPictureDesign)) << "locked again";

  // The quest is left: the field goes, then the empty scene replaces the root.
  Layer(2).SetNextSeq(0, 1, "");
  game_->Frame();
  Layer(1).SetNextSeq(0, 1, "");
  game_->Frames(3);
  EXPECT_EQ(DoriQuestRoot::Find(), nullptr);
  EXPECT_TRUE(IsUIWindowClosed(kPictureDesign));
}

}  // namespace
