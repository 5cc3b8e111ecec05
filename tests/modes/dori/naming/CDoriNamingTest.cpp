// Tests of the naming screen and the plain stage list: the keyboard's end, the save and the field at full time; the list's cursor, the rows that switch the game mode and the cursor stage they book.
#include "modes/dori/naming/CDoriNaming.h"
#include "modes/dori/naming/CDoriStageSelect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/system/CNameEntry.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tools/writers/MapSettingWriter.h"

namespace {

using testkeys::kDecide;
using testkeys::kDown;
using testkeys::kLeft;
using testkeys::kPause;
using testkeys::kRight;
using testkeys::kUp;

// Stages 0-2, the princess's stage and a versus map: ids and rows apart.
hgtools::MapSettingWriter Stages() {
  hgtools::MapSettingWriter stages;
  // The first three ids equal their rows, while row 3 holds id 59 and row 4 id 150. Code that
  // confuses a row with an id passes on the first three and fails on the last two.
  for (int32_t id : {0, 1, 2, 59, 150}) stages.Add(id, "\x83\x58stage", id);
  return stages;
}

// Base for scenes played under a seated root. The constructor sets up the stage table and the
// root, and a derived class's Start then builds the scene. Nothing may run a frame before Start,
// because PlayedScene dereferences the pointer.
class SceneUnderRoot : public roottest::PlayedSceneFixture {
 protected:
  explicit SceneUnderRoot(int sceneId) {
    // The stage table goes in before the root is seated. The last list test repeats the two steps
    // in this order when it changes the stages.
    GlobalTables({{"mapsetting", Stages().Bytes()}});
    root_ = SeatRoot(sceneId);
  }
  // The scene goes while the base fixture's root still stands; leaving the naming scene, for one,
  // writes the pause flag and the hud back to that root.
  ~SceneUnderRoot() override { scene_.reset(); }
  CSeqSkeleton& PlayedScene() override { return *scene_; }

  // The key down for one frame, then up for one.
  void Tap(int key) {
    // A tap costs two frames. The second, with the key up, makes the next tap of the same key a
    // new press.
    Hold({key});
    Frame();
    Hold({key}, false);
    Frame();
  }
  // Ends a fade at once, so a test can step past a wait without running the fade's frames.
  static void StopFade() { CPostSeq::SetFade(0, CPostSeq::kFadeNone, CPostSeq::Current(), 0); }
  SaveData& Save() { return global_->Progress(); }

