// Tests of the princess sample data: every stage row's lists and script are in that stage's dictionary in every language, the feature and halting stages' scripts, the first-start balance rows, and every balance row, unit, yell, sound and design the battle's objects look up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "modes/princess/arrows/CPrincessArrowSet.h"
#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/enemies/CPrincessEnemySet.h"
#include "modes/princess/events/CPrincessPreEvent.h"
#include "modes/princess/features/CPrincessFeature_Blaze.h"
#include "modes/princess/features/CPrincessFeature_Dragon.h"
#include "modes/princess/features/CPrincessFeature_Frog.h"
#include "modes/princess/features/CPrincessFeature_Slime.h"
#include "modes/princess/features/PrincessFeatureLinks.h"
#include "modes/princess/gate/CPrincessGate.h"
#include "modes/princess/goddess/CPrincessGoddess.h"
#include "modes/princess/knights/CPrincessKnightSet.h"
#include "modes/princess/map/CPrincessMapCtr.h"
#include "modes/princess/player/CPrincessPlayer.h"
#include "modes/princess/root/PrincessRecords.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "modes/princess/units/CExtraObjParamStatic4OujoZemra.h"
#include "modes/princess/units/PrincessSpawnHooks.h"
#include "modes/princess/ui/PrincessWindowNodes.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/sound/SoundRows.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "tests/support/SampleData.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/sample/SamplePrincessMap.h"
#include "tools/sample/SampleTree.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitFields.h"
#include "world/unit/UnitNameTables.h"

