// The design scene base: Step and Back from the keys, cursors over named nodes, timelines and the next scene.
#include "runtime/ui/design/CUIDesignBase.h"

#include <string>

#include "runtime/scene/SceneFactory.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/UIDesignTimeline.h"
#include "tests/runtime/ui/design/DesignFixture.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace cui_design_base_test {
namespace {

using namespace designtest;

// Drives a design scene through whole frames, or by calling its cursor methods directly, on two
// small designs named Menu and Wide. The fixture writes both into a design table and loads it;
// Start then puts a recording scene on a layer and opens a design by name. In each frame the keys
// are read, the scene is updated and the designs run, in that order. The tests watch the step
// counter, the cursor's place, the requests left on the layer and the calls the scene has
// recorded.
constexpr int kDecideVk = 'C';
constexpr int kCancelVk = 'X';
constexpr int kUpVk = 38;
constexpr int kDownVk = 40;
// This is a game key number, as the scene's key settings take it, and not a virtual-key code like
// the four above.
constexpr int kCancelGameKey = 6;

// Stands in for a real scene: its hooks note what they are called with, and acceptColumns decides
// whether a column choice is accepted or refused.
class RecordingScene : public CUIDesignBase {
 public:
  using CUIDesignBase::CUIDesignBase;
  bool OnColumnDecide(int32_t workNum) override {
    decided.push_back(workNum);
    return acceptColumns;
  }
  bool OnColumnCancel(int32_t workNum) override {
    cancelled.push_back(workNum);
    return acceptColumns;
  }
  void OnTimeline(int32_t linkValue, UITimelineNode* link, CBaseUI*, int32_t) override {
    // Phase and link value are packed into one number to compare whole runs at once: phase 1 under
    // link value 1 becomes 101.
    phases.push_back(static_cast<int>(link->phase) + 100 * linkValue);
  }
  std::vector<int32_t> decided;
  std::vector<int32_t> cancelled;
  std::vector<int> phases;
  bool acceptColumns = true;
};

class CUIDesignBaseTest : public DesignTest {
 protected:
  // Step00 hides Yes and Back01 shows it again, so the tests can see from Yes which event ran.
  // There is no Step01, and the column numbers 10, 11 and 77 differ from the column indexes so
  // that the two can't be mixed up.
  CUIDesignBaseTest() {
    UIDesignTableWriter table;
    table.AddRoot("Menu");
    table.AddChild("Menu", "Yes", kUIKindFont, {"10|20|1", "100", kWhite, "Yes", "-"});
    table.AddChild("Menu", "No", kUIKindFont, {"10|40|1", "100", kWhite, "No", "-"});
    table.AddChild("Menu", "Cursor", kUIKindFont, {"0|0|1", "100", kWhite, ">", "-"});
    table.AddChild("Menu", "Column00", kUIKindFont, {"50|20|1", "100", kWhite, "A", "-"}, 10);
    table.AddChild("Menu", "Column01", kUIKindFont, {"50|40|1", "100", kWhite, "B", "-"}, 11);
    table.AddChild("Menu", "Step00", kUIKindEvent, {"Out", "Yes"});
    table.AddChild("Menu", "Back01", kUIKindEvent, {"Draw", "Yes"});
    table.AddChild("Menu", "Close", kUIKindEvent, {"Close"});
    table.AddRoot("Wide");
    table.AddChild("Wide", "Cursor", kUIKindFont, {"0|0|1", "100", kWhite, ">", "-"});
    table.AddChild("Wide", "Column100", kUIKindFont, {"7|8|1", "100", kWhite, "C", "-"}, 77);
    // The table has to be added before Load, which makes its designs available to Start.
    AddDesignTable("UI_Menu.dat", table);
    Load();
  }