  std::unique_ptr<CSeqSkeleton> scene_;
};

class CDoriNamingTest : public SceneUnderRoot {
 protected:
  CDoriNamingTest() : SceneUnderRoot(CDoriNaming::kSceneId) {}
  // The cast holds only after Start, which puts this very type into the pointer.
  CDoriNaming& Naming() { return static_cast<CDoriNaming&>(*scene_); }
  void Start() {
    scene_ = std::make_unique<CDoriNaming>();
    scene_->Init(0, "");
    // Comes after Init so that a fade begun there is ended as well.
    StopFade();
  }
};

TEST_F(CDoriNamingTest, NoPauseAndNoHudWhileTheKeyboardShows) {
  // The hud starts at 1 so that both changes can be seen: 0 while the scene is up, and 1 again
  // once it has left.
  root_->State().hud = 1;
  Start();
  EXPECT_FALSE(root_->QuestFlagOn(CDoriZemra::kPauseAllowed));
  EXPECT_EQ(root_->State().hud, 0);
  scene_->Exit();
  scene_.reset();
  EXPECT_TRUE(root_->QuestFlagOn(CDoriZemra::kPauseAllowed));
  EXPECT_EQ(root_->State().hud, 1);
}

TEST_F(CDoriNamingTest, TheNameSavesAndTheFirstStageStartsAtFullTime) {
  // The tag name is set before Start because the keyboard takes it as its starting text. It has
  // four bytes, so a size above 4 proves that the tap added a character.
  global_->fontDevice->SetTagName(0, "Hero");
  Start();
  EXPECT_STREQ(Naming().Keyboard().Name(), "Hero") << "the keyboard starts from the hero's name";
  Tap(kDecide);  // one more character from the grid
  const std::string name = Naming().Keyboard().Name();
  EXPECT_GT(name.size(), 4u);
  // These two taps bring the keyboard to the point where a decide ends it. The step is still
  // kEntering afterwards, so moving there confirms nothing.
  Tap(kPause);
  Tap(kRight);
  EXPECT_EQ(Naming().GetStep(), CDoriNaming::kEntering);
  // The layers carry the save's request out before the next frame; the key
  // goes up with it.
  Hold({kDecide});
  // One frame does all of it: the keyboard finishes, the name goes to the font device, the save is
  // marked as played, stage 0 becomes current and the auto save is requested. The timer must
  // already be full here, since this is the state being saved.
  Frame();
  Hold({kDecide}, false);
  ASSERT_EQ(Naming().Keyboard().GetMode(), CNameEntry::kFinished);
  EXPECT_EQ(Naming().GetStep(), CDoriNaming::kSaving);
  EXPECT_EQ(Save().doriPlayed, 1);
  EXPECT_EQ(global_->fontDevice->GetTagName(0), name);
  EXPECT_EQ(root_->CurrentStage(), 0);
  EXPECT_EQ(Layer(3).requestedSceneId, CDoriNaming::kAutoSaveSceneId);
  EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
  EXPECT_EQ(root_->QuestTimer().GetRemain(), root_->QuestTimer().limit) << "saved with the whole limit";
  EXPECT_EQ(Layer(2).requestedSceneId, 0) << "the field waits for the save";

  // The test plays the part of layer 3. The scene stays in kSaving while the auto save is current
  // there, for three frames here, and moves on once the layer shows the empty scene.
  Layer(3).currentSceneId = CDoriNaming::kAutoSaveSceneId;
  Frames(3);
  EXPECT_EQ(Naming().GetStep(), CDoriNaming::kSaving);
  Layer(3).currentSceneId = kSceneEmpty;
  Frame();
  EXPECT_EQ(Naming().GetStep(), CDoriNaming::kLeaving);
  Frame();
  EXPECT_EQ(Layer(2).requestedSceneId, 0) << "the fade to black comes first";
  // The field is requested only when the fade has ended. Ending it by hand makes the very next
  // frame ask for it.
  StopFade();
  Frame();
  EXPECT_EQ(Layer(2).requestedSceneId, CDoriNaming::kFieldSceneId);
  EXPECT_EQ(Layer(2).requestInt, 0);
  const CGameTimer& timer = root_->QuestTimer();
  EXPECT_EQ(timer.GetRemain(), timer.limit) << "no time used before the field";
}

class CDoriStageSelectTest : public SceneUnderRoot {
 protected:
  CDoriStageSelectTest() : SceneUnderRoot(CDoriStageSelect::kSceneId) {}
  CDoriStageSelect& List() { return static_cast<CDoriStageSelect&>(*scene_); }
  void Start() {
    scene_ = std::make_unique<CDoriStageSelect>();
    // No fade is stopped here, unlike in the naming fixture; the taps below work straight after
    // Init.
    scene_->Init(0, "");
  }
};

TEST(CDoriStageSelectCursorTest, KeysMoveAndWrapInColumnsOfTen) {
  // 22 rows: three columns, the last holding rows 20 and 21.
  struct Case {
    // With 22 rows there are three columns and 30 places, so a cursor may rest on a place without
    // a row. Left from 5 goes to the last column at 25, past row 21; from there right returns to 5
    // and down goes to 0.
    int32_t from;
    int key;
    int32_t to;
  } cases[] = {{0, kUp, 21},    {21, kDown, 0},   {5, kDown, 6},    {0, kLeft, 20},  {5, kLeft, 25},
               {25, kRight, 5}, {15, kRight, 25}, {20, kRight, 0},  {12, kLeft, 2},  {25, kDown, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(CDoriStageSelect::MoveCursor(c.from, 22, c.key == kUp, c.key == kDown, c.key == kLeft, c.key == kRight),
              c.to)
        << c.from << " key " << c.key;
  }
  // A count of zero must give 0 without wrapping, as there is neither a last row nor a column to
  // go to.
  EXPECT_EQ(CDoriStageSelect::MoveCursor(0, 0, true, false, false, false), 0) << "an empty list has no place to go";
}

TEST(CDoriStageSelectCursorTest, SpecialStagesSwitchTheModeAndOnlyHeroStagesBecomeTheMapCursor) {
  struct Case {
    // Stages 58, 59, 60, 100 and 101 give modes 1 to 5. A mode of -1 leaves the game mode as it
    // is. Stage 7 is kept as the map cursor, while 98, 150 and the negative id give 0 instead of
    // being stored.
    int32_t stage;
    int mode;
    int32_t mapCursor;
  } cases[] = {{58, 1, 0}, {59, 2, 0}, {60, 3, 0},  {100, 4, 0}, {101, 5, 0},
               {7, -1, 7}, {0, -1, 0}, {98, -1, 0}, {150, -1, 0}, {-3, -1, 0}};
  for (const Case& c : cases) {
    const CDoriStageSelect::Choice choice = CDoriStageSelect::ChoiceFor(c.stage);
    EXPECT_EQ(choice.gameMode, c.mode) << c.stage;
    EXPECT_EQ(choice.mapCursor, c.mapCursor) << c.stage;
  }
}

TEST_F(CDoriStageSelectTest, ThePrincessRowStartsHerStageInHerMode) {
  // A cursor of 2 beforehand makes the reset to 0 visible.
  Save().worldMapCursor = 2;
  Start();
  // Three downs reach row 3, which holds id 59. The row has to be turned into its id before the
  // mode is chosen; stage 3 would switch nothing.
  for (int i = 0; i < 3; ++i) Tap(kDown);
  EXPECT_EQ(List().Cursor(), 3);
  Tap(kDecide);
  EXPECT_EQ(global_->gameMode, 2);
  EXPECT_EQ(Save().worldMapCursor, 0);
  EXPECT_EQ(root_->CurrentStage(), 59);
  EXPECT_EQ(Layer(2).requestedSceneId, CDoriStageSelect::kFieldSceneId);
  EXPECT_EQ(Layer(2).requestInt, 0);
}

TEST_F(CDoriStageSelectTest, TheRowChosenBooksOnlyAHeroStageAsTheMapCursor) {
  struct Case {
    int downs;
    int32_t stage;
    int32_t mapCursor;
  } cases[] = {{2, 2, 2}, {4, 150, 0}};
  for (const Case& c : cases) {
    // Both values are set anew for each case, because a choice overwrites them. The 9 shows that
    // the cursor is written even for stage 150, where it becomes 0.
    Save().worldMapCursor = 9;
    global_->gameMode = 0;
    Start();
    // The list opens on row 0 whatever the map cursor holds, so two downs reach id 2 and four
    // reach row 4, id 150.
    for (int i = 0; i < c.downs; ++i) Tap(kDown);
    Tap(kDecide);
    EXPECT_EQ(root_->CurrentStage(), c.stage);
    EXPECT_EQ(Save().worldMapCursor, c.mapCursor) << c.stage;
    EXPECT_EQ(global_->gameMode, 0);
  }
}

TEST_F(CDoriStageSelectTest, APlacePastTheLastRowStartsNothing) {
  Start();
  Tap(kLeft);  // the first column wraps to the last, here the same one
  EXPECT_EQ(List().Cursor(), 0);
  Tap(kRight);
  EXPECT_EQ(List().Cursor(), 0);
  // Five rows give a single column with rows 0 to 4: four downs reach the last row and the fifth
  // wraps.
  for (int i = 0; i < 4; ++i) Tap(kDown);
  Tap(kDown);
  EXPECT_EQ(List().Cursor(), 0) << "down from the last row wraps to the first";
  Tap(kUp);
  EXPECT_EQ(List().Cursor(), 4);
  Layer(2).requestedSceneId = 0;
  // Nine more rows' worth of places, none of them a row.
  hgtools::MapSettingWriter many;
  // Twelve rows make two columns and 20 places, of which 12 to 19 hold no row. The root is seated
  // again after the table is swapped.
  for (int32_t id = 0; id < 12; ++id) many.Add(id, "stage", id);
  GlobalTables({{"mapsetting", many.Bytes()}});
  root_ = SeatRoot(CDoriStageSelect::kSceneId);
  Start();
  // With two columns the three taps go 0, 10, 0, 10. Up then gives 9, and right gives 19, past the
  // last row 11.
  Tap(kRight);
  Tap(kRight);
  Tap(kRight);
  EXPECT_EQ(List().Cursor(), 10);
  Tap(kUp);
  Tap(kRight);
  EXPECT_EQ(List().Cursor(), 19);
  // A decide on an empty place must do nothing: reading row 19 of a table of twelve would run past
  // its end. Neither a scene nor a stage changes.
  Tap(kDecide);
  EXPECT_EQ(Layer(2).requestedSceneId, 0);
  EXPECT_EQ(root_->CurrentStage(), 0);
}

}  // namespace
