// Tests of the knight root: the start-up through the loading scene to the first sub-scene, the tables and their refusals, the makable tools, the trap levels and stage records, and the six text lines.
#include "modes/knight/root/CKnightZemra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/text/CFontDevice.h"
#include "tests/modes/knight/root/KnightRootFixture.h"
#include "tools/writers/KnightEventListWriter.h"
#include "tools/writers/KnightMapSettingWriter.h"
#include "tools/writers/KnightToolTableWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/UnitTableWriter.h"

namespace {

using knightroottest::BalanceTable;

// The tests hand in tables built in memory, seat a root on layer 1 and step its Update by hand.
// The first Update asks for the loading scene on layer 2; once that layer is empty, a later one
// loads the tables, picks the current stage and asks for the first sub-scene. GlobalTables
// therefore has to come before the start-up runs, and nothing read from a table is there until it
// has.
class CKnightZemraTest : public knightroottest::KnightRootFixture {
 protected:
  // One stage row on the sample field.
  static std::vector<uint8_t> Stages(int count) {
    hgtools::KnightMapSettingWriter stages;
    // Rows are numbered from 0, and a count of 0 gives a valid table without rows.
    for (int i = 0; i < count; ++i) stages.Add(i, "stage", "field.kmp");
    return stages.Bytes();
  }
  // Units named after the tools that have them.
  static std::vector<uint8_t> Units(std::initializer_list<std::pair<int32_t, const char*>> units) {
    hgtools::UnitTableWriter table;
    for (const auto& [id, name] : units) table.Add({.id = id, .name = name, .kind = 1});
    return table.Bytes();
  }
  static std::vector<uint8_t> Tools(std::initializer_list<std::pair<int32_t, const char*>> tools) {
    hgtools::KnightToolTableWriter table;
    // A tool refers to its unit by name, so this text must match a name passed to Units or the
    // tool finds no unit.
    for (const auto& [id, name] : tools) table.Add({.id = id, .unitName = name});
    return table.Bytes();
  }
  // The root seated and run through its start-up with layer 2 already empty.
  CKnightZemra* Started() {
    CKnightZemra* root = SeatRoot();
    // The first Update only requests the loading scene. Nothing here carries that request out, so
    // layer 2 stays empty and the second Update goes straight on to loading the tables.
    root->Update();
    root->Update();
    return root;
  }
};

TEST_F(CKnightZemraTest, TheFirstSubSceneFollowsTheSaveOnceTheLoadingSceneHasLeft) {
  // A save that has not played the mode goes to naming. After that the first stage's state
  // decides: open or cleared leads to the stage select, locked to the battle.
  struct Case {
    uint16_t played;
    uint8_t firstStage;
    int scene;
  } cases[] = {{0, KnightStageEntry::kOpen, CKnightZemra::kNamingSceneId},
               {1, KnightStageEntry::kOpen, CKnightZemra::kStageSelectSceneId},
               {1, KnightStageEntry::kCleared, CKnightZemra::kStageSelectSceneId},
               {1, KnightStageEntry::kLocked, CKnightZemra::kBattleSceneId}};
  GlobalTables({{"KnightMapsetting", Stages(2)}});
  for (const Case& c : cases) {
    Save().knightPlayed = c.played;
    Save().knight.stages[0].state = c.firstStage;
    CKnightZemra* root = SeatRoot();
    EXPECT_EQ(root->startStep, CKnightZemra::kRequestLoading);
    root->Update();
    EXPECT_EQ(Layer(2).requestedSceneId, CKnightZemra::kLoadingSceneId);
    EXPECT_EQ(Layer(2).requestInt, 0);
    EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
    // The test plays the layer's part here: it takes the request away and marks the loading scene
    // as the one running.
    Layer(2).requestedSceneId = 0;
    Layer(2).currentSceneId = CKnightZemra::kLoadingSceneId;
    for (int frame = 0; frame < 3; ++frame) root->Update();
    EXPECT_EQ(root->startStep, CKnightZemra::kWaitLoading);
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "nothing while the loading scene runs";
    EXPECT_EQ(root->currentStage, nullptr) << "the tables wait for the loading scene";
    // An empty layer 2 is the sign that the loading scene has left; the next Update loads the
    // tables and requests the sub-scene in one go.
    Layer(2).currentSceneId = kSceneEmpty;
    root->Update();
    EXPECT_EQ(Layer(2).requestedSceneId, c.scene) << "played " << c.played << " state " << int(c.firstStage);
    EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(root->startStep, CKnightZemra::kIdle);
    EXPECT_EQ(root->currentStage, root->StageRow(0));
    // Cleared so that a second request for the same scene would show up in the check below.
    Layer(2).requestedSceneId = 0;
    for (int frame = 0; frame < 3; ++frame) root->Update();
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "asked for once";
  }
}

TEST_F(CKnightZemraTest, MakableToolsKeepTheBalanceOrderAndSkipIdsWithoutAToolOrAUnit) {
  // Row 01 names no tool row, row 03 a tool whose unit is missing; row 05 is past the five.
  GlobalTables(
      {{"KnightBallance", BalanceTable({{"MAKABLE_TOOL_00", 12},
                                        {"MAKABLE_TOOL_01", 99},
                                        {"MAKABLE_TOOL_02", 10},
                                        {"MAKABLE_TOOL_03", 11},
                                        {"MAKABLE_TOOL_04", 14},
                                        {"MAKABLE_TOOL_05", 13}})},
       {"knightToolTbl",
        Tools({{10, "Scarecrow"}, {11, "Ghost"}, {12, "Meat"}, {12, "Fence"}, {13, "Bomb"}, {14, "Tack"}})},
       {"KnightUnitTbl", Units({{700, "Scarecrow"}, {701, "Fence"}, {704, "Meat"}, {706, "Bomb"}, {715, "Tack"}})}});
  CKnightZemra* root = Started();
  // The five rows read 12, 99, 10, 11, 14. Dropping 99 and 11 leaves Meat, Scarecrow and Tack
  // packed at the front, so skipped ids leave no null gaps and the first makableToolCount slots
  // are filled.
  ASSERT_EQ(root->makableToolCount, 3);
  const int32_t expected[] = {704, 700, 715};  // the first tool row of id 12 wins
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(root->makableTools[i], nullptr);
    EXPECT_EQ(root->makableTools[i]->id, expected[i]) << i;
  }
  EXPECT_EQ(root->makableTools[3], nullptr);
  EXPECT_EQ(root->makableTools[4], nullptr);
}