  // Makes the scene the scene of a layer and starts it.
  RecordingScene* Start(const char* design, int layer = 2) {
    scene_ = new RecordingScene();
    // A scene has no cancel key by default, so without this line the cancel tests would do
    // nothing.
    scene_->cancelKey = kCancelGameKey;
    global_->seqManager->layers[layer]->scene = scene_;
    scene_->Init(1, design);
    return scene_;
  }
  // One frame: input, the scene's update, then the designs as the fade layer runs them.
  void GameFrame(std::initializer_list<int> keysDown = {}) {
    // All keys are let go before the listed ones are pressed, so a key stays down only if the next
    // frame lists it again.
    for (int vk : {kDecideVk, kCancelVk, kUpVk, kDownVk}) Key(vk, false);
    for (int vk : keysDown) Key(vk, true);
    ReadInput();
    scene_->Update();
    Frame();
  }
  // A key pressed afresh in a frame of its own, then let go.
  void Press(std::initializer_list<int> keys) {
    GameFrame(keys);
    // The empty frame releases the keys, so a following Press of the same key counts as a new one.
    GameFrame();
  }
  CSeqManager& Layer(int layer) { return global_->seqManager->Layer(layer); }

  RecordingScene* scene_ = nullptr;
};

// The counter picks the event: decide at 0 fires Step00 and moves to 1, cancel at 1 fires Back01
// and returns to 0. It moves only if the event exists.
TEST_F(CUIDesignBaseTest, DecideFiresTheNextStepAndCancelTheBackFromTheSecondFrameOn) {
  RecordingScene* scene = Start("Menu");
  CBaseUI* yes = FindUIChild("Menu", "Yes");
  ASSERT_NE(yes, nullptr);
  GameFrame({kDecideVk});
  EXPECT_EQ(scene->StepCounter(), 0) << "keys are not read in the first frame";
  // The key from the first frame has to be let go, or the next press would not be a fresh one.
  GameFrame();
  Press({kDecideVk});
  EXPECT_EQ(scene->StepCounter(), 1);
  EXPECT_FALSE(yes->IsActive()) << "Step00 ran";
  Press({kCancelVk});
  EXPECT_EQ(scene->StepCounter(), 0);
  EXPECT_TRUE(yes->IsActive()) << "Back01 ran";
  Press({kDecideVk, kCancelVk});
  EXPECT_EQ(scene->StepCounter(), 1) << "decide wins over cancel";
  // The counter stands at 1 and Menu has no Step01, so the press is dropped and cancel still finds
  // Back01 afterwards.
  Press({kDecideVk});
  EXPECT_EQ(scene->StepCounter(), 1) << "no Step01: nothing counts";
  Press({kCancelVk});
  EXPECT_EQ(scene->StepCounter(), 0);
  CPostSeq::SetFade(0xFF000000u, CPostSeq::kFadeOut, fade_, 10);
  Press({kDecideVk});
  EXPECT_EQ(scene->StepCounter(), 0) << "no keys while the fade layer fades";
}

// A design that can't be opened counts as closed, so the very first update already asks for the
// next scene.
TEST_F(CUIDesignBaseTest, AClosedOrMissingDesignRequestsTheNextScene) {
  RecordingScene* scene = Start("NoSuchDesign");
  const std::string longText(300, 'a');
  scene->SetNextScene(30, 4, "Stage");
  GameFrame();
  EXPECT_EQ(Layer(2).requestedSceneId, 30);
  EXPECT_EQ(Layer(2).requestInt, 4);
  EXPECT_STREQ(Layer(2).requestText, "Stage");
  // The request is made again on each update while the design is closed, so a later SetNextScene
  // replaces the earlier one.
  scene->SetNextScene(31, 0, longText.c_str());
  GameFrame();
  EXPECT_EQ(Layer(2).requestedSceneId, 31);
  EXPECT_STREQ(Layer(2).requestText, "") << "a text too long for a request is dropped";
  // A null text is accepted and leaves an empty request text.
  scene->SetNextScene(32, 0, nullptr);
  GameFrame();
  EXPECT_STREQ(Layer(2).requestText, "");
}

// On layer 3 the scene 30 set here is not requested when the design closes; the layer asks for the
// empty scene instead, and layer 2 gets no request.
TEST_F(CUIDesignBaseTest, OverlayLayersEmptyThemselvesWhenTheirDesignCloses) {
  RecordingScene* scene = Start("Menu", 3);
  scene->SetNextScene(30, 0, "x");
  GameFrame();
  EXPECT_EQ(Layer(3).requestedSceneId, 0);
  CloseUIWindow("Menu");
  GameFrame();
  GameFrame();
  EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
  EXPECT_EQ(Layer(2).requestedSceneId, 0);
}

TEST_F(CUIDesignBaseTest, TheRequestTextNamesTheDesignLiterally) {
  RecordingScene* scene = Start("Menu%%");
  // The name given to Init has its doubled percent sign reduced to one, while SetDesignName keeps
  // "%s%n" exactly as it is.
  EXPECT_STREQ(scene->DesignName(), "Menu%");
  scene->SetDesignName("%s%n");
  EXPECT_STREQ(scene->DesignName(), "%s%n");
  // This scene was never started, so it shows the defaults: no design, decide on game key 5, no
  // cancel key.
  RecordingScene plain;
  EXPECT_STREQ(plain.DesignName(), CUIDesignBase::kNoDesign);
  EXPECT_EQ(plain.decideKey, 5);
  EXPECT_EQ(plain.cancelKey, CUIDesignBase::kNoKey);
  EXPECT_TRUE(plain.IsUnscaled());
  EXPECT_FALSE(RecordingScene(false, 3).IsUnscaled());
  EXPECT_EQ(RecordingScene(false, 3).option, 3);
}

TEST_F(CUIDesignBaseTest, AYesNoCursorFlipsOncePerKeyAndFollowsTheChoice) {
  RecordingScene* scene = Start("Menu");
  CBaseUI* root = FindUIWindow("Menu");
  CBaseUI* cursor = FindUIChild("Menu", "Cursor");
  int32_t value = 0;
  // Calls the cursor update directly, with the choice held in a local variable, so each run is
  // exactly one update.
  auto run = [&](std::initializer_list<int> keys, int32_t argument = 0) {
    for (int vk : {kDecideVk, kCancelVk, kUpVk, kDownVk, 37, 39}) Key(vk, false);
    for (int vk : keys) Key(vk, true);
    ReadInput();
    scene->UpdateYesNoCursor(kUIMessageRunning, argument, value, root);
    // The keys are read once more while still down and again after release, so the next run sees a
    // fresh press.
    ReadInput();  // let go before the next
    for (int vk : keys) Key(vk, false);
    ReadInput();
  };
  run({kDownVk});
  EXPECT_EQ(value, 1);
  // The cursor is placed before the keys are read, so it shows a new choice one update later: 20
  // is the row of Yes, 40 the row of No.
  EXPECT_FLOAT_EQ(cursor->GetDrawPosition().y, 20.0f) << "placed on the choice it had";
  run({});
  EXPECT_FLOAT_EQ(cursor->GetDrawPosition().y, 40.0f) << "then on No";
  // Up and down each flip the choice, so it goes from 1 to 0 and back to 1 in one update.
  run({kUpVk, kDownVk});
  EXPECT_EQ(value, 1) << "two keys flip twice";
  run({kDownVk}, 1);
  EXPECT_EQ(value, 1) << "up and down are not read when the argument asks for left and right";
  run({kUpVk}, 1);
  // With argument 1 the right arrow flips the choice, from 1 to 0, after the up key has been
  // ignored.
  run({39}, 1);
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(scene->Opened());
  run({kDecideVk});
  EXPECT_TRUE(scene->Opened()) << "a decided choice";
  EXPECT_EQ(scene->StepCounter(), 1) << "choice 0 steps on";
}

TEST_F(CUIDesignBaseTest, TheColumnCursorMovesOnlyToColumnsThatExist) {
  RecordingScene* scene = Start("Menu");
  // The callback is given the scene as its data and keeps the cursor's column in the root's
  // workNum.
  SetUIWindowHandler("Menu", &UIDesignCursorCallback, 0, scene);
  CBaseUI* root = FindUIWindow("Menu");
  // The 5 is a column that does not exist, so the 0 after the first frame has to come from the
  // opening.
  root->Record()->workNum = 5;
  GameFrame();
  EXPECT_EQ(root->Record()->workNum, 0) << "opening puts the cursor on the first column";
  GameFrame({kUpVk});
  EXPECT_EQ(root->Record()->workNum, 0) << "no Column-1";
  GameFrame({kDownVk});
  EXPECT_EQ(root->Record()->workNum, 1);
  GameFrame({kDownVk});
  EXPECT_EQ(root->Record()->workNum, 1) << "no Column02";
  GameFrame();
  EXPECT_FLOAT_EQ(FindUIChild("Menu", "Cursor")->GetDrawPosition().y, 40.0f);
  GameFrame({kDecideVk});
  // The hook receives Column01's own number 11 from the table, not its index 1.
  EXPECT_EQ(scene->decided, (std::vector<int32_t>{11}));
  EXPECT_EQ(scene->StepCounter(), 1);
  // From here the scene refuses. The hook is still called and records the 11, but its false result
  // keeps the counter where it is.
  scene->acceptColumns = false;
  GameFrame();
  GameFrame({kCancelVk});
  EXPECT_EQ(scene->cancelled, (std::vector<int32_t>{11}));
  EXPECT_EQ(scene->StepCounter(), 1) << "a refused cancel goes nowhere";
}

// The index is padded to two digits but not cut to two: 0 looks for "Column00" and 100 for
// "Column100".
TEST_F(CUIDesignBaseTest, ColumnNamesHaveAtLeastTwoDigits) {
  RecordingScene* scene = Start("Wide");
  CBaseUI* root = FindUIWindow("Wide");
  int32_t value = 100;
  Key(kDecideVk, true);
  ReadInput();
  scene->UpdateColumnCursor(kUIMessageRunning, 0, value, root);
  EXPECT_EQ(scene->decided, (std::vector<int32_t>{77}));
  // The 7 is the x of Column100, so the cursor found the same column as the decision did.
  EXPECT_FLOAT_EQ(FindUIChild("Wide", "Cursor")->GetDrawPosition().x, 7.0f);
}

TEST_F(CUIDesignBaseTest, TimelinesReachTheSceneAndStopWhenItGoes) {
  RecordingScene* scene = Start("Menu");
  EXPECT_TRUE(AttachUIDesignTimeline(scene, "Menu", "Cursor", 2, 1));
  EXPECT_FALSE(AttachUIDesignTimeline(scene, "Wide", "Cursor", 2, 1)) << "Wide is not open";
  // The scene is now known to Menu twice, through the timeline and through the window handler, and
  // both links must be cut when it is deleted.
  SetUIWindowHandler("Menu", &UIDesignCursorCallback, 0, scene);
  Frame(3);
  // Three frames give three calls, with phases 0, 1 and 0 under link value 1.
  EXPECT_EQ(scene->phases, (std::vector<int>{100, 101, 100}));
  // The scene goes while its design still runs: nothing calls into it afterwards.
  global_->seqManager->layers[2]->scene = nullptr;
  delete scene;
  scene_ = nullptr;
  Frame(2);
  // Menu goes on running for two frames and is then closed, so running and closing are both tried
  // without the scene.
  CloseUIWindow("Menu");
  Frame();
  EXPECT_TRUE(IsUIWindowClosed("Menu"));
}

TEST_F(CUIDesignBaseTest, ExitFiresCloseInTheOpenDesign) {
  RecordingScene* scene = Start("Menu");
  GameFrame();
  // Exit fires the design's Close event and the next frame runs it; after that the scene has no
  // root node any more.
  scene->Exit();
  Frame();
  EXPECT_TRUE(IsUIWindowClosed("Menu")) << "its Close event closed it";
  EXPECT_EQ(scene->GetRootNode(), nullptr);
  scene->Exit();  // a closed design: nothing to fire
}

}  // namespace
}  // namespace cui_design_base_test