namespace {

using hgtest::SampleTreeInMemory;

// The named table of a dictionary's bytes, refused unless its rows are recordSize bytes.
bool HoldsTable(const std::vector<uint8_t>& dictionary, const char* name, uint32_t recordSize) {
  // The bytes go into this table's own storage and not into GlobalCscv(), so a stage's dictionary
  // can be checked while the common one stays installed. A name that is absent and a row size that
  // differs both come back as false.
  CCscvTable table;
  table.Storage().Assign(dictionary);
  return table.LoadChecked(name, recordSize, "sample");
}

// Walks the stage settings of the English global dictionary, then opens each stage's own
// dictionary per language and looks for the three tables its row names. A stage added to the
// settings without its dictionaries fails here.
TEST(PrincessSampleDataTest, EachStagesDictionaryHoldsTheListsAndScriptItsRowNames) {
  GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
  CCscvTable stages;
  // Fatal on failure, because the loop casts raw row bytes to PRINCESS_MAPSETTING and that only
  // holds once the row size has been checked.
  ASSERT_TRUE(stages.LoadChecked(PRINCESS_MAPSETTING::kFile, PRINCESS_MAPSETTING::kRecordSize, "sample"));
  ASSERT_EQ(stages.GetNum(), static_cast<uint32_t>(hgtools::kSamplePrincessStageCount));
  for (uint32_t i = 0; i < stages.GetNum(); ++i) {
    const auto* row = reinterpret_cast<const PRINCESS_MAPSETTING*>(stages.GetData(i));
    // A row's position must equal its stage number: other tests take row 0 as stage 0, and the
    // dictionary path below is built from the stage field.
    EXPECT_EQ(row->stage, static_cast<int32_t>(i));
    EXPECT_NE(row->caption[0], '\0') << i;
    EXPECT_NE(row->mapFile[0], '\0') << i;
    EXPECT_GE(row->scrollDirection, PRINCESS_MAPSETTING::kRight);
    EXPECT_LE(row->scrollDirection, PRINCESS_MAPSETTING::kUp);
    // Loosest first, as the result grades by the first mark a run misses.
    for (int t = 1; t < 4; ++t) {
      // Compares neighbouring marks, so four marks such as 300, 240, 240, 180 pass and 180, 240
      // fails; equal neighbours are allowed. Time and lost knights must not rise along the array,
      // while score must not fall, as a higher score is the better one.
      EXPECT_GE(row->timeThresholds[t - 1], row->timeThresholds[t]) << i;
      EXPECT_GE(row->knightsLostThresholds[t - 1], row->knightsLostThresholds[t]) << i;
      EXPECT_LE(row->scoreThresholds[t - 1], row->scoreThresholds[t]) << i;
    }
    // The row was read from the English settings only, so the same three table names have to be
    // found in the dictionary of every language.
    for (const char* language : hgtools::SampleTree::kLanguages) {
      const std::string path = hgtools::SamplePrincessDictionaryPath(row->stage, language);
      const std::vector<uint8_t>* dictionary = SampleTreeInMemory().Find(path);
      // Fatal, since the checks below dereference the pointer; the path is printed to show which
      // stage and language is absent.
      ASSERT_NE(dictionary, nullptr) << path;
      // Both event lists use the tagCscvRTTLabel row, while the script below uses UNREALTIME_TBL;
      // a list written with the other row size would be refused.
      EXPECT_TRUE(HoldsTable(*dictionary, row->outwardEvents, sizeof(tagCscvRTTLabel))) << path;
      EXPECT_TRUE(HoldsTable(*dictionary, row->returnEvents, sizeof(tagCscvRTTLabel))) << path;
      EXPECT_TRUE(HoldsTable(*dictionary, row->stageScript, sizeof(UNREALTIME_TBL))) << path;
    }
  }
  FreeCscvDictionary();
}

TEST(PrincessSampleDataTest, TheBalanceRowsOfAFirstStartHoldTheirValues) {
  GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
  CCscvTable balance;
  ASSERT_TRUE(balance.LoadChecked("PrincessBallance.dat", sizeof(PrincessBalanceRow), "sample"));
  struct Case {
    const char* name;
    float value;
  } cases[] = {{"Init", 300.0f}, {"KnightSupply", 100.0f}};
  // These values are compared exactly, with no tolerance, so a change to either row in the sample
  // writer must be repeated here.
  for (const Case& c : cases) {
    bool found = false;
    for (uint32_t i = 0; i < balance.GetNum(); ++i) {
      const auto* row = reinterpret_cast<const PrincessBalanceRow*>(balance.GetData(i));
      // The comparison is bounded by the field's size, so a name that fills the field without a
      // terminator is still read within it. A shorter name must match through its terminator:
      // "Init" does not match a row that merely begins with it.
      if (strncmp(row->name, c.name, sizeof row->name) != 0) continue;
      found = true;
      // The loop goes on after a match, so if a name occurs in several rows each of them has to
      // hold the value.
      EXPECT_EQ(row->values[0], c.value) << c.name;
    }
    // Without this flag a row that is absent would pass, because the value check above would never
    // run.
    EXPECT_TRUE(found) << c.name;
  }
  FreeCscvDictionary();
}

// The common script opens the mode with "Opening", closes it with "Ending", and
// its "AllCommands" label runs every command the scripts know once.
TEST(PrincessSampleDataTest, TheCommonScriptHoldsTheOpeningTheEndingAndEveryCommand) {
  GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
  CUnrealTimeTable script;
  script.Load("utt_princess_cmn.dat");
  // Fatal when the script came out empty, as the label and command checks below would then only
  // repeat the same failure.
  ASSERT_GT(script.RowCount(), 0);
  for (const char* label : {"Opening", "Ending", "AllCommands"}) {
    EXPECT_TRUE(script.StartLabel(label)) << label;
  }
  uint64_t commands = 0;
  int allCommands = -1;
  for (int i = 0; i < script.RowCount(); ++i) {
    const UNREALTIME_TBL* row = script.Row(i);
    if (row->IsLabel()) {
      // Rows refer to their label by id, so the text is turned into labelId here. The label row
      // has to come before its commands for the ownership test below to pick them up.
      if (std::strcmp(row->name, "AllCommands") == 0) allCommands = row->labelId;
      continue;
    }
    // Gathers the kinds as a bit set, so their order in the script does not matter: kind 5 sets
    // bit 5. The bounds 0 to 63 keep the shift within the width of the 64-bit value.
    if (row->ownerLabel == allCommands && row->kind >= 0 && row->kind < 64) commands |= uint64_t{1} << row->kind;
  }
  // Shifting 1 by 37 and subtracting 1 leaves bits 0 to 36 set. Equality fails both when one of
  // those commands is absent and when a kind from 37 to 63 turns up. A new command needs this
  // number and the message raised together.
  EXPECT_EQ(commands, (uint64_t{1} << 37) - 1) << "commands 0 to 36";
  FreeCscvDictionary();
}

// The commands of a script's "Start" label, in order.
std::vector<int32_t> StartCommands(const std::vector<uint8_t>& dictionary, const char* script) {
  CCscvTable table;
  table.Storage().Assign(dictionary);
  std::vector<int32_t> commands;
  // A script that can't be loaded gives an empty list, the same result as a script whose "Start"
  // label has no commands. That the scripts exist is checked by the dictionary test above.
  if (!table.LoadChecked(script, sizeof(UNREALTIME_TBL), "sample")) return commands;
  // Stays -1 until the label is met. The start >= 0 test below then keeps rows that come before
  // it, or whose owner is itself -1, out of the list.
  int start = -1;
  for (uint32_t i = 0; i < table.GetNum(); ++i) {
    const auto* row = reinterpret_cast<const UNREALTIME_TBL*>(table.GetData(i));
    if (row->IsLabel()) {
      if (std::strcmp(row->name, hgtools::kSamplePrincessStartLabel) == 0) start = row->labelId;
    } else if (start >= 0 && row->ownerLabel == start) {
      // Only the command number is kept, not its arguments, and in row order, so the caller
      // compares the sequence as well as the contents.
      commands.push_back(row->kind);
    }
  }
  return commands;
}

// Stages 0 and 1 have maps of their own and no feature, stage 1's start
// halts the march; the next eight play feature kinds 1 to 8 on stage 0's map,
// each set up by its start; the later ones have no feature.
TEST(PrincessSampleDataTest, TheFeatureStagesAndTheHaltingStageStartAsTheirRowsSay) {
  // Works through the English settings and the English scripts only; the scripts' presence in the
  // other languages is covered by the dictionary test.
  GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
  CCscvTable stages;
  ASSERT_TRUE(stages.LoadChecked(PRINCESS_MAPSETTING::kFile, PRINCESS_MAPSETTING::kRecordSize, "sample"));
  ASSERT_EQ(stages.GetNum(), static_cast<uint32_t>(hgtools::kSamplePrincessStageCount));
  const auto* first = reinterpret_cast<const PRINCESS_MAPSETTING*>(stages.GetData(0));
  // Feature kinds count from 1, so the vector has one extra element to be indexed by the kind
  // directly; element 0 stays unused.
  std::vector<bool> kinds(hgtools::kSamplePrincessFeatureKinds + 1, false);
  for (uint32_t i = 0; i < stages.GetNum(); ++i) {
    const auto* row = reinterpret_cast<const PRINCESS_MAPSETTING*>(stages.GetData(i));
    // The range is half open: the first feature stage belongs to it, the first plain stage does
    // not. Stages on either side of it go through the branch without a feature.
    const bool featured = row->stage >= hgtools::kSamplePrincessFirstFeatureStage &&
                          row->stage < hgtools::kSamplePrincessFirstPlainStage;
    EXPECT_NE(SampleTreeInMemory().Find(std::string(hgtools::kSamplePrincessMapFolder) + row->mapFile), nullptr)
        << row->mapFile;
    std::vector<int32_t> expected;
    if (featured) {
      // The map names are character arrays in two rows, so they are compared by content; comparing
      // the arrays themselves would compare addresses.
      EXPECT_STREQ(row->mapFile, first->mapFile) << i;
      // The range checks are fatal because the kind indexes the vector right after them.
      ASSERT_GE(row->featureKind, 1) << i;
      ASSERT_LE(row->featureKind, hgtools::kSamplePrincessFeatureKinds) << i;
      // No kind may appear twice. With as many feature stages as there are kinds, this and the
      // range check together mean that each kind is played by exactly one stage.
      EXPECT_FALSE(kinds[static_cast<size_t>(row->featureKind)]) << "kind " << row->featureKind << " twice";
      kinds[static_cast<size_t>(row->featureKind)] = true;
      // A feature stage's start must be command 30 and nothing else. The halting stage's must be
      // 33 alone, and for the other stages the expected list stays empty, so an added command
      // fails too.
      expected = {30};
    } else {
      EXPECT_EQ(row->featureKind, 0) << i;
      if (row->stage == hgtools::kSamplePrincessHaltStage) expected = {33};
    }
    const std::vector<uint8_t>* dictionary =
        SampleTreeInMemory().Find(hgtools::SamplePrincessDictionaryPath(row->stage, "eng"));
    ASSERT_NE(dictionary, nullptr) << i;
    EXPECT_EQ(StartCommands(*dictionary, row->stageScript), expected) << "stage " << i;
  }
  FreeCscvDictionary();
}

// The sample's global tables, loaded as the battle's objects read them.
class PrincessSampleLookups : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the lookups below can count on
  // every table being loaded with the row size they cast to.
  void SetUp() override {
    GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
    ASSERT_TRUE(balance_.LoadChecked("PrincessBallance.dat", sizeof(PrincessBalanceRow), "sample"));
    ASSERT_TRUE(yells_.LoadChecked("StringList_Rows.dat", sizeof(StringListRow), "sample"));
    ASSERT_TRUE(modeSounds_.LoadChecked("PrincessSE.dat", sizeof(tagCscvSEList), "sample"));
    ASSERT_TRUE(commonSounds_.LoadChecked("CommonSE.dat", sizeof(tagCscvSEList), "sample"));
    ASSERT_TRUE(designs_.LoadChecked("UI_Princess.dat", UI_DESIGN::kRecordSize, "sample"));
    // The name tables and the unit extras are installed before the unit table is loaded. The
    // battle test later reads an extra for every enemy unit through PrincessUnitExtra.
    units_.SetNameTables(PrincessUnitNames());
    InstallPrincessUnitExtras();
    ASSERT_TRUE(units_.Load("princessUnitTbl.dat"));
  }
  void TearDown() override { FreeCscvDictionary(); }

