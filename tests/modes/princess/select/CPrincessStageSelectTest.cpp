// Tests of the princess stage select scene: its nodes from the root's rows and the save, the map's keys, the detail window that starts a stage, the picture variants, the system menu and the rows it refuses.
#include "modes/princess/select/CPrincessStageSelect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/select/CPrincessStageSelectUI.h"
#include "modes/princess/ui/CPrincessUIWindow.h"
#include "platform/input/CWin32Input.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/tables/SettingList.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignList.h"
#include "tests/modes/princess/root/PrincessRootFixture.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/sample/SamplePrincessDesigns.h"
#include "tools/writers/PrincessMapSettingWriter.h"
#include "tools/writers/GalleryListWriter.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/UIDesignWriter.h"

namespace princess_stage_select_test {
namespace {

constexpr int kRightVk = 39;
constexpr int kLeftVk = 37;
constexpr int kDownVk = 40;
constexpr int kDecideVk = 'C';
constexpr int kCancelVk = 'X';
constexpr int kMenuVk = 'Z';
constexpr int kVariantVk = 'S';
// GameFrame releases exactly these keys before it presses the ones asked for. A key used by a test
// but absent from this list would stay down from one frame to the next.
constexpr int kAllVks[] = {kRightVk, kLeftVk, kDownVk, 38, kDecideVk, kCancelVk, kMenuVk, kVariantVk};
const char* const kClassTexts[] = {"Page", "Lady", "Princess", "Queen", "Duchess", "Empress"};

// The sound sinks are plain function pointers with no context argument, so the recorded numbers
// live in a function static. Scene and window sounds go into this one list in the order they are
// played, and the list outlives a test, which is why the fixture's constructor clears it.
std::vector<int>& Sounds() {
  static std::vector<int> sounds;
  return sounds;
}
void RecordSound(int number) { Sounds().push_back(number); }
void RecordWindowSound(int32_t number) { Sounds().push_back(number); }

// A stage row for the map: its place, its requirements (none by default) and its texts.
struct StagePlan {
  // Place of the node on the map. With the pictures from StageRows, the side of the map this puts
  // the cursor on decides which half the stage window takes.
  int32_t x;
  int32_t y;
  // Stage numbers that must be cleared first. StageRows copies at most four of them and drops the
  // rest.
  std::vector<int32_t> required;
};

std::vector<uint8_t> StageRows(const std::vector<StagePlan>& plans) {
  hgtools::PrincessMapSettingWriter stages;
  for (size_t i = 0; i < plans.size(); ++i) {
    const std::string caption = "Stage " + std::to_string(i);
    PRINCESS_MAPSETTING& row = stages.Add(static_cast<int32_t>(i), caption, "oujo00.map", PRINCESS_MAPSETTING::kRight);
    row.nodeX = plans[i].x;
    row.nodeY = plans[i].y;
    // The source heights 10 and 20 are the starting points the picture variant test adds its steps
    // to. Changing them here means changing the expected values there.
    row.smallPicture[1] = 10;
    row.smallPicture[2] = row.smallPicture[3] = 24;
    row.bigPicture[1] = 20;
    row.bigPicture[2] = row.bigPicture[3] = 128;
    // The bound of four keeps a longer plan from writing past the row's requirement slots. Slots
    // the plan does not name keep what the writer's Add put there.
    for (size_t r = 0; r < plans[i].required.size() && r < 4; ++r) row.requiredStages[r] = plans[i].required[r];
    for (int line = 0; line < 8; ++line) {
      hgtools::PrincessMapSettingWriter::SetDetail(row, line, caption + " line " + std::to_string(line));
    }
  }
  return stages.Bytes();
}

// n stages along rows of six, none needing another.
std::vector<StagePlan> Grid(int n) {
  std::vector<StagePlan> plans;
  // Stage 7, for example, lands at x = 40 + 1 * 76 = 116 and y = 40 + 1 * 40 = 80. In the first
  // row stage 1 is at x 116 and stage 5 at x 420, so they lie in opposite halves of the map.
  for (int i = 0; i < n; ++i) plans.push_back({40 + i % 6 * 76, 40 + i / 6 * 40, {}});
  return plans;
}

// Builds one row per class text, where the row's index is the class number: a best class of 4
// reads "Duchess".
std::vector<uint8_t> ClassRows() {
  hgtools::TableWriter rows(sizeof(StringListRow));
  for (size_t i = 0; i < std::size(kClassTexts); ++i) {
    StringListRow row{};
    // The first row carries the bare name and the others add their index, so the names run
    // PrincessClass, PrincessClass1 and on to PrincessClass5.
    std::snprintf(row.name, sizeof row.name, i == 0 ? "PrincessClass" : "PrincessClass%zu", i);
    std::snprintf(row.text, sizeof row.text, "%s", kClassTexts[i]);
    rows.AddRecord(row);
  }
  return rows.Bytes();
}

class PrincessStageSelectTest : public princessroottest::PrincessRootFixture {
 protected:
  // Sinks, scripted keys and the input object are global, so each test starts by putting them in a
  // known state. Without the release and the reset, a key left down by one test could count as
  // already held in the next, and its first press would not be seen as new.
  PrincessStageSelectTest() {
    Sounds().clear();
    CPrincessStageSelect::SetSoundSink(&RecordSound);
    CPrincessUIWindow::SetSoundSink(&RecordWindowSound);
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
  }
  // The scene goes first, while the sinks are still set and the base fixture's globals still
  // exist. The sinks are then cleared so that later tests do not record into this list.
  ~PrincessStageSelectTest() override {
    scene_.reset();
    CPrincessStageSelect::SetSoundSink(nullptr);
    CPrincessUIWindow::SetSoundSink(nullptr);
    compat::input::Scripted().ReleaseAllKeys();
  }

