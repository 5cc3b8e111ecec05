// Tests of the knight world map: where it starts, walking along a continent and between continents, the locked stages, the choice of a stage and the stage texts.
#include "modes/knight/select/CKnightStageSelect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/input/LogicalKeys.h"
#include "runtime/scene/CPostSeq.h"
#include "tests/modes/knight/root/KnightRootFixture.h"
#include "tests/support/ClassicBattleRig.h"
#include "tools/writers/KnightMapSettingWriter.h"

namespace {

using State = CKnightStageSelect::State;

// The scene is owned by the test and stepped frame by frame, while the root sits in layer 1. Call
// Root() before Select(), because the map reads its stage rows and current stage from the running
// root.
class CKnightStageSelectTest : public knightroottest::KnightRootFixture {
 protected:
  // rows stage rows, the first open ones open; the root seated with its tables.
  CKnightZemra* Root(int rows, int open, bool clearCurrent = true) {
    // The table's rows and the save's open stages are set separately, so a test can open stages in
    // the save that have no row in the table.
    hgtools::KnightMapSettingWriter stages;
    for (int i = 0; i < rows; ++i) {
      KNIGHT_MAPSETTING& row = stages.Add(i, "stage " + std::to_string(i), "field.kmp");
      row.marker[0] = 16 * i;
      row.marker[2] = 16;
      row.marker[3] = 24;
    }
    GlobalTables({{"KnightMapsetting", stages.Bytes()}});
    // Every stage of the save is written, including those past the table's rows, so nothing
    // remains from an earlier Root() in the same test.
    for (int i = 0; i < KnightSaveRecord::kStages; ++i) {
      Save().knight.stages[i].state = i < open ? KnightStageEntry::kOpen : KnightStageEntry::kLocked;
    }
    CKnightZemra* root = SeatRoot();
    root->LoadTables();
    // A current stage in the root wins over the scene's request. It is cleared so that the number
    // given to Select() decides where the map starts.
    if (clearCurrent) root->currentStage = nullptr;
    hgtest::ResetScriptedKeys();
    return root;
  }
  CKnightStageSelect& Select(int request) {
    // A second Select() deletes the earlier scene, so references returned before it must not be
    // used afterwards.
    select_ = std::make_unique<CKnightStageSelect>();
    select_->Init(request, "");
    Run(1);  // the continent's name
    return *select_;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      // The frame counter is advanced by hand before each frame, here and in Press(), since no
      // layer does it for this scene.
      ++select_->frameCount;
      hgtest::SceneFrame(*select_);
    }
  }
  void Press(int key) {
    // A press takes one frame of its own, so frames counted with Run() afterwards start from the
    // second one.
    ++select_->frameCount;
    hgtest::PressKeys(*select_, {key});
  }
  // Runs until the map takes input again after a change of continent.
  // The scene waits on each fade; the fade layer (not run here) is ended by hand.
  void UntilMapInput() {
    // The limit of 40 rounds keeps a map that never returns to input from hanging the test; the
    // assertion after the loop reports it.
    for (int i = 0; i < 40 && select_->GetState() != State::kMapInput; ++i) {
      Run(1);
      const int32_t state = select_->GetState();
      // Only a wait state with a running fade needs help. All other states go on by themselves
      // with the next Run(1).
      if ((state != State::kWaitFadeIn && state != State::kWaitFadeOut) || !CPostSeq::FadeRunning()) continue;
      // Three more frames with the fade still running must not change the state. Without this
      // check, a map that ignored its fade would pass as well.
      Run(3);
      EXPECT_EQ(select_->GetState(), state) << "the map waits for its fade";
      if (CPostSeq* fade = CPostSeq::Current()) fade->fadeType = CPostSeq::kFadeNone;
    }
    ASSERT_EQ(select_->GetState(), State::kMapInput);
  }
  // A dash and the camera's move both done.
  void Settle() { Run(25); }

  // As a member of the derived fixture it is destroyed before the base fixture, so the scene goes
  // while the game state still exists.
  std::unique_ptr<CKnightStageSelect> select_;
};