  bool HasBalance(const std::string& name) const {
    for (uint32_t i = 0; i < balance_.GetNum(); ++i) {
      const auto* row = reinterpret_cast<const PrincessBalanceRow*>(balance_.GetData(i));
      if (strncmp(row->name, name.c_str(), sizeof row->name) == 0) return true;
    }
    return false;
  }
  // Gives the row's index and not just whether it exists, because a yell's further lines are
  // reached by adding to it. The first match wins; -1 means no such name.
  int YellRow(const std::string& name) const {
    for (uint32_t i = 0; i < yells_.GetNum(); ++i) {
      if (name == reinterpret_cast<const StringListRow*>(yells_.GetData(i))->name) return static_cast<int>(i);
    }
    return -1;
  }
  // A row outside the table gives an empty name. The yell test counts on past the row it found, so
  // a yell at the table's end fails its prefix check there instead of reading beyond the last row.
  const char* YellName(int row) const {
    return row >= 0 && static_cast<uint32_t>(row) < yells_.GetNum()
               ? reinterpret_cast<const StringListRow*>(yells_.GetData(static_cast<uint32_t>(row)))->name
               : "";
  }
  static bool ListHas(const CCscvTable& list, const std::string& name, int32_t number) {
    // The search begins at row 1, so a sound held only by row 0 counts as absent.
    for (uint32_t i = 1; i < list.GetNum(); ++i) {
      const auto* row = reinterpret_cast<const tagCscvSEList*>(list.GetData(i));
      // An empty name selects the search by number; with a name given, the number is ignored.
      if (name.empty() ? row->number == number : name == row->name) return true;
    }
    return false;
  }
  // Numbers below 20 play from the common list, the rest from the mode's;
  // names from either.
  bool HasSound(const std::string& name, int32_t number) const {
    // A named sound may be in either list, so callers with a name pass 0 as a number that is not
    // looked at. By number just one list is asked: 10 must be in the common list, 43 in the
    // mode's.
    if (!name.empty()) return ListHas(commonSounds_, name, 0) || ListHas(modeSounds_, name, 0);
    return ListHas(number < 20 ? commonSounds_ : modeSounds_, "", number);
  }
  // A negative root asks for a window's own row; otherwise the node must be a direct child of the
  // window with that id. Many windows use the same node names, so a match under another window is
  // passed over.
  const UI_DESIGN* Design(const char* name, int32_t root) const {
    for (uint32_t i = 0; i < designs_.GetNum(); ++i) {
      const auto* row = reinterpret_cast<const UI_DESIGN*>(designs_.GetData(i));
      if (std::strcmp(row->name, name) != 0) continue;
      if (root < 0 ? row->IsRoot() : (!row->IsRoot() && row->parentId == root)) return row;
    }
    return nullptr;
  }

