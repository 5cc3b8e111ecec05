// Tests of the evil-lord root: the unit table's kinds and terrains, the stage table, the progress of the stage in play, the start-up through the loading scene, and the message log.
#include "modes/evillord/root/CSatanZemra.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/scene/SceneFactory.h"
#include "runtime/text/CFontDevice.h"
#include "tests/modes/evillord/root/SatanRootFixture.h"
#include "tests/support/ScreenTexts.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/UnitTableWriter.h"

namespace {

using satanroottest::StageRow;
using satanroottest::StageTable;

// Exercises the root by hand, without a running game. Tables go into the global dictionary first,
// SeatRoot then builds the root whose Init reads them, and the tests call Update, Draw or
// AddMessageLog themselves. No manager carries out scene changes here, so a test plays that part
// by writing currentSceneId and clearing requestedSceneId. A table replaced later takes effect
// only through another Init.
class SatanRootTest : public satanroottest::SatanRootFixture {};

TEST_F(SatanRootTest, KindKeywordsAndTerrainsTurnUnitRowsIntoMasks) {
  struct Case {
    // This is the number written into the unit row; kind below is the satankind value expected in
    // its place after loading, for example 12 becoming kMinister.
    int32_t kindIndex;
    const char* hits;
    const char* terrains;
    int32_t kind;
    int32_t hitMask;
    // GROUND alone gives bit 0 and WALL alone bit 1. Names joined by a bar add their bits
    // together, and an empty list gives 0.
    int32_t terrainMask;
  } cases[] = {
      {1, "ENEMY", "WALL", satankind::kMao, satankind::kEnemy, 1 << 1},
      {2, "E_POWER|E_SHOT", "WATER|GRAVE", satankind::kPower, satankind::kEPower | satankind::kEShot,
       1 << 9 | 1 << 13},
      {12, "PLAYER", "GROUND", satankind::kMinister, satankind::kPlayer, 1 << 0},
      {21, "BIG4_INSEC", "", satankind::kBig4Insect, satankind::kBig4Insect, 0},
      {29, "ALL", "SKY|FIRE", satankind::kEnemyAttack, satankind::kAll, 1 << 11 | 1 << 12},
  };
  hgtools::UnitTableWriter units;
  // Unit ids follow the order of the cases, so the second loop can restart at 0 and pair each case
  // with its own row.
  int32_t id = 0;
  for (const Case& c : cases) units.Add({.id = id++, .name = "unit", .kind = c.kindIndex, .hitNames = c.hits,
                                         .terrainNames = c.terrains});
  GlobalTables({{"UnitTbl", units.Bytes()}});
  CSatanZemra* root = SeatRoot();
  ASSERT_EQ(root->unitTable->GetCount(), 5);
  id = 0;
  for (const Case& c : cases) {
    const UnitRecord* unit = root->unitTable->FindUnit(id++);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->kind, c.kind) << c.kindIndex;
    EXPECT_EQ(unit->hitMask, c.hitMask) << c.hits;
    EXPECT_EQ(unit->terrainMask, c.terrainMask) << c.terrains;
  }
}

TEST_F(SatanRootTest, StageRowsEndTheirTextsAndATableOfAnotherRowSizeIsRefused) {
  SATAN_MAPSETTING open = StageRow(0, "First");
  // Filling both fields to the last byte leaves them without a terminator. Loading has to put one
  // into the last byte, which is why the strings below come out one character shorter than their
  // fields.
  std::memset(open.mapFile, 'm', sizeof open.mapFile);
  std::memset(open.bgm, 'b', sizeof open.bgm);
  GlobalTables({{"SatanMapsetting", StageTable({open, StageRow(1, "Second")})}});
  CSatanZemra* root = SeatRoot();
  ASSERT_EQ(root->StageRowCount(), 2);
  EXPECT_STREQ(root->StageRow(1)->title, "Second");
  EXPECT_EQ(std::string(root->StageRow(0)->mapFile).size(), sizeof open.mapFile - 1);
  EXPECT_EQ(std::string(root->StageRow(0)->bgm).size(), sizeof open.bgm - 1);
  EXPECT_EQ(root->StageRow(2), nullptr);
  EXPECT_EQ(root->StageRow(-1), nullptr);

  // A record four bytes short cannot be read as SATAN_MAPSETTING rows, so the table has to be
  // refused as a whole and not read with shifted fields.
  hgtools::TableWriter shorter(SATAN_MAPSETTING::kRecordSize - 4);
  shorter.Add(std::vector<uint8_t>(SATAN_MAPSETTING::kRecordSize - 4, 0));
  GlobalTables({{"SatanMapsetting", shorter.Bytes()}});
  hgtools::LogCapture log;
  // The same root is initialised again and already holds two rows. The count of 0 below therefore
  // also shows that a refused table does not leave the former rows behind.
  root->Init(0, "");
  EXPECT_EQ(root->StageRowCount(), 0);
  EXPECT_EQ(root->StageRow(0), nullptr);
  bool named = false;
  for (const std::string& line : log.Lines()) named |= line.find("SatanMapsetting.dat") != std::string::npos;
  EXPECT_TRUE(named) << "the refusal names the file";
}