TEST_F(CKnightStageSelectTest, TheStartingStageComesFromTheRootOrTheRequestAndStaysInsideTheStages) {
  // A continent has six stages: stage 8 is continent 1, index 2, and stage 29 is continent 4,
  // index 5. In the last case the bad number 99 leads to stage 0 and not back to the request's
  // stage 2.
  struct Case {
    int currentRow;  // -1: the root has no current stage
    int32_t rowStage;
    int request;
    int continent;
    int index;
  } cases[] = {
      {-1, 0, 8, 1, 2},   // the request's stage without a current one
      {-1, 0, 29, 4, 5},
      {-1, 0, 30, 0, 0},  // past the last stage
      {-1, 0, -4, 0, 0},
      {13, 13, 2, 2, 1},  // the current stage wins over the request
      {13, 99, 2, 0, 0},  // a row with a number outside the stages
  };
  for (const Case& c : cases) {
    CKnightZemra* root = Root(30, 30);
    if (c.currentRow >= 0) {
      // StageRow() gives a const row, and the cast lets the test change the root's own table in
      // place. The next Root() builds fresh rows.
      auto* row = const_cast<KNIGHT_MAPSETTING*>(root->StageRow(c.currentRow));
      row->stage = c.rowStage;
      root->currentStage = row;
    }
    CKnightStageSelect& select = Select(c.request);
    EXPECT_EQ(select.Continent(), c.continent) << c.request;
    EXPECT_EQ(select.StageIndex(), c.index) << c.request;
    // Stages stand 120 pixels apart and the sage starts 32 pixels behind the knight. Index 5 puts
    // him at 600 and her at 568.
    EXPECT_FLOAT_EQ(select.KnightNode().x, 120.0f * static_cast<float>(c.index));
    EXPECT_FLOAT_EQ(select.SageNode().x, 120.0f * static_cast<float>(c.index) - 32.0f);
    EXPECT_EQ(select.GetState(), State::kMapInput);
  }
}

TEST_F(CKnightStageSelectTest, RightStopsAtTheFirstLockedStageAndLeftStopsAtTheFirstStage) {
  Root(30, 3);
  CKnightStageSelect& select = Select(0);
  Press(logical_key::kLeft);
  Settle();
  EXPECT_EQ(select.StageIndex(), 0);
  EXPECT_EQ(select.GetState(), State::kMapInput) << "no lower continent to go to";
  // Stages 0 to 2 are open, so the first two presses move him and the last two must be refused at
  // the locked stage 3.
  for (int i = 0; i < 4; ++i) {
    Press(logical_key::kRight);
    Settle();
  }
  EXPECT_EQ(select.StageIndex(), 2);
  EXPECT_FLOAT_EQ(select.KnightNode().x, 240.0f);
  // The camera stays 120 pixels behind the knight here, at 240 - 120.
  EXPECT_FLOAT_EQ(select.CameraNode().x, 120.0f);
  ASSERT_NE(select.Selected(), nullptr);
  EXPECT_EQ(select.Selected()->stage, 2);
  EXPECT_STREQ(select.StageTextOf(CKnightStageSelect::kNameText), "stage 2");
  EXPECT_EQ(select.MarkerColour(2), 0xFFFFFFFFu);
  EXPECT_EQ(select.MarkerColour(3), CKnightStageSelect::kLockedColour);
}

TEST_F(CKnightStageSelectTest, KeysWaitUntilTheKnightAndTheCameraHaveStopped) {
  CKnightZemra* root = Root(30, 6);
  CKnightStageSelect& select = Select(1);
  Press(logical_key::kRight);
  EXPECT_TRUE(select.KnightNode().IsMoving());
  Press(logical_key::kDecide);
  EXPECT_EQ(select.GetState(), State::kMapInput) << "decide is ignored while he dashes";
  // This press is dropped, not stored: if it were kept, the knight would set off for stage 3 once
  // the first dash ended.
  Press(logical_key::kRight);
  Run(12);
  EXPECT_EQ(select.StageIndex(), 2) << "a second right during the dash is no second dash";
  EXPECT_FALSE(select.KnightNode().IsMoving());
  // The camera needs longer than the knight, so there are frames where he stands still and input
  // must wait all the same.
  EXPECT_TRUE(select.CameraNode().IsMoving());
  Press(logical_key::kRight);
  EXPECT_EQ(select.StageIndex(), 2) << "nor while the camera still moves";
  // With both at rest the same decide key is accepted, and a few more frames bring the scene to
  // its request.
  Settle();
  Press(logical_key::kDecide);
  Run(6);
  EXPECT_EQ(Layer(2).requestedSceneId, CKnightStageSelect::kTrapMakeSceneId);
  EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
  // The chosen row is handed on through the root's current stage, which was null when the map
  // opened.
  EXPECT_EQ(root->currentStage, root->StageRow(2));
}

