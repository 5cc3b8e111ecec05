// The message box: the keys each page takes and when, the answers, closing by request, pages that do not exist, the composed text and the drawing.
#include "frontend/WarningMessage.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "compat/input/ScriptedInput.h"
#include "frontend/MessagePages.h"
#include "platform/input/CWin32Input.h"
#include "runtime/FrontEndValues.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/ui/system/LoadingScreen.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tests/runtime/ui/system/GuideFixture.h"

namespace {

// Virtual keys of the default key table.
constexpr int kC = 'C';
constexpr int kX = 'X';
constexpr int kS = 'S';
constexpr int kZ = 'Z';
constexpr int kSpace = 0x20;
constexpr int kEnter = 0x0D;
constexpr int kStillOpen = -1;

class MessageBoxTest : public sysuitest::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    global_->seqManager = new CSeqManagerMeta();
    global_->seqManager->SetFactory(&servicestest::MakeTestScene);
    Layer().SetNextSeq(0, WarningMessage::kSceneId, "");
    global_->seqManager->Update();
    CWin32Input::Instance().ResetKeyLayout();
    compat::input::Scripted().SetActive(true);
    Hold(0);
    g_messageAnswer = -1;
  }
  void TearDown() override {
    Close();
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Update();
    GameStateTest::TearDown();
  }

  CSeqManager& Layer() { return global_->seqManager->Layer(WarningMessage::kLayer); }
  void Open(int page) {
    Close();
    box_ = std::make_unique<WarningMessage>();
    box_->Init(page, "");
  }
  void Close() {
    if (box_ == nullptr) return;
    box_->Exit();
    box_.reset();
  }
  // The key states of one frame: this key down, every other up.
  static void Hold(int key) {
    compat::input::ScriptedInput& keys = compat::input::Scripted();
    keys.ReleaseAllKeys();
    if (key != 0) keys.SetKey(key, true);
    CWin32Input::Instance().Update();
  }
  void Frame(int key = 0) {
    Hold(key);
    box_->Update();
  }
  bool AsksToEmptyTheLayer() { return Layer().requestedSceneId == kSceneEmpty; }
  // Opens the page, presses the key in the eighth update (the box is open
  // from then on) and returns the answer once the box has asked to close,
  // or kStillOpen when it has not within 30 frames.
  int AnswerOf(int page, int key) {
    Layer().requestedSceneId = 0;
    g_messageAnswer = -1;
    Open(page);
    for (int frame = 1; frame <= 30; ++frame) {
      Frame(frame == WarningMessage::kOpenFrames ? key : 0);
      if (AsksToEmptyTheLayer()) return g_messageAnswer;
    }
    return kStillOpen;
  }

  std::unique_ptr<WarningMessage> box_;
};

TEST_F(MessageBoxTest, EachPageTakesOnlyItsKeys) {
  struct Case {
    int page;
    int key;
    int answer;
  } cases[] = {
      {33, kC, 0},   {33, kEnter, 0},  {33, kX, 1},   {33, kSpace, 1},       {33, kS, kStillOpen}, {33, kZ, kStillOpen},
      {23, kX, 1},   {23, kSpace, 1},  {23, kC, kStillOpen},  {23, kEnter, kStillOpen}, {23, kZ, kStillOpen},
      {47, kX, 1},   {47, kZ, 2},      {47, kC, kStillOpen},  {47, kEnter, kStillOpen}, {48, kZ, 2},
      {48, kSpace, 1}, {1, kC, 0},     {1, kX, kStillOpen},   {4, kC, kStillOpen},     {4, kX, kStillOpen},
      {4, kZ, kStillOpen}, {0, kEnter, kStillOpen},
  };
  for (const Case& c : cases) EXPECT_EQ(AnswerOf(c.page, c.key), c.answer) << "page " << c.page << " key " << c.key;
}

TEST_F(MessageBoxTest, KeysAreReadFromTheEighthUpdateOn) {
  Open(33);
  // Pressed and let go in the seventh update: too early, and not pressed any more after.
  for (int frame = 1; frame < WarningMessage::kOpenFrames; ++frame) {
    Frame(frame == WarningMessage::kOpenFrames - 1 ? kC : 0);
    EXPECT_EQ(box_->CurrentState(), WarningMessage::kOpening);
  }
  Frame();
  EXPECT_EQ(box_->CurrentState(), WarningMessage::kOpen);
  EXPECT_EQ(box_->OpenCount(), WarningMessage::kOpenFrames);
  // A key held from before is not a press either.
  Frame(kX);
  EXPECT_EQ(box_->CurrentState(), WarningMessage::kClosing);
  EXPECT_EQ(g_messageAnswer, 1);
  // It closes over eight frames and then asks for its layer to be emptied, every frame until it changes.
  for (int frame = 1; frame < WarningMessage::kOpenFrames; ++frame) {
    Frame();
    EXPECT_FALSE(AsksToEmptyTheLayer()) << frame;
  }
  Frame();
  EXPECT_TRUE(AsksToEmptyTheLayer());
  Layer().requestedSceneId = 0;
  Frame();
  EXPECT_TRUE(AsksToEmptyTheLayer());
}