// A missing row ends the list, unlike a row with a useless id, which is only skipped. With rows 00
// and 02 the reading stops at 01 and keeps one tool; without row 00 it keeps none.
TEST_F(CKnightZemraTest, MakableToolsStopAtTheFirstMissingRow) {
  struct Case {
    std::vector<uint8_t> balance;
    int count;
  } cases[] = {
      {BalanceTable({{"MAKABLE_TOOL_00", 10}, {"MAKABLE_TOOL_02", 11}}), 1},
      {BalanceTable({{"MAKABLE_TOOL_01", 10}, {"MAKABLE_TOOL_02", 11}}), 0},
      {BalanceTable({{"Move", 1.5f}}), 0},
      // Ids far outside int range or no number at all name no tool.
      {BalanceTable({{"MAKABLE_TOOL_00", 3.0e9f},
                     {"MAKABLE_TOOL_01", std::nanf("")},
                     {"MAKABLE_TOOL_02", -1.0e30f},
                     {"MAKABLE_TOOL_03", 11.9f}}),
       1},
  };
  // In the last case the first three values are passed over, because converting them to int would
  // be undefined, and 11.9 is cut to 11, the Fence. That makes one tool.
  for (const Case& c : cases) {
    GlobalTables({{"KnightBallance", c.balance},
                  {"knightToolTbl", Tools({{10, "Scarecrow"}, {11, "Fence"}})},
                  {"KnightUnitTbl", Units({{700, "Scarecrow"}, {701, "Fence"}})}});
    CKnightZemra* root = Started();
    EXPECT_EQ(root->makableToolCount, c.count);
  }
}