  // Design and YellName hand out pointers into these tables' rows, so their results must not be
  // kept beyond the test.
  CCscvTable balance_, yells_, modeSounds_, commonSounds_, designs_;
  CUnitTblReader units_;
};

// Every unit's sheet and the edge markers' are pictures the common or the
// mode's texture list loads, in slots no scene around the battle loads a file
// of its own into: the map's sheets there would draw the enemies from the
// ground's tiles.
TEST_F(PrincessSampleLookups, EveryUnitsSheetIsInATextureListInASlotNoBattleSceneLoadsOver) {
  // Slots from both lists are pooled, as a unit may draw from a sheet that either of them loads.
  std::vector<int32_t> listed;
  for (const char* file : {"CommonTexList.dat", "PrincessTexList.dat"}) {
    CCscvTable list;
    ASSERT_TRUE(list.LoadChecked(file, sizeof(TEX_LIST), "sample")) << file;
    for (uint32_t i = 0; i < list.GetNum(); ++i) {
      const auto* row = reinterpret_cast<const TEX_LIST*>(list.GetData(i));
      // A negative value is no slot and has to be dropped before masking: -1 masked would yield
      // the mask itself and be listed as a real slot. The mask then strips the flag bits.
      if (row->slotAndFlags >= 0) listed.push_back(static_cast<int32_t>(row->slotAndFlags & TEX_LIST::kSlotMask));
    }
  }
  const int32_t sceneSlots[] = {CPrincessMapCtr::kGroundSheet, CPrincessMapCtr::kObjectSheet,
                                CPrincessPreEvent::kPictureSlot};
  // The markers' slot is a constant of the enemy set and not a field of a unit, so the loop over
  // the units does not cover it and it is checked by itself.
  EXPECT_NE(std::find(listed.begin(), listed.end(), CPrincessEnemySet::kMarkerTexture), listed.end())
      << "the edge markers' sheet";
  for (int32_t slot : sceneSlots) EXPECT_NE(CPrincessEnemySet::kMarkerTexture, slot);
  int sheeted = 0;
  for (int i = 0; i < units_.GetCount(); ++i) {
    const UnitRecord* unit = units_.GetRecord(i);
    // Units without a sheet have no slot to check. Only the others are counted, and the count has
    // to end above zero or the loop would have proved nothing.
    if (unit == nullptr || unit->texture == UnitRecord::kNoTexture) continue;
    ++sheeted;
    EXPECT_NE(std::find(listed.begin(), listed.end(), unit->texture), listed.end())
        << unit->name << " draws from slot " << unit->texture;
    for (int32_t slot : sceneSlots) EXPECT_NE(unit->texture, slot) << unit->name;
  }
  EXPECT_GT(sheeted, 0);
}