TEST_F(CKnightStageSelectTest, ALowerContinentStartsOnItsLastStageAndAHigherOneOnItsFirst) {
  // Seven open stages make the whole of continent 0 and only the first stage of continent 1
  // reachable.
  Root(30, 7);
  CKnightStageSelect& select = Select(5);
  Press(logical_key::kDown);
  EXPECT_EQ(select.GetState(), State::kGoNext);
  UntilMapInput();
  EXPECT_EQ(select.Continent(), 1);
  EXPECT_EQ(select.StageIndex(), 0);
  EXPECT_FLOAT_EQ(select.KnightNode().x, 0.0f);
  // The selected row is found by the stage number over all continents: 1 * 6 + 0 = 6.
  EXPECT_EQ(select.Selected(), CKnightZemra::Running()->StageRow(6));
  // Marker numbers count within the shown continent, so 0 stands for stage 6 and 1 for the locked
  // stage 7.
  EXPECT_EQ(select.MarkerColour(0), 0xFFFFFFFFu);
  EXPECT_EQ(select.MarkerColour(1), CKnightStageSelect::kLockedColour);
  // Stage 7 is locked, and so is continent 2: neither right nor down leads on.
  Press(logical_key::kRight);
  Settle();
  Press(logical_key::kDown);
  Settle();
  EXPECT_EQ(select.Continent(), 1);
  EXPECT_EQ(select.StageIndex(), 0);
  // Left on the first stage crosses to the lower continent, where the knight lands on the last
  // stage as if he had walked there.
  Press(logical_key::kLeft);
  UntilMapInput();
  EXPECT_EQ(select.Continent(), 0);
  EXPECT_EQ(select.StageIndex(), 5);
  EXPECT_FLOAT_EQ(select.KnightNode().x, 600.0f);
  EXPECT_FLOAT_EQ(select.SageNode().x, 568.0f);
  // At the last stage the camera is at 240, not 480, so it does not keep its 120 pixel distance to
  // the continent's end.
  EXPECT_FLOAT_EQ(select.CameraNode().x, 240.0f);
  Press(logical_key::kRight);
  UntilMapInput();
  EXPECT_EQ(select.Continent(), 1) << "right at the last stage crosses to the open next continent";
  EXPECT_EQ(select.StageIndex(), 0);
  // Up changes the continent directly and lands on the same last stage as left did.
  Press(logical_key::kUp);
  UntilMapInput();
  EXPECT_EQ(select.Continent(), 0);
  EXPECT_EQ(select.StageIndex(), 5);
}

TEST_F(CKnightStageSelectTest, StagesTheTableLacksStayLockedAndCannotBeChosen) {
  Root(8, 30);
  CKnightStageSelect& select = Select(7);
  // Eight rows make stage 7 the last one that exists. A stage needs both an open entry in the save
  // and a row in the table.
  EXPECT_TRUE(select.StageOpen(7));
  EXPECT_FALSE(select.StageOpen(8)) << "the save says open, the table has no row";
  EXPECT_FALSE(select.StageOpen(-1));
  EXPECT_FALSE(select.StageOpen(30));
  // Index 2 of continent 1 is stage 8, so its marker follows the missing row and not the save.
  EXPECT_EQ(select.MarkerColour(2), CKnightStageSelect::kLockedColour);
  Press(logical_key::kRight);
  Settle();
  EXPECT_EQ(select.StageIndex(), 1);

  // A request for a stage past the table: the map shows it, with no row to choose.
  Root(8, 30);
  // Stage 20 lies within the 30 stages and is therefore kept as the start, at continent 3, index
  // 2, although no row exists for it.
  CKnightStageSelect& far = Select(20);
  EXPECT_EQ(far.Selected(), nullptr);
  EXPECT_STREQ(far.StageTextOf(CKnightStageSelect::kNameText), "");
  // The request is cleared first, so that a wrongly accepted decide would show as a new one.
  Layer(2).requestedSceneId = 0;
  Press(logical_key::kDecide);
  Run(6);
  EXPECT_EQ(far.GetState(), State::kMapInput);
  EXPECT_EQ(Layer(2).requestedSceneId, 0);
}