TEST_F(SatanRootTest, OnlyAStageNumberInside0To29HasProgress) {
  // The rows sit at indices 0 to 3 but carry the stage numbers 0, 29, 30 and -1. Progress is
  // looked up by stage number: row 1 gives stages[29], while rows 2 and 3 lie outside the array
  // and give null.
  GlobalTables({{"SatanMapsetting", StageTable({StageRow(0, "a"), StageRow(29, "b"), StageRow(30, "c"),
                                                StageRow(-1, "d")})}});
  CSatanZemra* root = SeatRoot();
  // The root points into the save data itself and keeps no copy, so progress written through it
  // lands in the save.
  ASSERT_EQ(root->progress, &Save().satan);
  EXPECT_EQ(root->CurrentProgress(), nullptr) << "no stage in play";
  const SatanStageProgress* expected[] = {&Save().satan.stages[0], &Save().satan.stages[29], nullptr, nullptr};
  for (int i = 0; i < 4; ++i) {
    root->currentStage = root->StageRow(i);
    EXPECT_EQ(root->CurrentProgress(), expected[i]) << "row " << i;
  }
}

TEST_F(SatanRootTest, TheFirstSubSceneIsAskedForOnTheFrameTheLoadingSceneLeaves) {
  struct Case {
    uint16_t played;
    int firstScene;
  } cases[] = {{0, CSatanZemra::kNamingSceneId}, {1, CSatanZemra::kStageSelectSceneId},
               {7, CSatanZemra::kStageSelectSceneId}};
  for (const Case& c : cases) {
    Save().satanPlayed = c.played;
    CSatanZemra* root = SeatRoot();
    root->Update();
    // The first update asks for the loading scene in layer 2 and empties layers 3 and 4 in the
    // same call.
    EXPECT_EQ(Layer(2).requestedSceneId, CSatanZemra::kLoadingSceneId);
    EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
    // Here the test stands in for the layer manager: the request counts as taken and the loading
    // scene as running. Without the reset to 0, the check after the three updates would see the
    // old request.
    Layer(2).requestedSceneId = 0;
    Layer(2).currentSceneId = CSatanZemra::kLoadingSceneId;
    for (int frame = 0; frame < 3; ++frame) root->Update();
    EXPECT_EQ(root->startStep, CSatanZemra::kWaitLoading);
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "nothing while the loading scene runs";
    // An empty scene in layer 2 is the sign that loading is over; the very next update has to ask
    // for the first sub-scene.
    Layer(2).currentSceneId = kSceneEmpty;
    root->Update();
    EXPECT_EQ(Layer(2).requestedSceneId, c.firstScene) << "played " << c.played;
    EXPECT_EQ(Layer(2).requestInt, 0);
    EXPECT_EQ(root->startStep, CSatanZemra::kSettled);
    // The request is cleared once more so that a repeated one would show. The root stays in
    // kSettled only for the update that asked, and later updates bring it to kIdle.
    Layer(2).requestedSceneId = 0;
    for (int frame = 0; frame < 3; ++frame) root->Update();
    EXPECT_EQ(root->startStep, CSatanZemra::kIdle);
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "asked for once";
  }
}