  // The root over these rows, seated on stage `stage`, and the scene started.
  void Start(const std::vector<uint8_t>& rows, uint32_t stage = 0) {
    // Each sub-table that the string list index names gets rows, so all four can be loaded.
    GlobalTables({{"LIST_UI_DESIGN", hgtools::UIDesignListWriter().Add(hgtools::kSamplePrincessDesignFile).Bytes()},
                  {"UI_Princess", hgtools::SamplePrincessDesigns()},
                  {"PrincessMapsetting", rows},
                  // The class rows are sub-table 3's.
                  {"List_StringList", hgtools::SettingListIndex({"S0.dat", "S1.dat", "S2.dat", "S3.dat"})},
                  {"S0", ClassRows()},
                  {"S1", ClassRows()},
                  {"S2", ClassRows()},
                  {"S3", ClassRows()}});
    global_->LoadUIDesignList();
    // The string list is loaded before it is hashed, and both come before the scene, whose first
    // frame already writes the class text.
    LoadSettingList("List_StringList.dat", global_->stringList, sizeof(StringListRow));
    global_->HashStringList();
    root_ = SeatRoot(CPrincessStageSelect::kSceneId);
    // The stage number is set before Init because the scene takes its first current node from it.
    root_->currentStageNumber = stage;
    // Clears the scene requests on these layers, so that a request read later in a test was made
    // after this point and not by an earlier case.
    for (int layer = 2; layer <= 4; ++layer) Layer(layer).requestedSceneId = 0;
    scene_ = std::make_unique<CPrincessStageSelect>();
    scene_->Init(0, "");
    // One frame with no key held runs before the test continues. The first key a test presses is
    // therefore a new press, and frame 0 of a test's own loop is the scene's second frame.
    GameFrame();
  }
  PrincessSaveRecord& Princess() { return Save().princess; }

