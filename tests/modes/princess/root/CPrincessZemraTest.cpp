// Tests of the princess root: the start-up through the loading scene to the menu, the stage table and its refusal, the unit table's terrain names, the common script, the shared members cleared on each start, the lookups of the root and the battle, and the root's binding.
#include "modes/princess/root/CPrincessZemra.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "modes/princess/PrincessSceneClasses.h"
#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/entry/CPrincessEntry.h"
#include "modes/princess/entry/CPrincessMenu.h"
#include "modes/princess/entry/CPrincessOpening.h"
#include "modes/princess/events/CPrincessEnding.h"
#include "modes/princess/events/CPrincessPostEvent.h"
#include "modes/princess/events/CPrincessPreEvent.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/modes/princess/root/PrincessRootFixture.h"
#include "tests/support/SceneBindings.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/PrincessMapSettingWriter.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/action/CToviActionEngine.h"
#include "world/unit/CUnitTblReader.h"

namespace {

class CPrincessZemraTest : public princessroottest::PrincessRootFixture {
 protected:
  // Rows numbered from 0 that are otherwise alike, for tests that need a number of stages but not
  // their content.
  static std::vector<uint8_t> Stages(int count) {
    hgtools::PrincessMapSettingWriter stages;
    for (int i = 0; i < count; ++i) stages.Add(i, "stage", "oujo00.map", PRINCESS_MAPSETTING::kRight);
    return stages.Bytes();
  }
  // The two labels are what tests start to see whether the common script was loaded.
  static std::vector<uint8_t> CommonScript() {
    return hgtools::UnrealTimeTableWriter().Label("Opening").Label("Ending").Bytes();
  }
  // How many log lines name the text.
  static int LinesNaming(const hgtools::LogCapture& log, const std::string& text) {
    int count = 0;
    for (const std::string& line : log.Lines()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
};

// Update walks through three steps: it asks for the loading scene, waits until layer 2 no longer
// runs it, then asks for the menu and stays in the running step. The test plays the scene manager
// by setting currentSceneId itself.
TEST_F(CPrincessZemraTest, TheStartUpWaitsForTheLoadingSceneAndThenAsksForTheMenu) {
  GlobalTables({{"PrincessMapsetting", Stages(2)}});
  CPrincessZemra* root = SeatRoot();
  EXPECT_EQ(root->startUpStep, CPrincessZemra::kRequestLoading);
  root->Update();
  EXPECT_EQ(Layer(2).requestedSceneId, CPrincessZemra::kLoadingSceneId);
  EXPECT_EQ(Layer(2).requestInt, 0);
  EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
  EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
  // Nothing here takes up the requests, so they are cleared by hand; a value other than 0 later on
  // must come from a new request.
  for (int layer : {2, 3, 4}) Layer(layer).requestedSceneId = 0;

  // The loading scene runs for as many frames as it needs; nothing is asked meanwhile.
  Layer(2).currentSceneId = CPrincessZemra::kLoadingSceneId;
  for (int frame = 0; frame < 5; ++frame) root->Update();
  EXPECT_EQ(root->startUpStep, CPrincessZemra::kWaitLoading);
  for (int layer : {2, 3, 4}) EXPECT_EQ(Layer(layer).requestedSceneId, 0) << "layer " << layer;

  // On the frame it has gone the menu is asked for, with layers 3 and 4 emptied.
  Layer(2).currentSceneId = kSceneEmpty;
  root->Update();
  EXPECT_EQ(root->startUpStep, CPrincessZemra::kRunning);
  EXPECT_EQ(Layer(2).requestedSceneId, CPrincessZemra::kMenuSceneId);
  EXPECT_EQ(Layer(2).requestInt, 0);
  EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
  EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
  for (int layer : {2, 3, 4}) Layer(layer).requestedSceneId = 0;
  // In the running step Update asks for nothing more; a repeated request would keep starting the
  // menu over.
  for (int frame = 0; frame < 3; ++frame) root->Update();
  EXPECT_EQ(Layer(2).requestedSceneId, 0) << "the menu is asked for once";
}

TEST_F(CPrincessZemraTest, TheConstructorTakesTheSmallLayoutAndFadesInFromBlack) {
  // Set to 0 first, so the value checked below can come only from the constructor.
  global_->smallLayout = 0;
  AddLayers();
  // Built without a call to Init, so the members that depend on the tables are still null.
  CPrincessZemra root;
  EXPECT_NE(global_->smallLayout, 0);
  EXPECT_TRUE(CPostSeq::FadeRunning());
  EXPECT_EQ(root.engine, nullptr) << "the engine waits for the tables";
  EXPECT_EQ(root.stageTable, nullptr);
}

// The record size alone decides the refusal: one record is 4 bytes too short, one 4 too long. A
// refused table leaves StageRow returning null, while the engine and the common script load as
// usual.
TEST_F(CPrincessZemraTest, StageTablesOfAnotherRecordSizeAreRefusedWithOneLogLine) {
  struct Case {
    uint32_t recordSize;
    uint32_t rows;
  } cases[] = {{PRINCESS_MAPSETTING::kRecordSize - 4, 2}, {PRINCESS_MAPSETTING::kRecordSize + 4, 2}, {668, 1}};
  for (const Case& c : cases) {
    hgtools::TableWriter table(c.recordSize);
    // The rows are plain filler, as the table is to be turned down before a row is read.
    for (uint32_t i = 0; i < c.rows; ++i) table.Add(std::vector<uint8_t>(c.recordSize, 'x'));
    GlobalTables({{"PrincessMapsetting", table.Bytes()}, {"utt_princess_cmn", CommonScript()}});
    // Set up before the root is seated, because the refusal is logged while the tables load.
    hgtools::LogCapture log;
    CPrincessZemra* root = SeatRoot();
    EXPECT_EQ(root->StageRow(0), nullptr) << c.recordSize;
    // One line must name the record type and one the file, and neither may be repeated, so a retry
    // that logs again fails here.
    EXPECT_EQ(LinesNaming(log, "PRINCESS_MAPSETTING"), 1) << c.recordSize;
    EXPECT_EQ(LinesNaming(log, "PrincessMapsetting.dat"), 1) << c.recordSize;
    // The rest of the mode still loads.
    EXPECT_NE(root->engine, nullptr);
    EXPECT_TRUE(root->commonScript->StartLabel("Opening"));
  }
}

TEST_F(CPrincessZemraTest, StageRowsAreReadInsideTheTableWithTheirTextsEnded) {
  hgtools::PrincessMapSettingWriter stages;
  // The reference is written through before the next Add, so it doesn't matter whether adding a
  // row moves the earlier ones.
  PRINCESS_MAPSETTING& first = stages.Add(0, "Meadow", "oujo00.map", PRINCESS_MAPSETTING::kUp);
  // Fills the fields to the last byte with no ending zero. Loading has to give up the last
  // character for the zero, which is why the lengths below are one less than the field sizes.
  std::memset(first.caption, 'c', sizeof first.caption);
  std::memset(first.mapFile, 'm', sizeof first.mapFile);
  std::memset(first.details[7], 'd', sizeof first.details[7]);
  std::memset(first.postEventLabel, 'p', sizeof first.postEventLabel);
  stages.Add(1, "Pass", "oujo01.map", PRINCESS_MAPSETTING::kLeft);
  GlobalTables({{"PrincessMapsetting", stages.Bytes()}});
  CPrincessZemra* root = SeatRoot();
  struct Case {
    int32_t n;
    // With two rows, 2 is the first number outside. The negative and the largest number must be
    // turned down before they are used to compute a place in the table.
    bool present;
  } cases[] = {{-1, false}, {0, true}, {1, true}, {2, false}, {INT32_MAX, false}};
  for (const Case& c : cases) EXPECT_EQ(root->StageRow(c.n) != nullptr, c.present) << c.n;
  const PRINCESS_MAPSETTING* row = root->StageRow(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->scrollDirection, PRINCESS_MAPSETTING::kUp);
  // The length is bounded by the field, since on a text without its zero strlen would run on into
  // the next field.
  EXPECT_EQ(strnlen(row->caption, sizeof row->caption), sizeof row->caption - 1);
  EXPECT_EQ(strnlen(row->mapFile, sizeof row->mapFile), sizeof row->mapFile - 1);
  EXPECT_EQ(strnlen(row->details[7], sizeof row->details[7]), sizeof row->details[7] - 1);
  EXPECT_EQ(strnlen(row->postEventLabel, sizeof row->postEventLabel), sizeof row->postEventLabel - 1);
  EXPECT_STREQ(root->StageRow(1)->mapFile, "oujo01.map");
}

// The names joined by bars become one mask, with a bit for each name. WALL is bit 1, so it adds 2,
// and the order of the names in the text has no effect on the mask.
TEST_F(CPrincessZemraTest, TheUnitTableReadsThePrincessTerrainNames) {
  hgtools::UnitTableWriter units;
  units.Add({.id = 0, .name = "Princess", .terrainNames = "WALL|SWAMP|GODDESS"});
  units.Add({.id = 1, .name = "Arrow", .terrainNames = "GRASS|DESERT|SNOW|BEACH"});
  GlobalTables({{"princessUnitTbl", units.Bytes()}});
  CPrincessZemra* root = SeatRoot();
  ASSERT_NE(root->unitTable, nullptr);
  const UnitRecord* princess = root->unitTable->FindUnit(0);
  const UnitRecord* arrow = root->unitTable->FindUnit(1);
  ASSERT_NE(princess, nullptr);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(princess->terrainMask, static_cast<int32_t>(2u | princessterrain::kSwamp | princessterrain::kGoddess));
  EXPECT_EQ(arrow->terrainMask, static_cast<int32_t>(princessterrain::kGrass | princessterrain::kDesert |
                                                     princessterrain::kSnow | princessterrain::kBeach));
  // A tile number, its name in kNameList and its bit share one index. Moving a name in the list
  // would give units another terrain without an error elsewhere, so the first 15 are tied to 1 <<
  // tile.
  for (uint32_t tile = 0; tile < 15; ++tile) {
    EXPECT_EQ(princessterrain::BitOf(tile), 1u << tile) << princessterrain::kNameList[tile];
  }
}

// Init loads the common script, so its labels start at once and an unknown label is refused. The
// stage script exists too but holds no labels yet, so callers can ask it without a null check.
TEST_F(CPrincessZemraTest, TheCommonScriptIsLoadedOnceAndTheStageListsWaitForAStage) {
  GlobalTables({{"utt_princess_cmn", CommonScript()}});
  CPrincessZemra* root = SeatRoot();
  ASSERT_NE(root->commonScript, nullptr);
  EXPECT_TRUE(root->commonScript->StartLabel("Opening"));
  EXPECT_TRUE(root->commonScript->StartLabel("Ending"));
  EXPECT_FALSE(root->commonScript->StartLabel("Nowhere"));
  ASSERT_NE(root->stageScript, nullptr);
  EXPECT_FALSE(root->stageScript->StartLabel("Opening")) << "no stage script before a stage";
  EXPECT_NE(root->outwardEvents, nullptr);
  EXPECT_NE(root->returnEvents, nullptr);
}

// Fills the shared members as a finished stage would, then runs Exit and Init as a restart does.
// The second round shows that a restarted root can be left and started again in the same way.
TEST_F(CPrincessZemraTest, EachStartClearsTheSharedMembersAndTheResult) {
  GlobalTables({{"PrincessMapsetting", Stages(3)}});
  CPrincessZemra* root = SeatRoot();
  // Its address only serves as a pointer that isn't null. No object of those classes lies there,
  // so Exit and Init may clear these members but must not follow or delete them.
  int dummy = 0;
  for (int start = 0; start < 2; ++start) {
    root->currentStage = root->StageRow(2);
    root->currentStageNumber = 29;
    root->timer = reinterpret_cast<CGameTimer*>(&dummy);
    root->registry.player = reinterpret_cast<CPrincessPlayer*>(&dummy);
    root->registry.hud = reinterpret_cast<CPrincessHUD*>(&dummy);
    root->registry.feature = reinterpret_cast<CPrincessFeature*>(&dummy);
    // In member order: goal reached, gold, score, play frames, knights lost. None is 0, so each
    // one left uncleared would be noticed.
    root->result = {1, 500, 9000, 3600, 4};
    root->Exit();
    EXPECT_EQ(root->currentStage, nullptr) << "the stage pointed into the table Exit gave back";
    root->Init(0, "");
    EXPECT_EQ(root->currentStage, nullptr);
    EXPECT_EQ(root->currentStageNumber, 0u);
    EXPECT_EQ(root->timer, nullptr);
    EXPECT_EQ(root->registry.player, nullptr);
    EXPECT_EQ(root->registry.hud, nullptr);
    EXPECT_EQ(root->registry.feature, nullptr);
    EXPECT_EQ(root->result.goalReached, 0);
    EXPECT_EQ(root->result.gold, 0);
    EXPECT_EQ(root->result.score, 0);
    EXPECT_EQ(root->result.playFrames, 0);
    EXPECT_EQ(root->result.knightsLost, 0);
    EXPECT_EQ(root->startUpStep, CPrincessZemra::kRequestLoading);
    EXPECT_NE(root->StageRow(2), nullptr) << "start " << start << ": the table is loaded again";
  }
}

// Exit drops what Init loads again, the scripts, event lists and stage table, and StageRow has to
// answer null without the table. The engine and unit table stay until the root itself is deleted.
TEST_F(CPrincessZemraTest, ExitGivesBackTheScriptsListsAndStagesButKeepsTheEngineAndUnits) {
  GlobalTables({{"PrincessMapsetting", Stages(1)}, {"utt_princess_cmn", CommonScript()}});
  CPrincessZemra* root = SeatRoot();
  root->Exit();
  EXPECT_EQ(root->stageScript, nullptr);
  EXPECT_EQ(root->commonScript, nullptr);
  EXPECT_EQ(root->outwardEvents, nullptr);
  EXPECT_EQ(root->returnEvents, nullptr);
  EXPECT_EQ(root->stageTable, nullptr);
  EXPECT_EQ(root->StageRow(0), nullptr);
  EXPECT_NE(root->engine, nullptr) << "the engine goes with the root";
  EXPECT_NE(root->unitTable, nullptr);
}

// A lookup needs both the scene id on its layer and an object of the right class there. Layer 2
// holds the battle in all rows, so where its id is another one, the id alone makes the lookup
// return null.
TEST_F(CPrincessZemraTest, TheLookupsFindTheirScenesOnlyOnTheirOwnLayers) {
  SeatRoot();
  auto* battle = new CPrincessBattle();
  Layer(2).scene = battle;
  struct Case {
    int layer1;
    int layer2;
    bool root;
    bool battle;
  } cases[] = {
      {CPrincessZemra::kSceneId, CPrincessBattle::kSceneId, true, true},
      {CPrincessZemra::kSceneId, 71, true, false},  // the result scene, say
      {CPrincessZemra::kSceneId, CPrincessZemra::kLoadingSceneId, true, false},
      {18, CPrincessBattle::kSceneId, false, true},
      {kSceneEmpty, kSceneEmpty, false, false},
  };
  for (const Case& c : cases) {
    Layer(1).currentSceneId = c.layer1;
    Layer(2).currentSceneId = c.layer2;
    EXPECT_EQ(CPrincessZemra::GetCurrent() != nullptr, c.root) << c.layer1 << "/" << c.layer2;
    EXPECT_EQ(CPrincessBattle::GetCurrent() != nullptr, c.battle) << c.layer1 << "/" << c.layer2;
  }
  // Another class on layer 1 under the root's id is not the root.
  Layer(1).currentSceneId = CPrincessZemra::kSceneId;
  // For a moment the battle sits on both layers, under the root's id on layer 1. Only a check of
  // the class can tell it from the root, and a plain cast on the id would hand out a wrong
  // pointer.
  CSeqSkeleton* seated = Layer(1).scene;
  Layer(1).scene = battle;
  EXPECT_EQ(CPrincessZemra::GetCurrent(), nullptr);
  // Puts the root back, so that after the test each scene is again held by one layer.
  Layer(1).scene = seated;
}

// The mode's own scenes come with its menu, and the root and the battle only
// once the menu is bound: the mode select opens the princess row then.
TEST_F(CPrincessZemraTest, TheModeBindsItsMenuAndScenesAndWithTheMenuTheRootAndBattle) {
  // The bindings are shared by the whole program and would reach later tests. A destructor removes
  // them even when an ASSERT leaves the test early.
  struct Forget {
    ~Forget() { hgtest::ForgetSceneBindings(); }
  } forget;
  EXPECT_FALSE(IsSceneBound(CPrincessZemra::kSceneId)) << "nothing before the mode binds its scenes";
  RegisterPrincessSceneClasses();
  ASSERT_TRUE(IsSceneBound(CPrincessZemra::kMenuSceneId));
  struct Case {
    int sceneId;
    // Lambdas without captures convert to this plain function pointer, which lets the table name a
    // different class in each row.
    bool (*isClass)(CSeqSkeleton*);
  };
  const Case cases[] = {
      {CPrincessZemra::kSceneId, [](CSeqSkeleton* s) { return dynamic_cast<CPrincessZemra*>(s) != nullptr; }},
      {CPrincessBattle::kSceneId, [](CSeqSkeleton* s) { return dynamic_cast<CPrincessBattle*>(s) != nullptr; }},
      {CPrincessMenu::kSceneId, [](CSeqSkeleton* s) { return dynamic_cast<CPrincessMenu*>(s) != nullptr; }},
      {CPrincessEntry::kSceneId, [](CSeqSkeleton* s) { return dynamic_cast<CPrincessEntry*>(s) != nullptr; }},
      {CPrincessOpening::kSceneId, [](CSeqSkeleton* s) { return dynamic_cast<CPrincessOpening*>(s) != nullptr; }},
      {CPrincessPreEvent::kSceneId, [](CSeqSkeleton* s) { return dynamic_cast<CPrincessPreEvent*>(s) != nullptr; }},
      {CPrincessPostEvent::kSceneId, [](CSeqSkeleton* s) { return dynamic_cast<CPrincessPostEvent*>(s) != nullptr; }},
      {CPrincessEnding::kSceneId, [](CSeqSkeleton* s) { return dynamic_cast<CPrincessEnding*>(s) != nullptr; }},
  };
  // Creates each scene from its id and checks the class that comes out, as a binding under the
  // wrong id would still give an object. The caller owns the scene and deletes it; deleting null
  // does nothing, so a failed row doesn't stop the others.
  for (const Case& c : cases) {
    CSeqSkeleton* made = CreateSeqObject(c.sceneId, 2);
    EXPECT_TRUE(made != nullptr && c.isClass(made)) << "scene " << c.sceneId;
    delete made;
  }
}

}  // namespace