TEST_F(SatanRootTest, TheLogShowsTheLastThreeMessagesNewestInSlot30) {
  CSatanZemra* root = SeatRoot();
  const std::string longText(80, 'L');
  const char* messages[] = {"one", "two", "three", "four", longText.c_str()};
  for (const char* text : messages) root->AddMessageLog(text, 5);
  EXPECT_EQ(std::string(root->visibleLines[0]), std::string(63, 'L')) << "cut to 63 characters";
  EXPECT_STREQ(root->visibleLines[1], "four");
  EXPECT_STREQ(root->visibleLines[2], "three");
  EXPECT_EQ(hgtest::SlotText(*global_->fontDevice, 31), "four");
  EXPECT_EQ(hgtest::SlotText(*global_->fontDevice, 32), "three");
  EXPECT_EQ(root->logTimer, CSatanZemra::kLogFrames);

  // A value well below kLogFrames makes a restart of the timer visible: the empty and null texts
  // must leave it at 12, and "five" must set it back to the full count.
  root->logTimer = 12;
  root->AddMessageLog("", 0);
  root->AddMessageLog(nullptr, 0);
  EXPECT_EQ(root->logTimer, 12) << "an empty text changes nothing";
  EXPECT_STREQ(root->visibleLines[1], "four");
  root->AddMessageLog("five", 0);
  EXPECT_EQ(root->logTimer, CSatanZemra::kLogFrames) << "a new message while fading restarts the display";
  EXPECT_EQ(hgtest::SlotText(*global_->fontDevice, 30), "five");

  root->ClearMessageLog();
  EXPECT_EQ(root->logTimer, 0);
  EXPECT_STREQ(root->visibleLines[0], "five") << "clearing only hides the lines";
}

TEST_F(SatanRootTest, TheLogLinesFadeOverTheirLast32Frames) {
  // Over the last frames alpha is eight times the frames left: 31 gives 248 and 1 gives 8. At 32
  // the product would be 256, so it is capped at 255, and a count below zero gives 0.
  struct Case {
    int32_t left;
    int alpha;
  } cases[] = {{359, 255}, {32, 255}, {31, 248}, {30, 240}, {1, 8}, {0, 0}, {-3, 0}};
  for (const Case& c : cases) EXPECT_EQ(CSatanZemra::LogAlpha(c.left), c.alpha) << c.left;

  CSatanZemra* root = SeatRoot();
  root->AddMessageLog("shown", 0);
  // The timer runs in Draw and not in Update, so exactly kLogFrames draws use it up. The further
  // draw below shows that it stops at 0 and does not go negative.
  for (int frame = 0; frame < CSatanZemra::kLogFrames; ++frame) root->Draw();
  EXPECT_EQ(root->logTimer, 0) << "counted down once per drawn frame";
  root->Draw();
  EXPECT_EQ(root->logTimer, 0);
}

TEST_F(SatanRootTest, ExitLetsTheBattleTablesGoAndKeepsTheSharedOnes) {
  GlobalTables({{"SatanMapsetting", StageTable({StageRow(0, "a")})}});
  CSatanZemra* root = SeatRoot();
  ASSERT_NE(root->rtt, nullptr);
  ASSERT_NE(root->stageUtt, nullptr);
  ASSERT_NE(root->commonUtt, nullptr);
  // The layer still owns the root after Exit, so the object stays alive and its members can be
  // read. The three battle tables have to be null by then, while the stage rows and the unit table
  // stay usable.
  root->Exit();
  EXPECT_EQ(root->rtt, nullptr);
  EXPECT_EQ(root->stageUtt, nullptr);
  EXPECT_EQ(root->commonUtt, nullptr);
  EXPECT_EQ(root->StageRowCount(), 1);
  EXPECT_NE(root->unitTable, nullptr);
}

TEST_F(SatanRootTest, SubScenesFindTheRootOnlyWhileLayer1RunsIt) {
  EXPECT_EQ(CSatanZemra::Running(), nullptr) << "no layers";
  CSatanZemra* root = SeatRoot();
  EXPECT_EQ(CSatanZemra::Running(), root);
  // The root object is still seated in layer 1 and only the scene id changes. Running therefore
  // has to go by the id, or it would hand out a root whose scene is no longer the current one.
  Layer(1).currentSceneId = 15;
  EXPECT_EQ(CSatanZemra::Running(), nullptr);
}

}  // namespace