  // One frame: the keys held, the input read, the scene, then its windows.
  void GameFrame(std::initializer_list<int> keysDown = {}) {
    for (int vk : kAllVks) compat::input::Scripted().SetKey(vk, false);
    for (int vk : keysDown) compat::input::Scripted().SetKey(vk, true);
    CWin32Input::Instance().Update();
    scene_->Update();
    global_->drawMgr->Flush();
    UpdateUIManagers();
  }
  // The second frame releases the key, so two taps of the same key are two presses. A check after
  // a tap thus sees the scene two frames on.
  void Tap(int vk) {
    GameFrame({vk});
    GameFrame();
  }
  // Returns null when the node is absent or is not a font. EXPECT_STREQ tells null from an empty
  // string, so a check for "" also proves that the node is there.
  static const char* FontText(const char* design, const char* node) {
    auto* font = dynamic_cast<CUIFont*>(FindUIChild(design, node));
    return font != nullptr ? font->Text() : nullptr;
  }
  static bool Open(const char* design) { return !IsUIWindowClosed(design); }
  // Null both when the scene has no window and when its window is of another type, so a non-null
  // result means that the map itself has the keys.
  CPrincessStageSelectUI* MapWindow() const { return dynamic_cast<CPrincessStageSelectUI*>(scene_->Window()); }