TEST_F(CKnightZemraTest, ATableOfAnotherRecordSizeIsRefusedAndTheOthersStillLoad) {
  // A table is accepted by its record size, so these two carry sizes that differ from their
  // structures while the other four are well formed.
  hgtools::TableWriter wideEvents(KNIGHT_EVENTLIST::kRecordSize + 64);
  wideEvents.Add(std::vector<uint8_t>(KNIGHT_EVENTLIST::kRecordSize + 64, 0));
  hgtools::TableWriter shortAnimations(68);
  shortAnimations.Add(std::vector<uint8_t>(68, 0));
  GlobalTables({{"KnightBallance", BalanceTable({{"MAKABLE_TOOL_00", 10}})},
                {"KnightMapsetting", Stages(3)},
                {"KnightEvent", wideEvents.Bytes()},
                {"priestAnimTbl", shortAnimations.Bytes()},
                {"knightToolTbl", Tools({{10, "Scarecrow"}})},
                {"KnightUnitTbl", Units({{700, "Scarecrow"}})}});
  // The capture has to be in place before the start-up, because the refusals are logged while the
  // tables load.
  hgtools::LogCapture log;
  CKnightZemra* root = Started();
  // A refused table reads like an empty one, with no rows and null for every index, so callers
  // need no separate check.
  EXPECT_EQ(root->EventRowCount(), 0);
  EXPECT_EQ(root->EventRow(0), nullptr);
  EXPECT_FALSE(root->TableAt(CKnightZemra::kPriestAnimTable)->IsLoaded());
  EXPECT_EQ(root->StageRowCount(), 3) << "loading goes on after a refusal";
  EXPECT_EQ(root->ToolRowCount(), 1);
  EXPECT_EQ(root->makableToolCount, 1);
  bool events = false;
  bool animations = false;
  for (const std::string& line : log.Lines()) {
    // Both names must be in the same line; two lines that each hold one of them would not do.
    events |= line.find("KNIGHT_EVENTLIST") != std::string::npos && line.find("KnightEvent.dat") != std::string::npos;
    animations |= line.find("priestAnimTbl.dat") != std::string::npos;
  }
  EXPECT_TRUE(events) << "the refusal names the structure and the file";
  EXPECT_TRUE(animations);
  EXPECT_EQ(root->TableAt(-1), nullptr);
  EXPECT_EQ(root->TableAt(CKnightZemra::kTableCount), nullptr);
}

TEST_F(CKnightZemraTest, AnEmptyStageTableLeavesNoCurrentStageAndSaysSo) {
  // This table has the right record size but no rows, so it is not refused; the missing first row
  // is what has to be reported.
  GlobalTables({{"KnightMapsetting", Stages(0)}});
  hgtools::LogCapture log;
  CKnightZemra* root = Started();
  EXPECT_EQ(root->currentStage, nullptr);
  EXPECT_EQ(root->StageRow(0), nullptr);
  // Must cope with a null currentStage, not only with a stage number out of range.
  EXPECT_EQ(root->CurrentStageEntry(), nullptr);
  bool said = false;
  for (const std::string& line : log.Lines()) said |= line.find("KnightMapsetting.dat") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_EQ(Layer(2).requestedSceneId, CKnightZemra::kNamingSceneId) << "the mode still starts";
}