TEST_F(MessageBoxTest, AKeylessPageWaitsWithItsLoadingPictureUntilClosedByRequest) {
  g_messageAnswer = 0;  // an older page's answer
  Open(4);
  ASSERT_NE(box_->Spinner(), nullptr);
  EXPECT_FALSE(box_->AllowsDecide() || box_->AllowsCancel() || box_->AllowsS() || box_->AllowsZ());
  for (int frame = 0; frame < 40; ++frame) Frame(frame % 2 == 0 ? kC : kX);
  EXPECT_EQ(box_->CurrentState(), WarningMessage::kOpen);
  EXPECT_FALSE(AsksToEmptyTheLayer());

  CloseWarningMessage();
  EXPECT_TRUE(WarningCloseRequested());
  // No caller can read the older answer as this page's.
  EXPECT_EQ(g_messageAnswer, WarningMessage::kAnswerNone);
  Frame();
  EXPECT_EQ(box_->CurrentState(), WarningMessage::kClosing);
  for (int frame = 0; frame < WarningMessage::kOpenFrames; ++frame) Frame();
  EXPECT_TRUE(AsksToEmptyTheLayer());
  EXPECT_EQ(g_messageAnswer, WarningMessage::kAnswerNone);

  // The next page starts without the request.
  Open(33);
  EXPECT_FALSE(WarningCloseRequested());
  EXPECT_EQ(box_->Spinner(), nullptr);
}

TEST_F(MessageBoxTest, APageWithoutARowClosesAtOnceWithoutAnAnswer) {
  for (int page : {-1, INT_MIN, 29, 79, 1000}) {
    Layer().requestedSceneId = 0;
    g_messageAnswer = 0;
    Open(page);
    EXPECT_EQ(g_messageAnswer, WarningMessage::kAnswerNone) << page;
    EXPECT_STREQ(box_->Text(), "") << page;
    EXPECT_EQ(box_->Guide(), nullptr) << page;
    EXPECT_EQ(box_->Spinner(), nullptr) << page;
    box_->Draw();
    Frame(kC);
    EXPECT_TRUE(AsksToEmptyTheLayer()) << page;
    EXPECT_EQ(g_messageAnswer, WarningMessage::kAnswerNone) << page;
  }
}

TEST_F(MessageBoxTest, TheTextComesFromTheTableAsItStands) {
  SetTexts({{299, "Overwrite?"}, {364, "Sure %s%n?"}, {312, "100%"}, {177, "not shown"}});
  Open(2);
  EXPECT_STREQ(box_->Text(), "Overwrite?\\nSure %s%n?");
  EXPECT_GT(box_->TextWidth(), 0);
  EXPECT_GT(box_->TextHeight(), 0);
  Open(33);
  EXPECT_STREQ(box_->Text(), "100%");
  Open(kFixedTextPage);
  EXPECT_EQ(std::string(box_->Text()).substr(0, 3), "|\x82\x76");
}

TEST_F(MessageBoxTest, AKeyWhoseLabelIsEmptyIsNotTaken) {
  SetTexts({{186, ""}});
  Open(33);
  EXPECT_FALSE(box_->AllowsDecide());
  EXPECT_TRUE(box_->AllowsCancel());
  EXPECT_EQ(AnswerOf(33, kC), kStillOpen);
  // Page 1's only key loses its label: the page waits like a keyless one.
  Open(1);
  EXPECT_NE(box_->Spinner(), nullptr);
}

TEST_F(MessageBoxTest, DrawsTheDimmedScreenAndTheTextOnlyWhenOpen) {
  Open(33);
  Packets();
  box_->Draw();
  std::vector<DrawPacket> packets = Packets();
  int backdrops = 0;
  for (const DrawPacket& p : packets) {
    if (sysuitest::IsUntextured(p) && p.width == 1280.0f && p.height == 720.0f) {
      ++backdrops;
      EXPECT_EQ(p.colour[0], WarningMessage::kBackdropColour);
      EXPECT_EQ(p.depth, WarningMessage::kBackdropDepth);
    }
    EXPECT_FALSE(sysuitest::IsText(p) && p.depth > WarningMessage::kWindowDepth);
  }
  EXPECT_EQ(backdrops, 1);

  for (int frame = 0; frame < WarningMessage::kOpenFrames; ++frame) Frame();
  box_->Draw();
  int textGlyphs = 0;
  for (const DrawPacket& p : Packets()) textGlyphs += sysuitest::IsText(p) && p.depth > WarningMessage::kWindowDepth;
  EXPECT_GT(textGlyphs, 0);
  EXPECT_EQ(ActiveOperateExpl(), box_->Guide());

  // The small layout is given back after the box drew in the large one.
  global_->SetSmallLayout();
  box_->Draw();
  EXPECT_EQ(global_->smallLayout, 1);
  global_->SetLargeLayout();
}

}  // namespace