  // Set anew by each Start and not deleted here.
  CPrincessZemra* root_ = nullptr;
  std::unique_ptr<CPrincessStageSelect> scene_;
};

TEST_F(PrincessStageSelectTest, AFreshSaveOffersOnlyTheStagesWithoutRequirementsAndTheyHop) {
  std::vector<StagePlan> plans = Grid(6);
  // Stage 3 names two stages of which none is cleared, and stage 5 names 206, which lies past the
  // last stage a flag can record.
  plans[1].required = {0};
  plans[3].required = {2, 0};
  plans[5].required = {206};
  Start(StageRows(plans));
  ASSERT_EQ(scene_->NodeCount(), 6);
  // A hopping node is on the ground in some frames, so one look could miss it. The loop notes
  // whether each node was in the air in at least one of the 30 frames.
  std::vector<bool> hopped(6, false);
  for (int frame = 0; frame < 30; ++frame) {
    GameFrame();
    for (int i = 0; i < 6; ++i) hopped[static_cast<size_t>(i)] = hopped[static_cast<size_t>(i)] || scene_->Node(i)->Airborne();
  }
  const std::vector<bool> free = {true, false, true, false, true, false};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(scene_->Node(i)->selectable, free[static_cast<size_t>(i)]) << "stage " << i;
    EXPECT_EQ(hopped[static_cast<size_t>(i)], free[static_cast<size_t>(i)]) << "stage " << i;
  }
  EXPECT_EQ(scene_->CurrentNode(), 0);
  EXPECT_STREQ(FontText(CPrincessStageSelect::kStageDesign, "Caption"), "Stage 0");
  EXPECT_STREQ(FontText(CPrincessStageSelect::kStageDesign, "Class"), "Page") << "best class 0";
}

TEST_F(PrincessStageSelectTest, ClearedStagesOpenTheirFollowersAndStopHopping) {
  std::vector<StagePlan> plans = Grid(4);
  plans[1].required = {0};
  plans[2].required = {1};
  plans[3].required = {205};
  // A stage's cleared flag is its number plus 50: flag 50 clears stage 0 and flag 255 clears stage
  // 205. Stage 205 has no row on this map, which shows that a requirement is judged by its flag
  // alone.
  Princess().SetFlag(50);
  Princess().SetFlag(255);
  Start(StageRows(plans));
  for (int frame = 0; frame < 20; ++frame) GameFrame();
  EXPECT_TRUE(scene_->Node(0)->cleared);
  EXPECT_FALSE(scene_->Node(0)->Airborne()) << "cleared: no hop";
  EXPECT_TRUE(scene_->Node(1)->selectable);
  // Stage 2 needs stage 1, which is open but not cleared, so being selectable is not enough to
  // open a follower.
  EXPECT_FALSE(scene_->Node(2)->selectable);
  EXPECT_TRUE(scene_->Node(3)->selectable) << "stage 205's flag is 255";
}

TEST_F(PrincessStageSelectTest, AHeldDirectionMovesAtOnceThenAfterThirtyFramesThenEveryFive) {
  Start(StageRows(Grid(6)));
  std::vector<int> moved;
  int current = scene_->CurrentNode();
  // The press moves in frame 0, frames 1 to 30 wait, and frame 31 moves again. After that five
  // frames pass between moves, giving 37 and 43. The loop ends before the next one would fall due
  // in frame 49.
  for (int frame = 0; frame < 45; ++frame) {
    GameFrame({kRightVk});
    if (scene_->CurrentNode() != current) moved.push_back(frame);
    current = scene_->CurrentNode();
  }
  EXPECT_EQ(moved, (std::vector<int>{0, 31, 37, 43}));
  EXPECT_EQ(current, 4);
  EXPECT_STREQ(FontText(CPrincessStageSelect::kStageDesign, "Caption"), "Stage 4");
  int moves = 0;
  // Counts just the move sound, as the list may hold other sounds. Four moves must give four
  // sounds, one for each.
  for (int sound : Sounds()) moves += sound == CPrincessStageSelect::kSoundMove;
  EXPECT_EQ(moves, 4);
  // The cursor eases to the node's point.
  for (int frame = 0; frame < 60; ++frame) GameFrame();
  EXPECT_NEAR(scene_->Cursor().x, scene_->Node(4)->cursorPoint.x, 0.01f);
  EXPECT_NEAR(scene_->Cursor().y, scene_->Node(4)->cursorPoint.y, 0.01f);
}

TEST_F(PrincessStageSelectTest, TheStageWindowSitsInTheHalfAwayFromTheCursorAndShowsTheBestClass) {
  // The class is an index into the class rows, so 4 shows "Duchess". The two values below have no
  // class text, and the window must then show an empty one.
  Princess().bestClass[5] = 4;
  Princess().bestClass[4] = 200;  // past the string list's rows
  Princess().bestClass[3] = 10;   // one past the top class, where other rows may follow
  Start(StageRows(Grid(6)), 5);
  ASSERT_EQ(scene_->CurrentNode(), 5);
  ASSERT_NE(scene_->StageWindow(), nullptr);
  EXPECT_EQ(scene_->StageWindow()->Position().x, 0.0f) << "cursor on the right";
  EXPECT_STREQ(FontText(CPrincessStageSelect::kStageDesign, "Class"), "Duchess");
  Tap(kLeftVk);
  EXPECT_EQ(scene_->CurrentNode(), 4);
  EXPECT_STREQ(FontText(CPrincessStageSelect::kStageDesign, "Class"), "");
  Tap(kLeftVk);
  EXPECT_EQ(scene_->CurrentNode(), 3);
  EXPECT_STREQ(FontText(CPrincessStageSelect::kStageDesign, "Class"), "");
  // Two more steps go from stage 3 at x 268 to stage 1 at x 116. The cursor is now in the left
  // half, so the window has to change over to the right.
  for (int i = 0; i < 2; ++i) Tap(kLeftVk);
  EXPECT_EQ(scene_->CurrentNode(), 1);
  EXPECT_EQ(scene_->StageWindow()->Position().x, CPrincessStageSelect::kRightWindowX);
}

TEST_F(PrincessStageSelectTest, TheVariantKeyCyclesTheUnlockedDressesAndTheHintShowsOnlyWithOne) {
  // Flag 10 unlocks variant 1 and flag 11 unlocks variant 2, while variant 0 needs no flag. With
  // flag 11 alone the key goes from 0 to 2 and back to 0, passing over 1.
  struct Case {
    std::vector<int> flags;
    std::vector<int> variants;  // after each press
  };
  const Case cases[] = {{{}, {0, 0}}, {{10}, {1, 0}}, {{11}, {2, 0}}, {{10, 11}, {1, 2, 0}}};
  for (const Case& c : cases) {
    // The old scene is destroyed before the save and the tables under it are replaced. The fresh
    // save keeps the flags of one case from unlocking dresses in the next.
    scene_.reset();
    Princess() = PrincessSaveRecord{};
    for (int flag : c.flags) Princess().SetFlag(flag);
    // Thirty stages are needed because the node that follows the variant is number 29.
    Start(StageRows(Grid(30)));
    CBaseUI* hint = FindUIChild(CPrincessStageSelect::kControlsDesign, CPrincessStageSelect::kVariantHint);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Position().y == 300.0f, c.flags.empty()) << "the hint out of view without a dress";
    for (int expected : c.variants) {
      // Read before the tap, because the tap itself writes the new variant into the save.
      const bool changes = Princess().progress != expected;
      Tap(kVariantVk);
      EXPECT_EQ(Princess().progress, expected);
      // The step is 24 down the picture file for both pictures. Variant 2 puts the small picture
      // at 10 + 48 = 58 and the big one at 20 + 48 = 68.
      EXPECT_EQ(scene_->Node(29)->smallPicture.y, 10.0f + 24.0f * expected);
      EXPECT_EQ(scene_->Node(29)->bigPicture.y, 20.0f + 24.0f * expected);
      EXPECT_EQ(scene_->FlashCounter() > 0, changes) << "flashes only on a change";
    }
  }
}