TEST_F(CKnightZemraTest, RowTextsEndInsideTheirFieldsAndRowsOutsideTheTablesAreNull) {
  hgtools::KnightMapSettingWriter stages;
  KNIGHT_MAPSETTING& open = stages.Add(0, "a", "b");
  // The fill covers the field to its last byte, leaving no terminator, as a damaged table might.
  std::memset(open.mapFile, 'm', sizeof open.mapFile);
  std::memset(open.rankTimes[3], '9', sizeof open.rankTimes[3]);
  hgtools::KnightEventListWriter events;
  std::memset(events.Add(1, KNIGHT_EVENTLIST::kReserve).text1, 'L', sizeof(KNIGHT_EVENTLIST::text1));
  hgtools::KnightToolTableWriter tools;
  std::memset(tools.Add({.id = 3}).name, 'n', sizeof(tagKnightToolBox::name));
  GlobalTables(
      {{"KnightMapsetting", stages.Bytes()}, {"KnightEvent", events.Bytes()}, {"knightToolTbl", tools.Bytes()}});
  CKnightZemra* root = Started();
  ASSERT_EQ(root->StageRowCount(), 1);
  // One less than the field's size: loading ends the text in the last byte, which costs one
  // character but keeps readers out of the next field.
  EXPECT_EQ(std::strlen(root->StageRow(0)->mapFile), sizeof open.mapFile - 1);
  EXPECT_EQ(std::strlen(root->StageRow(0)->rankTimes[3]), sizeof open.rankTimes[3] - 1);
  EXPECT_EQ(std::strlen(root->EventRow(0)->text1), sizeof(KNIGHT_EVENTLIST::text1) - 1);
  EXPECT_EQ(std::strlen(root->ToolRow(0)->name), sizeof(tagKnightToolBox::name) - 1);
  EXPECT_EQ(root->FindTool(3), root->ToolRow(0));
  EXPECT_EQ(root->FindTool(4), nullptr);
  // Each table has a single row, so these are the indexes just below and just above the valid one.
  for (int outside : {-1, 1}) {
    EXPECT_EQ(root->StageRow(outside), nullptr);
    EXPECT_EQ(root->EventRow(outside), nullptr);
    EXPECT_EQ(root->ToolRow(outside), nullptr);
  }
}

TEST_F(CKnightZemraTest, OnlyAStageNumberInside0To29HasARecord) {
  hgtools::KnightMapSettingWriter stages;
  // The row index and the stage number are different things: row 1 holds stage 29 here. The record
  // is looked up by the stage number, so rows 2 and 3 exist but have no entry.
  for (int32_t stage : {0, 29, 30, -1}) stages.Add(stage, "s", "m");
  GlobalTables({{"KnightMapsetting", stages.Bytes()}});
  CKnightZemra* root = Started();
  ASSERT_EQ(root->progress, &Save().knight);
  // The comparison is by address, so the entry must be the one inside the save itself; a copy with
  // equal contents would fail, and changes made to it would be lost.
  const KnightStageEntry* expected[] = {&Save().knight.stages[0], &Save().knight.stages[29], nullptr, nullptr};
  for (int i = 0; i < 4; ++i) {
    root->currentStage = root->StageRow(i);
    EXPECT_EQ(root->CurrentStageEntry(), expected[i]) << "row " << i;
  }
}

TEST_F(CKnightZemraTest, TrapLevelsFromTheSaveReadAs0To3) {
  const int32_t stored[KnightSaveRecord::kTraps] = {-5, 0, 2, 3, 70000};
  std::copy(std::begin(stored), std::end(stored), Save().knight.trapLevels);
  // No Update is needed, since the levels come from the save and not from the tables.
  CKnightZemra* root = SeatRoot();
  const int32_t expected[KnightSaveRecord::kTraps] = {0, 0, 2, 3, 3};
  for (int trap = 0; trap < KnightSaveRecord::kTraps; ++trap) EXPECT_EQ(root->TrapLevel(trap), expected[trap]) << trap;
  // An index outside the five traps reads as level 0 and not as whatever lies beside the array.
  EXPECT_EQ(root->TrapLevel(-1), 0);
  EXPECT_EQ(root->TrapLevel(KnightSaveRecord::kTraps), 0);
}