TEST_F(PrincessSampleLookups, EveryRowUnitYellSoundAndDesignTheBattleObjectsNameIsThere) {
  // Balance rows, by the names the objects read.
  std::vector<std::string> rows = {"Init",      "KnightSupply", "Knight",     "KnightInert",  "KnightSlow",
                                   "Charisma",  "Yell",         "MyChara",    "MyChara2",     "Goddess",
                                   "Arrow",     "Scroll",       "DepartureDemo", "ReturneeDemo", "TimeUpDemo",
                                   "EfxCycle",  "Enemy",        "InGameUI0",  "InGameUI1",    "InGameUI2",
                                   "Gate",      "Absorber",     CPrincessMapCtr::kEaseRow};
  // The second pass adds the hard offset to the same levels. The level loop includes its upper
  // bound, so level 0 comes on top of kUpgradeFlags further ones; with offset 0, level 3 asks for
  // "Arrow03" and "Shoes03".
  for (int hard : {0, CPrincessArrowSet::kHardRowOffset}) {
    for (int level = 0; level <= CPrincessArrowSet::kUpgradeFlags; ++level) {
      char name[16];
      std::snprintf(name, sizeof name, "Arrow%02d", hard + level);
      rows.push_back(name);
      std::snprintf(name, sizeof name, "Shoes%02d", hard + level);
      rows.push_back(name);
    }
  }
  // Names are gathered first and checked here without stopping, so one run reports every absent
  // row.
  for (const std::string& row : rows) EXPECT_TRUE(HasBalance(row)) << "balance row " << row;

  // Units the objects make by id.
  for (int32_t id : {CPrincessPlayer::kUnitId, CPrincessPlayer::kPauseMarkerUnitId, CPrincessGate::kGateUnitId,
                     CPrincessGate::kAmbientUnitId, CPrincessGoddess::kHeadUnitId, CPrincessGoddess::kOfferingUnitId,
                     CPrincessEffectSet::kFadingUnitId, CPrincessEffectSet::kMeteorMarkUnitId,
                     CPrincessEffectSet::kMeteorUnitId, princesstreasureunit::kCoinUnitId, princessfeature::kTintUnitId,
                     static_cast<int32_t>(PrincessEnemyUnit::kDefaultRemainsUnit), CPrincessFeature_Slime::kBossUnit,
                     CPrincessFeature_Slime::kVariantBossUnit, CPrincessFeature_Frog::kBossUnit,
                     CPrincessFeature_Frog::kVariantBossUnit, CPrincessFeature_Blaze::kHeadUnit,
                     CPrincessFeature_Blaze::kShoulderUnit, CPrincessFeature_Blaze::kLinkUnit,
                     CPrincessFeature_Blaze::kFlameUnit, CPrincessFeature_Dragon::kDragonUnit,
                     CPrincessFeature_Dragon::kVariantDragonUnit, CPrincessFeature_Dragon::kFinalUnit,
                     // the dragon's three breaths
                     347, 348, 349}) {
    // The ids come from the classes' own constants where there is one, so renumbering a unit there
    // without changing the sample table fails here.
    EXPECT_NE(units_.FindUnit(id), nullptr) << "unit " << id;
  }

  // An enemy of every behaviour kind; what each names is there too: its shot,
  // its remains, a brittle one's shard, a scripted one's script, its defeat sound.
  std::vector<bool> kinds(hgtools::kSamplePrincessEnemyKinds, false);
  for (int i = 0; i < units_.GetCount(); ++i) {
    const UnitRecord* unit = units_.GetRecord(i);
    if (unit == nullptr || unit->category != princessspawnunit::kEnemy) continue;
    const int32_t kind = UnitInt(*unit, princessunit::kAiKind);
    // Only kinds in range may index the vector. An enemy with another kind is left out of the
    // tally but still goes through the checks below.
    if (kind >= 0 && kind < hgtools::kSamplePrincessEnemyKinds) kinds[static_cast<size_t>(kind)] = true;
    const int32_t shot = UnitInt(*unit, princessunit::kShotUnitId);
    // Zero or a negative id means the enemy has no shot.
    if (shot > 0) {
      EXPECT_NE(units_.FindUnit(shot), nullptr) << unit->name << " shoots " << shot;
    }
    // This field is read as a float, so the id is cut to a whole number before the lookup; zero or
    // less names no remains unit.
    const float remains = UnitFloat(*unit, princessunit::kRemainsUnitId);
    if (remains > 0.0f) {
      EXPECT_NE(units_.FindUnit(static_cast<int32_t>(remains)), nullptr) << unit->name;
    }
    if (kind == 3) {
      // The shard's id follows from the sprite's place on its sheet, in whole-number division:
      // columns are two cells wide, and each row of cells adds four. With a cell size of 32,
      // sheetU 128 and sheetV 64 this gives 2 + 4 * 2 + 500 = 510. Moving such an enemy on its
      // sheet therefore changes which shard it needs.
      const int32_t shard = unit->sheetU / (2 * unit->cellSize) + 4 * (unit->sheetV / unit->cellSize) + 500;
      EXPECT_NE(units_.FindUnit(shard), nullptr) << unit->name << " shatters into " << shard;
    }
    // Kinds 6 and 7 are the scripted ones, so both need a script to be found from their unit.
    if (kind == 6 || kind == 7) {
      EXPECT_NE(PrincessUnitScript(*unit), nullptr) << unit->name;
    }
    const CExtraObjParamStatic4OujoZemra* extra = PrincessUnitExtra(*unit);
    // Every enemy must have an extra record, even one without a defeat sound; the check is fatal
    // as the pointer is used next.
    ASSERT_NE(extra, nullptr) << unit->name;
    if (!extra->nameText.empty()) {
      // The length is bounded by the text's size, so padding after the terminator is dropped and a
      // text without one is not read past its end.
      const std::string sound(extra->nameText.data(), strnlen(extra->nameText.data(), extra->nameText.size()));
      EXPECT_TRUE(HasSound(sound, 0)) << unit->name << " sounds " << sound;
    }
  }
  for (size_t kind = 0; kind < kinds.size(); ++kind) EXPECT_TRUE(kinds[kind]) << "an enemy of kind " << kind;

  // Yells: each row with the lines picked from it on, all of its own run, and
  // no other yell's row dealt among the martyr's lines.
  for (int i = 0; i < CPrincessKnightSet::kYellRows; ++i) {
    const std::string name = CPrincessKnightSet::kYellRowNames[i];
    // The number of consecutive rows this yell's lines come from. The default of 1 means just the
    // row itself, and then the loop over further lines does nothing.
    int spread = 1;
    if (i == CPrincessKnightSet::kYellMartyr) spread = CPrincessKnightSet::kMartyrLines;
    if (name == "PrincessYell_Crisis10") spread = 3;
    for (const char* two : {"PrincessYell_Damage", "PrincessYell_HurryUp", "PrincessYell_Immortal",
                            "PrincessYell_Crisis1", "PrincessYell_Crisis5", "PrincessYell_Charisma",
                            "PrincessYell_Normal"}) {
      // Whole names are compared, so "PrincessYell_Crisis1" does not also catch
      // "PrincessYell_Crisis10", which keeps its spread of 3.
      if (name == two) spread = 2;
    }
    const int row = YellRow(name);
    ASSERT_GE(row, 0) << name;
    // Starts at 1 because the row at offset 0 was already found by its name.
    for (int line = 1; line < spread; ++line) {
      const std::string picked = YellName(row + line);
      // The picked row's name must begin with the yell's own name. The prefix alone is not enough:
      // "PrincessYell_Crisis10" begins with "PrincessYell_Crisis1", so the loop below also refuses
      // any row that is a yell of its own.
      EXPECT_EQ(picked.rfind(name, 0), 0u) << name << " + " << line << " is " << picked;
      for (const char* other : CPrincessKnightSet::kYellRowNames) {
        EXPECT_NE(picked, other) << "another yell's row among " << name << "'s lines";
      }
    }
  }

  // Sounds by number and by name.
  const int32_t numbers[] = {CPrincessArrowSet::kFirstLevelSound, CPrincessArrowSet::kSecondLevelSound,
                             CPrincessArrowSet::kStrongSound,     CPrincessTreasureSet::kGoldSound,
                             CPrincessTreasureSet::kPowerUpSound, CPrincessTreasureSet::kCycleSound,
                             CPrincessKnightSet::kCharismaSound,  CPrincessPlayer::kSoundDeparture,
                             CPrincessPlayer::kSoundYell,         CPrincessPlayer::kSoundKnightLost,
                             CPrincessGoddess::kOfferingSound,    CPrincessCtrlSet::kSoundNext,
                             // the meteor, the pause's opening and the last seconds' beep
                             43, 4, 10};
  for (int32_t number : numbers) EXPECT_TRUE(HasSound("", number)) << "sound " << number;
  for (const char* name : {CPrincessGate::kOpenSound, CPrincessGate::kCloseSound, CPrincessFeature_Blaze::kGateSound,
                           "SE_OUJO_FINISH"}) {
    EXPECT_TRUE(HasSound(name, 0)) << name;
  }

  // Designs: the windows, and each choice's columns answering their values.
  struct Choice {
    // The number of answers is also the number of columns, and firstValue is what column 0 must
    // answer. "PrincessPauseOnGame" has 3 answers from 1, so its columns 0, 1 and 2 must hold 1, 2
    // and 3.
    const char* design;
    int answers;
    int32_t firstValue;
  } choices[] = {{kPrincessChoiceDesign, 2, 0},
                 {"PrincessPauseOnGame", 3, 1},
                 {"PrincessPauseRetry", 2, 1},
                 {"PrincessPauseRetire", 2, 1}};
  for (const Choice& choice : choices) {
    const UI_DESIGN* root = Design(choice.design, -1);
    // Fatal, since the node lookups below need the window's id.
    ASSERT_NE(root, nullptr) << choice.design;
    for (const char* node : {kPrincessNoColumnNode, kPrincessCursorNode, kPrincessCursorImageNode}) {
      EXPECT_NE(Design(node, root->id), nullptr) << choice.design << " " << node;
    }
    for (int column = 0; column < choice.answers; ++column) {
      char name[kPrincessColumnNameSize];
      PrincessColumnNodeName(column, name);
      const UI_DESIGN* node = Design(name, root->id);
      ASSERT_NE(node, nullptr) << choice.design << " " << name;
      // The column's answer is carried in workNum and must rise by one per column, so swapped or
      // renumbered columns fail even when all the nodes are there.
      EXPECT_EQ(node->workNum, choice.firstValue + column) << choice.design << " " << name;
    }
  }
  // Message windows count from 1 and the last number is included, unlike the columns above, which
  // count from 0.
  for (int window = 1; window <= kPrincessMessageWindows; ++window) {
    char name[kPrincessMessageNameSize];
    ASSERT_TRUE(PrincessMessageDesignName(window, name));
    EXPECT_NE(Design(name, -1), nullptr) << name;
  }
  EXPECT_NE(Design("PrincessNull", -1), nullptr);
}

}  // namespace