// Tables without a last stage, and one row past the records, still work.
TEST_F(PrincessStageSelectTest, TablesOfAnySizeGetANodePerRowUpToTheRecords) {
  struct Case {
    int rows;
    int nodes;
  };
  for (const Case c : {Case{20, 20}, Case{1, 1}, Case{40, 40}, Case{45, 40}}) {
    scene_.reset();
    Princess() = PrincessSaveRecord{};
    Princess().SetFlag(10);
    Start(StageRows(Grid(c.rows)), static_cast<uint32_t>(c.rows - 1));
    EXPECT_EQ(scene_->NodeCount(), c.nodes) << c.rows;
    // With 45 rows the root's stage is 44, but nodes stop at 40, so there is no current node and
    // the result is -1. In the other cases the last row has its node.
    EXPECT_EQ(scene_->CurrentNode(), c.rows - 1 < c.nodes ? c.rows - 1 : -1) << c.rows;
    Tap(kVariantVk);
    EXPECT_EQ(Princess().progress, 1) << "the variant changes without a last stage too";
    // The flash belongs to node 29, so the tables of 20 rows and 1 row change the variant without
    // flashing.
    EXPECT_EQ(scene_->FlashCounter() > 0, c.nodes > 29) << c.rows;
    // Nothing is checked after this press. It runs a move on each table size, including the 45
    // rows where no node is current.
    Tap(kLeftVk);
  }
}

TEST_F(PrincessStageSelectTest, WithoutARowForTheRootsStageThereIsNoCurrentNode) {
  struct Case {
    int rows;
    uint32_t stage;
  };
  // An empty table, a stage number one past the last row, and one far past it.
  for (const Case c : {Case{0, 0}, Case{3, 3}, Case{3, 255}}) {
    scene_.reset();
    Start(StageRows(Grid(c.rows)), c.stage);
    EXPECT_EQ(scene_->CurrentNode(), -1);
    Tap(kRightVk);
    Tap(kDecideVk);
    EXPECT_EQ(scene_->CurrentNode(), -1);
    EXPECT_FALSE(scene_->DetailOpen());
    EXPECT_STREQ(FontText(CPrincessStageSelect::kStageDesign, "Caption"), "");
    EXPECT_EQ(Layer(2).requestedSceneId, 0);
  }
}