TEST_F(CKnightStageSelectTest, TheSageWalksOnUntilSheIsWithin32PixelsOfTheKnight) {
  Root(30, 6);
  CKnightStageSelect& select = Select(0);
  Press(logical_key::kRight);
  Run(10);
  EXPECT_FALSE(select.KnightNode().IsMoving());
  // She starts at -32, exactly 32 pixels behind. He covers 120 pixels faster than she does, which
  // opens the gap.
  const float gap = select.KnightNode().x - select.SageNode().x;
  EXPECT_GT(gap, 32.0f) << "she is still behind when he arrives";
  Run(60);
  const float rest = select.KnightNode().x - select.SageNode().x;
  EXPECT_LE(rest, 32.0f);
  // With the knight at 120, she comes to rest at 88 or just past it, below 91.
  EXPECT_GT(rest, 29.0f) << "she stops at the first step inside the range";
  const float x = select.SageNode().x;
  // More frames must not let her creep closer once she is inside the range.
  Run(30);
  EXPECT_FLOAT_EQ(select.SageNode().x, x);
}

TEST_F(CKnightStageSelectTest, TheStageTextsReadTheDescriptionFieldAloneAndTheSaveWithinItsRanges) {
  CKnightZemra* root = Root(3, 3);
  auto* two = const_cast<KNIGHT_MAPSETTING*>(root->StageRow(0));
  // The text has three lines but the map has two description slots, so "third" is not shown.
  std::snprintf(two->description, sizeof two->description, "%s", "first line\nsecond line\nthird");
  auto* full = const_cast<KNIGHT_MAPSETTING*>(root->StageRow(1));
  // With no zero inside the field, only its size of 136 bytes can end the text.
  std::memset(full->description, 'd', sizeof full->description);  // no end inside the field
  // 83456 ms is 1 minute, 23 seconds and 456 ms. The hundredths are cut and not rounded, so the
  // time ends in 45.
  Save().knight.stages[1] = {KnightStageEntry::kCleared, 7, 0, 0, 83456};
  // Rank 9 lies outside 0 to 4, so the first stage's rank text must stay empty.
  Save().knight.stages[0].bestRank = 9;

  CKnightStageSelect& select = Select(0);
  EXPECT_STREQ(select.StageTextOf(CKnightStageSelect::kDescriptionText1), "first line");
  EXPECT_STREQ(select.StageTextOf(CKnightStageSelect::kDescriptionText2), "second line");
  EXPECT_STREQ(select.StageTextOf(CKnightStageSelect::kRankText), "");

  // The texts belong to the selected stage, so they are read again after the move to stage 1.
  Press(logical_key::kRight);
  Settle();
  ASSERT_EQ(select.StageIndex(), 1);
  EXPECT_EQ(std::string(select.StageTextOf(CKnightStageSelect::kDescriptionText1)), std::string(136, 'd'))
      << "the marker rectangle after the field is not read as text";
  EXPECT_STREQ(select.StageTextOf(CKnightStageSelect::kDescriptionText2), "");
  // Minutes, seconds and hundredths apart by the code page's apostrophe.
  EXPECT_NE(std::string(select.StageTextOf(CKnightStageSelect::kTimeText)).find("1\x81\x66" "23\x81\x66" "45"),
            std::string::npos)
      << select.StageTextOf(CKnightStageSelect::kTimeText);
  EXPECT_STREQ(select.StageTextOf(CKnightStageSelect::kRankText), "") << "rank 7 names no rank";
}

TEST(KnightStageSelectRanks, RankKeysCoverRanksZeroToFourOnly) {
  // The names run against the numbers: rank 0 is the fifth class and rank 4 the first.
  EXPECT_STREQ(CKnightStageSelect::RankKey(0), "Knight_c5th");
  EXPECT_STREQ(CKnightStageSelect::RankKey(4), "Knight_c1st");
  EXPECT_EQ(CKnightStageSelect::RankKey(5), nullptr);
  EXPECT_EQ(CKnightStageSelect::RankKey(-1), nullptr);
}

TEST_F(CKnightStageSelectTest, TheMenuKeyOpensTheSystemMenu) {
  Root(30, 2);
  CKnightStageSelect& select = Select(0);
  Press(7);
  // The map needs a few frames to reach kWaitMenu, and the menu object must exist while it waits
  // there.
  Run(2);
  EXPECT_EQ(select.GetState(), State::kWaitMenu);
  EXPECT_NE(select.SystemMenu(), nullptr);
}

}  // namespace