TEST_F(CKnightZemraTest, LoadingClearsTheChosenToolsAndTrapBonuses) {
  GlobalTables({{"KnightMapsetting", Stages(1)}});
  CKnightZemra* root = SeatRoot();
  // Leftovers are planted before the first Update, as if from an earlier run, because the clearing
  // is part of the start-up.
  std::strcpy(root->toolNames[2], "Fence");
  root->toolCount = 3;
  root->trapBonusA = 20;
  root->trapBonusB = 9;
  root->Update();
  root->Update();
  for (const auto& name : root->toolNames) EXPECT_STREQ(name, "");
  EXPECT_EQ(root->toolCount, 0);
  EXPECT_EQ(root->trapBonusA, 0);
  EXPECT_EQ(root->trapBonusB, 0);
}

TEST_F(CKnightZemraTest, TheSixLinesAreDrawnEveryFrameInTheirColours) {
  CKnightZemra* root = Started();
  const char* texts[] = {"one", "two", "three", "four", "five", "six"};
  for (int row = 0; row < CKnightZemra::kLineSlots; ++row) {
    // The root draws whatever the font device holds in these slots, so the texts are set there and
    // not on the root.
    global_->fontDevice->SetText(0, CKnightZemra::kFirstLineSlot + row, texts[row], 0, 4, 0.0f, 0.0f);
  }
  CDrawMgr& manager = *global_->drawMgr;
  // Drops packets queued earlier, so that only those from Draw are counted.
  manager.Flush();
  for (int frame = 0; frame < 3; ++frame) {
    root->Draw();
    // Glyphs by colour and by the whole-pixel row they stand on.
    std::map<uint32_t, std::map<int, int>> glyphs;
    for (int i = 0; i < manager.PacketCount(); ++i) {
      const DrawPacket& p = manager.OrderedPacket(i);
      // The line depth tells the text's glyphs from other packets. Cutting y to a whole number
      // puts the glyphs of one line under one key.
      if (p.depth == static_cast<float>(CKnightZemra::kLineDepth)) ++glyphs[p.colour[0]][static_cast<int>(p.y)];
    }
    // Emptied after every frame, so each Draw has to queue all the lines again and none can pass
    // on an earlier frame's packets.
    manager.Flush();
    for (int row = 0; row < CKnightZemra::kLineSlots; ++row) {
      const uint32_t colour = CKnightZemra::kLineColours[row];
      ASSERT_TRUE(glyphs.count(colour)) << "row " << row << " frame " << frame;
      // Lines may share a colour, so a colour should stand on as many pixel rows as there are
      // lines using it: two lines in one colour must give two rows.
      int rowsOfColour = 0;
      for (int other = 0; other < CKnightZemra::kLineSlots; ++other)
        rowsOfColour += CKnightZemra::kLineColours[other] == colour;
      EXPECT_EQ(static_cast<int>(glyphs[colour].size()), rowsOfColour) << "row " << row << " frame " << frame;
    }
  }
  EXPECT_EQ(std::floor(classicroot::kLineRowY[0]), 644.0f);
}

TEST_F(CKnightZemraTest, ExitLetsTheStageScriptsGoAndKeepsTheTables) {
  GlobalTables({{"KnightMapsetting", Stages(1)}});
  CKnightZemra* root = Started();
  ASSERT_NE(root->rtt, nullptr);
  ASSERT_NE(root->stageUtt, nullptr);
  // Exit frees only the script objects and sets their pointers to null. The tables stay loaded, so
  // rows can still be read from the root afterwards.
  root->Exit();
  EXPECT_EQ(root->rtt, nullptr);
  EXPECT_EQ(root->stageUtt, nullptr);
  EXPECT_EQ(root->StageRowCount(), 1);
  EXPECT_NE(root->unitTable, nullptr);
}

TEST_F(CKnightZemraTest, SubScenesFindTheRootOnlyWhileLayer1RunsIt) {
  EXPECT_EQ(CKnightZemra::Running(), nullptr) << "no layers";
  CKnightZemra* root = SeatRoot();
  EXPECT_EQ(CKnightZemra::Running(), root);
  // The root object still sits on the layer and only the id differs, so the lookup must go by the
  // id and not by the pointer being set.
  Layer(1).currentSceneId = 16;
  EXPECT_EQ(CKnightZemra::Running(), nullptr);
}

}  // namespace