TEST_F(PrincessStageSelectTest, DecideOpensTheDetailAndItsDecideStartsThePreStageEvent) {
  std::vector<StagePlan> plans = Grid(3);
  plans[2].required = {1};
  Start(StageRows(plans), 1);
  Tap(kDecideVk);
  ASSERT_TRUE(scene_->DetailOpen());
  EXPECT_EQ(scene_->Overlays(), 1);
  EXPECT_TRUE(Open(CPrincessUIMsg::kStageDetailDesign));
  EXPECT_FALSE(Open(CPrincessStageSelect::kControlsDesign));
  EXPECT_STREQ(FontText(CPrincessUIMsg::kStageDetailDesign, "Column00"), "Stage 1 line 0");
  EXPECT_STREQ(FontText(CPrincessUIMsg::kStageDetailDesign, "Column07"), "Stage 1 line 7");
  EXPECT_EQ(FindUIWindow(CPrincessUIMsg::kStageDetailDesign)->Position().x, CPrincessStageSelect::kRightWindowX);
  EXPECT_EQ(Sounds().back(), CPrincessStageSelect::kSoundDecide);
  // The map's keys are the detail's now.
  Tap(kRightVk);
  EXPECT_EQ(scene_->CurrentNode(), 1);

  Tap(kDecideVk);
  // The root's pointer and its number have to name the same stage, since both are set when the
  // stage starts.
  EXPECT_EQ(root_->currentStage, root_->StageRow(1));
  EXPECT_EQ(root_->currentStageNumber, 1u);
  EXPECT_EQ(Layer(2).requestedSceneId, CPrincessStageSelect::kPreEventSceneId);
  EXPECT_EQ(Layer(3).requestedSceneId, 1);
  EXPECT_EQ(Layer(4).requestedSceneId, 1);
}

TEST_F(PrincessStageSelectTest, CancellingTheDetailGoesBackToTheMapAndDecideOnALockedStageDoesNothing) {
  std::vector<StagePlan> plans = Grid(3);
  plans[1].required = {2};
  plans[2].required = {0};
  // The root's stage becomes the current node even though it is locked. The decide below is thus
  // refused because of the requirement and not for want of a node, and it makes no sound.
  Start(StageRows(plans), 1);
  Tap(kDecideVk);
  EXPECT_FALSE(scene_->DetailOpen()) << "stage 1 is locked";
  EXPECT_TRUE(Sounds().empty());
  scene_.reset();
  Start(StageRows(Grid(3)), 1);
  Tap(kDecideVk);
  ASSERT_TRUE(scene_->DetailOpen());
  Tap(kCancelVk);
  EXPECT_FALSE(scene_->DetailOpen());
  EXPECT_EQ(scene_->Overlays(), 0);
  EXPECT_NE(MapWindow(), nullptr);
  EXPECT_TRUE(Open(CPrincessStageSelect::kControlsDesign));
  EXPECT_FALSE(Open(CPrincessUIMsg::kStageDetailDesign));
  Tap(kRightVk);
  EXPECT_EQ(scene_->CurrentNode(), 2) << "the map moves again";
  EXPECT_EQ(Layer(2).requestedSceneId, 0);
}

TEST_F(PrincessStageSelectTest, TheMenuKeyOpensTheSystemMenuWithTheGoldAndKnights) {
  Princess().gold = 1234;
  Princess().knightSupply = -5;
  Start(StageRows(Grid(3)));
  Tap(kMenuVk);
  ASSERT_NE(scene_->SystemMenu(), nullptr);
  EXPECT_EQ(scene_->Window(), nullptr);
  // The first sound is checked and not the last, since the menu may add sounds of its own once it
  // is open.
  EXPECT_EQ(Sounds().front(), CPrincessStageSelect::kSoundMenu);
  EXPECT_FALSE(Open(CPrincessStageSelect::kStageDesign));
  EXPECT_FALSE(Open(CPrincessStageSelect::kControlsDesign));
  EXPECT_TRUE(Open(CPrincessStageSelect::kContinueDesign));
  EXPECT_STREQ(FontText(CPrincessStageSelect::kContinueDesign, "Gold"), "1234");
  EXPECT_STREQ(FontText(CPrincessStageSelect::kContinueDesign, "Knight"), "-5");
  EXPECT_EQ(scene_->Overlays(), 1);
  // The map stands still under the menu.
  GameFrame({kRightVk});
  EXPECT_EQ(scene_->CurrentNode(), 0);
}

TEST_F(PrincessStageSelectTest, ClosingTheSystemMenuBringsBackTheMapAndItsWindows) {
  Start(StageRows(Grid(3)), 2);
  Tap(kMenuVk);
  ASSERT_NE(scene_->SystemMenu(), nullptr);
  // Cancel is down for one frame in eight, which makes a new press each time, up to 30 in 240
  // frames. No single press has to come at the right moment of the menu's opening, and the limit
  // ends the loop if the menu stays.
  for (int frame = 0; frame < 240 && scene_->SystemMenu() != nullptr; ++frame) {
    GameFrame(frame % 8 == 0 ? std::initializer_list<int>{kCancelVk} : std::initializer_list<int>{});
  }
  ASSERT_EQ(scene_->SystemMenu(), nullptr) << "cancel closes the menu";
  GameFrame();
  EXPECT_NE(MapWindow(), nullptr);
  EXPECT_TRUE(Open(CPrincessStageSelect::kStageDesign));
  EXPECT_TRUE(Open(CPrincessStageSelect::kControlsDesign));
  EXPECT_FALSE(Open(CPrincessStageSelect::kContinueDesign));
  EXPECT_EQ(scene_->Overlays(), 0);
  EXPECT_STREQ(FontText(CPrincessStageSelect::kStageDesign, "Caption"), "Stage 2");
  Tap(kLeftVk);
  EXPECT_EQ(scene_->CurrentNode(), 1) << "the map takes the keys again";
}

// Packets of one drawing: the backdrop's two halves and the cursor, then per
// shown node its shadow, its outlined picture (eight copies and itself) and,
// while it is still to play, its mark; the detail adds the dimming and the
// outlined big picture.
TEST_F(PrincessStageSelectTest, TheMapDrawsOnlyShownNodesAndTheDetailAddsTheDimmingAndTheBigPicture) {
  // Flushes before drawing so that nothing queued earlier is counted, and afterwards so that the
  // counted packets do not reach the next frame.
  const auto packets = [&] {
    global_->drawMgr->Flush();
    scene_->Draw();
    const int count = global_->drawMgr->PacketCount();
    global_->drawMgr->Flush();
    return count;
  };
  constexpr int kFrame = 3;
  // One shadow plus nine for the outlined picture makes 10. A stage still to play adds its mark
  // and makes 11.
  constexpr int kCleared = 1 + 9;
  constexpr int kToPlay = kCleared + 1;
  struct Case {
    std::vector<int32_t> secondNeeds;  // the second stage's requirement
    std::vector<int> cleared;
    int expected;
  };
  // The totals are 3 + 22 = 25, 3 + 11 = 14, 3 + 10 + 11 = 24 and 3 + 20 = 23. Flags 50 and 51
  // clear the first and the second stage.
  const Case cases[] = {
      {{}, {}, kFrame + 2 * kToPlay},
      {{0}, {}, kFrame + kToPlay},  // the locked narrow node is hidden
      {{0}, {50}, kFrame + kCleared + kToPlay},
      {{}, {50, 51}, kFrame + 2 * kCleared},
  };
  for (const Case& c : cases) {
    scene_.reset();
    Princess() = PrincessSaveRecord{};
    for (int flag : c.cleared) Princess().SetFlag(flag);
    std::vector<StagePlan> plans = Grid(2);
    plans[1].required = c.secondNeeds;
    Start(StageRows(plans));
    EXPECT_EQ(packets(), c.expected) << c.cleared.size() << " cleared";
  }
  // Both stages are cleared since the last case, so the map gives 23 packets and the detail brings
  // it to 23 + 1 + 9 = 33. A cleared stage can therefore still be opened.
  const int map = packets();
  Tap(kDecideVk);
  ASSERT_TRUE(scene_->DetailOpen());
  EXPECT_EQ(packets(), map + 1 + 9);
}

}  // namespace
}  // namespace princess_stage_select_test
