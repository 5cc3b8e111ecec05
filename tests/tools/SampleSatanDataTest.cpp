// The evil-lord sample campaign holds together: stages link and open one another, every table a stage names is in its dictionary, the maps place units the table has, the units and balance rows give the battle what it reads, and the texts and pictures it names exist.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "modes/dori/root/EventListRecord.h"
#include "modes/evillord/root/SatanRecords.h"
#include "platform/file/BlobList.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/sound/SoundRows.h"
#include "runtime/tables/SettingList.h"
#include "runtime/tables/StringList.h"
#include "runtime/tables/TableRecords.h"
#include "tests/support/SampleData.h"
#include "tests/support/TableRows.h"
#include "tools/sample/SampleBalanceRow.h"
#include "tools/sample/SampleLooks.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/LogCapture.h"
#include "world/map/CMapChip.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitFields.h"
#include "world/unit/UnitNameTables.h"

namespace {

using hgtest::SampleTreeInMemory;
using hgtools::SampleModeBalanceRow;

// Layer numbers for CMapChip::GetChip. Layer 1 is not read by these tests.
constexpr int kTriggerLayer = 0;
constexpr int kCollisionLayer = 2;
constexpr int kUnitLayer = 3;

// Besides units and stage rows, this fixture owns the string list that scripts and timelines refer
// to by name. The global and stage dictionaries are shared by the whole process, so they are
// filled and released around each test.
class SampleSatanDataTest : public ::testing::Test {
 protected:
  // The global dictionary comes first, as the tables after it are loaded by name. The string list
  // is hashed before any text is looked up, and the unit name tables are set before Load. A failed
  // ASSERT skips the test body but not TearDown.
  void SetUp() override {
    GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
    LoadSettingList("List_StringList.dat", strings_, StringList::kRecordSize);
    StringList::Hash(strings_);
    units_.SetNameTables(EvilLordUnitNames());
    ASSERT_TRUE(units_.Load("UnitTbl.dat"));
    stages_ = hgtest::TableRows<SATAN_MAPSETTING>(hgtools::kSampleSatanStageTable);
    ASSERT_EQ(stages_.size(), static_cast<size_t>(hgtools::kSampleSatanStageCount));
  }
  // The string list is held by a plain pointer and has to be freed by hand, unlike the members
  // that clean up after themselves.
  void TearDown() override {
    FreeSettingList(strings_);
    FreeStageCscv();
    FreeCscvDictionary();
  }

  // Tells only whether a row of that name exists; the text it holds is not looked at.
  bool HasText(const std::string& name) const { return StringList::FindText(strings_, name.c_str()) != nullptr; }
  // Call this before reading a stage's timeline, scripts or event list. It replaces the dictionary
  // of the stage before, so tables of two stages cannot be looked up at the same time.
  void UseStageDictionary(int stage) {
    StageCscv().Assign(*SampleTreeInMemory().Find(hgtools::SampleSatanDictionaryPath(stage, "eng")));
  }
  // False means either that the file is not in the tree or that its contents were refused; a
  // missing file is never handed to Read.
  static bool ReadMap(const SATAN_MAPSETTING& stage, CMapChip& map) {
    const std::vector<uint8_t>* bytes = SampleTreeInMemory().Find(hgtools::kSampleSatanMapFolder + std::string(stage.mapFile));
    return bytes != nullptr && map.Read(*bytes, "sample");
  }
  // Takes a loaded script instead of a file name, because callers go on to read the same script's
  // rows.
  static std::set<std::string> Labels(CUnrealTimeTable& script) {
    std::set<std::string> labels;
    for (int i = 0; i < script.LabelCount(); ++i) labels.insert(script.Row(script.LabelRow(i))->name);
    return labels;
  }
  // Some balance blocks name their first row and are then read by position. If "Move" is at index
  // 10, an offset of 5 gives row 15. The first match counts, and an unknown name or an offset past
  // the end gives null.
  static const SampleModeBalanceRow* Row(const std::vector<SampleModeBalanceRow>& rows, const char* name, int after = 0) {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (std::strcmp(rows[i].name, name) == 0) return i + after < rows.size() ? &rows[i + after] : nullptr;
    }
    return nullptr;
  }

  SettingList* strings_ = nullptr;
  CUnitTblReader units_;
  std::vector<SATAN_MAPSETTING> stages_;
  hgtools::LogCapture log_;
};

// Splits at any of the separators.
std::vector<std::string> Tokens(const char* text, const char* separators) {
  // Empty pieces are dropped, so leading, trailing and doubled separators do no harm. "r_1|d_2"
  // split at "|" gives "r_1" and "d_2"; split at "|_" it gives "r", "1", "d" and "2".
  std::vector<std::string> tokens;
  std::string token;
  for (const char* c = text; *c != '\0'; ++c) {
    if (std::strchr(separators, *c) != nullptr) {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token.push_back(*c);
    }
  }
  // The last piece has no separator after it and is added here.
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

// Reads the stage rows as a graph: the open lists must form one chain through all stages, and the
// neighbour links must work in both directions.
TEST_F(SampleSatanDataTest, TheStagesFormOneCampaignOnTheWorldMap) {
  const std::vector<tagCscvBGMList> music = hgtest::TableRows<tagCscvBGMList>("BGM_List.dat");
  for (int i = 0; i < hgtools::kSampleSatanStageCount; ++i) {
    SCOPED_TRACE(i);
    const SATAN_MAPSETTING& stage = stages_[static_cast<size_t>(i)];
    EXPECT_EQ(stage.stage, i) << "the naming scene starts row 0, and row i is progress entry i";
    EXPECT_EQ(stage.honourBit, i);
    // Text names use two digits, so a scenario of 1 in row 0 looks for "Scenario_01".
    EXPECT_TRUE(HasText("Scenario_" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(stage.scenario)));
    // The open list opens the next stage; the last one ends the campaign.
    const std::vector<std::string> opens = Tokens(stage.openList, "|_");
    // Exactly one token is required, which also makes opens[0] valid on the next line.
    ASSERT_EQ(opens.size(), 1u);
    // Row 0 must open stage 1, and so on up to the last row, which carries kLastStageToken in
    // place of a stage number.
    EXPECT_EQ(std::stoi(opens[0]), i + 1 < hgtools::kSampleSatanStageCount ? i + 1 : SATAN_MAPSETTING::kLastStageToken);
    // Every link has its way back, in the opposite direction.
    for (const std::string& link : Tokens(stage.neighbours, "|")) {
      // A link is a direction letter, an underscore and one digit, such as "r_1"; a stage number
      // of two digits would not fit this form.
      ASSERT_EQ(link.size(), 3u) << link;
      const int to = link[2] - '0';
      // Checked before the number is used as an index into stages_.
      ASSERT_LT(to, hgtools::kSampleSatanStageCount);
      // The two strings pair each direction with its opposite: u with d, r with l. For stage 0 the
      // link "r_1" has r at position 1, where "dlur" has l, so stage 1 must list "l_0".
      const std::string back = std::string(1, "dlur"[std::string("urdl").find(link[0])]) + "_" + std::to_string(i);
      const std::vector<std::string> theirs = Tokens(stages_[static_cast<size_t>(to)].neighbours, "|");
      EXPECT_TRUE(std::find(theirs.begin(), theirs.end(), back) != theirs.end()) << link << " has no way back " << back;
    }
    // The stage's point has to stay inside these bounds, both ends included.
    EXPECT_GE(stage.pointX, 8);
    EXPECT_LE(stage.pointX, 752);
    EXPECT_GE(stage.pointY, 8);
    EXPECT_LE(stage.pointY, 534);
    // Thresholds must rise strictly; two equal ones would leave no time between their ranks.
    for (int r = 1; r < SATAN_MAPSETTING::kRankThresholds; ++r) EXPECT_LT(stage.rankSeconds[r - 1], stage.rankSeconds[r]);
    bool known = false;
    for (const tagCscvBGMList& track : music) known = known || std::strcmp(track.name, stage.bgm) == 0;
    EXPECT_TRUE(known) << stage.bgm;
  }
  EXPECT_EQ(log_.Count(), 0u);
}

// Scripts, timelines and event lists refer to one another by label and to texts by name. Each
// reference is followed here, stage by stage, with the common script checked once at the end.
TEST_F(SampleSatanDataTest, EveryStageFindsItsTablesAndItsScriptsNameWhatExists) {
  CUnrealTimeTable common;
  // Loaded before any stage dictionary is assigned in this test, and kept for the text check after
  // the loop.
  common.Load(hgtools::kSampleSatanCommonScript);
  const std::set<std::string> commonLabels = Labels(common);
  for (const char* label : {"Clear", "LastEnemyKO", "Big4_00", "Big4_01", "Big4_02", "Big4_03"}) {
    EXPECT_TRUE(commonLabels.contains(label)) << label;
  }
  for (int i = 0; i < hgtools::kSampleSatanStageCount; ++i) {
    SCOPED_TRACE(i);
    const SATAN_MAPSETTING& stage = stages_[static_cast<size_t>(i)];
    for (const char* language : hgtools::SampleTree::kLanguages) {
      EXPECT_NE(SampleTreeInMemory().Find(hgtools::SampleSatanDictionaryPath(i, language)), nullptr) << language;
    }
    // From here on table names are resolved for stage i; the lines above only needed the tree.
    UseStageDictionary(i);
    const std::vector<tagCscvRTTLabel> timeline = hgtest::TableRows<tagCscvRTTLabel>(stage.rttFile);
    ASSERT_FALSE(timeline.empty());
    CUnrealTimeTable script;
    script.Load(stage.firstPlayUtt);
    ASSERT_GT(script.RowCount(), 0);
    std::set<std::string> labels = Labels(script);
    // An empty name means the stage has no separate script for later plays. Where there is one, it
    // needs exactly the label "Opening"; its other labels may differ from the first script's.
    if (stage.afterClearUtt[0] != '\0') {
      CUnrealTimeTable again;
      again.Load(stage.afterClearUtt);
      EXPECT_EQ(Labels(again).count("Opening"), 1u);
    }
    const std::vector<tagCscvEventList> triggers = hgtest::TableRows<tagCscvEventList>(stage.eventList);
    ASSERT_FALSE(triggers.empty());

    // The timeline falls with the countdown; the labels it starts and the texts it shows exist.
    for (size_t r = 0; r < timeline.size(); ++r) {
      const tagCscvRTTLabel& row = timeline[r];
      // Equal times are fine, but a later row may not have a larger time than the one before it.
      if (r > 0) {
        EXPECT_LE(row.time, timeline[r - 1].time);
      }
      // The label is looked for in the stage's first-play script, not in the common one.
      if (row.commandType == 13) {
        EXPECT_TRUE(labels.contains(row.text[0])) << row.text[0];
      }
      // Log lines name string-list rows; a banner shows its own text.
      if (row.commandType == 0 && row.parameter == 6) {
        // A banner uses text[1] while other rows of command 0 use text[0], so a text put in the
        // wrong field is caught by one check or the other.
        EXPECT_NE(row.text[1][0], '\0');
        EXPECT_FALSE(HasText(row.text[1])) << "a banner's text is shown as it stands: " << row.text[1];
      } else if (row.commandType == 0) {
        EXPECT_TRUE(HasText(row.text[0])) << row.text[0];
      }
    }
    // As times never rise from row to row, the first row holds the largest one, and it has to be
    // 30000.
    EXPECT_EQ(timeline.front().time, 30000) << "the countdown is shown from the start";
    // Only script rows of kind 0 have their text[0] checked as a string-list name.
    for (int r = 0; r < script.RowCount(); ++r) {
      if (script.Row(r)->kind == 0) {
        EXPECT_TRUE(HasText(script.Row(r)->text[0])) << script.Row(r)->text[0];
      }
    }
    // Reserved labels exist; spawns name units the table has.
    std::set<int32_t> types;
    // The meaning of a trigger's fields depends on its type: 16 takes a label from text1, and 10
    // takes a unit id from value[2], stored as a number that is cast.
    for (const tagCscvEventList& trigger : triggers) {
      types.insert(trigger.type);
      if (trigger.type == 16) {
        EXPECT_TRUE(labels.contains(trigger.text1)) << trigger.text1;
      }
      if (trigger.type == 10) {
        EXPECT_NE(units_.FindUnit(static_cast<int32_t>(trigger.value[2])), nullptr);
      }
    }
    // Each stage must use exactly these four types, so a type added to or dropped from a single
    // stage fails with that stage's number.
    EXPECT_EQ(types, (std::set<int32_t>{1, 2, 10, 16}));
  }
  // The common script belongs to no single stage, so its texts are checked outside the loop.
  for (int r = 0; r < common.RowCount(); ++r) {
    if (common.Row(r)->kind == 0) {
      EXPECT_TRUE(HasText(common.Row(r)->text[0])) << common.Row(r)->text[0];
    }
  }
  EXPECT_EQ(log_.Count(), 0u);
}

// Reads each stage's map tile by tile, holding trigger tiles against the stage's event list and
// placed units against the unit table.
TEST_F(SampleSatanDataTest, MapsPlaceOneCommanderMinistersAndUnitsTheTableHas) {
  for (int i = 0; i < hgtools::kSampleSatanStageCount; ++i) {
    SCOPED_TRACE(i);
    const SATAN_MAPSETTING& stage = stages_[static_cast<size_t>(i)];
    UseStageDictionary(i);
    // Collected anew for each stage, so a tile cannot pass by naming a trigger that only another
    // stage has.
    std::set<int32_t> triggerIds;
    for (const tagCscvEventList& trigger : hgtest::TableRows<tagCscvEventList>(stage.eventList)) triggerIds.insert(trigger.id);
    CMapChip map;
    ASSERT_TRUE(ReadMap(stage, map)) << stage.mapFile;
    // No sample map may be larger than 32 tiles in either direction.
    EXPECT_LE(map.Width(), 32);
    EXPECT_LE(map.Height(), 32);
    int commanders = 0;
    int ministers = 0;
    int lordX = -1;
    int lordY = -1;
    for (int y = 0; y < map.Height(); ++y) {
      for (int x = 0; x < map.Width(); ++x) {
        const int trigger = map.GetChip(x, y, kTriggerLayer);
        // Zero means no trigger on the tile; any other value must be the id of a row in the event
        // list.
        if (trigger != 0) {
          EXPECT_TRUE(triggerIds.contains(trigger)) << "tile trigger " << trigger;
        }
        const int id = map.GetChip(x, y, kUnitLayer);
        // 255 marks a tile without a unit.
        if (id == 255) continue;
        const UnitRecord* unit = units_.FindUnit(id);
        // An unknown id ends the test here, because the unit's kind is read further down.
        ASSERT_NE(unit, nullptr) << "unit " << id << " at " << x << "," << y;
        EXPECT_EQ(map.GetChip(x, y, kCollisionLayer), 0) << "unit " << id << " stands on free ground";
        // The commander is one particular unit id, while ministers are counted by kind below, so
        // different units can serve as ministers.
        if (id == hgtools::satanunit::kCommander) {
          ++commanders;
          lordX = x;
          lordY = y;
        }
        if (unit->kind == satankind::kMinister) ++ministers;
      }
    }
    EXPECT_EQ(commanders, 1);
    EXPECT_GE(ministers, 1) << "touching the ministers clears the stage";
    // Only the first stage has this layout. With the commander at 4,6 the minister must be at 6,6
    // and the tile 5,6 between them must be free.
    if (i == 0) {
      // The first minister stands a free walk right of the commander.
      EXPECT_EQ(map.GetChip(lordX + 2, lordY, kUnitLayer), hgtools::satanunit::kMinister);
      EXPECT_EQ(map.GetChip(lordX + 1, lordY, kCollisionLayer), 0);
    }
  }
}

// Starts from ids that the balance rows name and checks the units they lead to, then walks the
// whole unit table for rules that hold for each unit.
TEST_F(SampleSatanDataTest, UnitsGiveTheBattleWhatItReads) {
  EXPECT_EQ(log_.Count(), 0u) << "every kind keyword is known";
  const std::vector<SampleModeBalanceRow> balance = hgtest::TableRows<SampleModeBalanceRow>("SatanBallance.dat");
  const UnitRecord* lord = units_.FindUnit(hgtools::satanunit::kCommander);
  ASSERT_NE(lord, nullptr);
  EXPECT_EQ(lord->kind, satankind::kMao);
  // The three summon kinds, each followed in the table by stronger forms of
  // its own kind, enough for the largest stock of the level table.
  const SampleModeBalanceRow* stock = Row(balance, "Move", 5);
  ASSERT_NE(stock, nullptr);
  int largestStock = 0;
  // The stock differs by level, and the largest decides how many forms are needed: 2, 3 and 5 give
  // 5.
  for (float value : stock->value) largestStock = std::max(largestStock, static_cast<int>(value));
  const int32_t kinds[] = {satankind::kSpeed, satankind::kPower, satankind::kShot};
  for (int k = 0; k < 3; ++k) {
    // The three summon rows stand together, with only the first found by name; offsets 0, 1 and 2
    // must match the order of kinds. The first value is the id of the base unit.
    const SampleModeBalanceRow* row = Row(balance, "SummonSpeed", k);
    ASSERT_NE(row, nullptr);
    const UnitRecord* base = units_.FindUnit(static_cast<int32_t>(row->value[0]));
    ASSERT_NE(base, nullptr) << row->name;
    EXPECT_EQ(base->kind, kinds[k]) << row->name;
    // Both position and id must advance in step. For a base at index 7 with id 20, form 2 is at
    // index 9 with id 22, so inserting an unrelated unit between forms breaks the run.
    for (int s = 1; s <= largestStock; ++s) {
      const UnitRecord* form = units_.GetRecord(base->index + s);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->kind, kinds[k]);
      EXPECT_EQ(form->id, base->id + s) << "a form's place among the kind's forms is its id's distance from the base";
      // Compared with the form just before, starting from the base, so health must grow at each
      // step.
      EXPECT_GT(form->maxHp, units_.GetRecord(base->index + s - 1)->maxHp);
    }
  }
  const SampleModeBalanceRow* guardian = Row(balance, "Guardian");
  ASSERT_NE(guardian, nullptr);
  ASSERT_NE(units_.FindUnit(static_cast<int32_t>(guardian->value[0])), nullptr);
  EXPECT_EQ(units_.FindUnit(static_cast<int32_t>(guardian->value[0]))->kind, satankind::kGuardian);
  // The four attacks have consecutive ids counted from the first.
  for (int32_t id = hgtools::satanunit::kFirstBig4Attack; id < hgtools::satanunit::kFirstBig4Attack + 4; ++id) {
    EXPECT_NE(units_.FindUnit(id), nullptr) << id;
  }
  int restorePoints = 0;
  int big4Items = 0;
  for (int i = 0; i < units_.GetCount(); ++i) {
    const UnitRecord* unit = units_.GetRecord(i);
    SCOPED_TRACE(unit->name);
    EXPECT_GT(unit->maxHp, 0);
    // A successor of -1 means the unit turns into nothing; any other value must be a unit's id.
    const int32_t successor = UnitInt(*unit, evillordunit::kSuccessorUnitId);
    EXPECT_TRUE(successor == -1 || units_.FindUnit(successor) != nullptr);
    if (UnitInt(*unit, evillordunit::kAttackKind) == 1) {
      EXPECT_NE(units_.FindUnit(UnitInt(*unit, evillordunit::kChildUnitId)), nullptr) << "a shooter's shot";
    }
    // Tested as a mask, so each of the kinds it covers counts towards the total of four expected
    // below.
    if ((unit->kind & satankind::kBig4) != 0) {
      ++big4Items;
      EXPECT_GT(UnitInt(*unit, evillordunit::kWaitFrames), 0) << "the bob's period";
    }
    if (unit->category == 8) ++restorePoints;
    // What the commander must touch collides: a hit mask and a body.
    if (unit->category == 8 || (unit->kind & (satankind::kMinister | satankind::kBig4)) != 0) {
      EXPECT_NE(unit->hitMask, 0);
      EXPECT_NE(UnitInt(*unit, evillordunit::kBodyType), 0);
    }
  }
  EXPECT_EQ(big4Items, 4);
  EXPECT_EQ(restorePoints, 1);
  // The commander is neither a restore point, a minister nor one of the four, so the loop did not
  // check his body.
  EXPECT_NE(UnitInt(*lord, evillordunit::kBodyType), 0);
}

// Runs the same checks on the normal and the hard table, as either can supply the battle's
// numbers.
TEST_F(SampleSatanDataTest, BalanceRowsKeepTheBattlesNumbersSafe) {
  for (const char* file : {"SatanBallance.dat", "SatanBallanceHard.dat"}) {
    SCOPED_TRACE(file);
    const std::vector<SampleModeBalanceRow> rows = hgtest::TableRows<SampleModeBalanceRow>(file);
    for (const char* name : {"Cure_POWER", "CureVal_SPEED", "CureVal_SHOT", "DamegeResolve", "CMD_Assault", "GoddessLen"}) {
      EXPECT_NE(Row(rows, name), nullptr) << name;
    }
    ASSERT_NE(Row(rows, "ResourceMax"), nullptr);
    EXPECT_GT(Row(rows, "ResourceCharge")->value[0], 0.0f);
    EXPECT_GT(Row(rows, "LostLife")->value[1], 0.0f) << "the life-loss period";
    for (int level = 0; level < 8; ++level) {
      // Offsets from the "Move" row pick the stock, five rows on, and the range, one row on. Each
      // row has a value per level, 0 to 7, and even level 0 needs a stock of at least one.
      EXPECT_GE(Row(rows, "Move", 5)->value[level], 1.0f) << "stock at level " << level;
      EXPECT_GT(Row(rows, "Move", 1)->value[level], 0.0f) << "range at level " << level;
    }
    const SampleModeBalanceRow* next = Row(rows, "NextLevel");
    ASSERT_NE(next, nullptr);
    // The first seven values must rise strictly; the eighth is left out because it holds the end
    // mark -1.
    for (int level = 1; level < 7; ++level) EXPECT_GT(next->value[level], next->value[level - 1]);
    EXPECT_EQ(next->value[7], -1.0f) << "the top level needs nothing more";
  }
}

TEST_F(SampleSatanDataTest, TheModesTextsAndPicturesAreThere) {
  for (int n = 1; n <= 5; ++n) {
    char name[40];
    // Builds the numbers 01 to 05, reusing one buffer for both sets of names.
    std::snprintf(name, sizeof name, "SatanResultHonor%02d", n);
    EXPECT_TRUE(HasText(name)) << name;
    std::snprintf(name, sizeof name, "SatanTotalResultHonor%02d", n);
    EXPECT_TRUE(HasText(name)) << name;
  }
  // The key is spelled "SmmonType" in the string list as well, so correcting it in one place only
  // would break the lookup.
  for (int kind = 0; kind < 3; ++kind) EXPECT_TRUE(HasText("SmmonType0" + std::to_string(kind)));

  // Every texture row names a picture of the mode's pack, in both looks.
  const std::vector<TEX_LIST> rows = hgtest::TableRows<TEX_LIST>("SatanTexList.dat");
  std::set<int> slots;
  for (const hgtools::SampleLook& look : hgtools::kSampleLooks) {
    const std::vector<uint8_t>* bytes = SampleTreeInMemory().Find(std::string("res/") + look.folder + "/maouTex/maouTex.bin");
    ASSERT_NE(bytes, nullptr) << look.folder;
    BlobList pack;
    BlobList::ParsePack(bytes->size(), bytes->data(), pack);
    std::set<std::string> entries;
    for (const BlobEntry& entry : pack.Entries()) entries.insert(std::string(entry.name) + "." + std::string(entry.TypeText()));
    for (const TEX_LIST& row : rows) {
      if ((row.slotAndFlags & TEX_LIST::kPackedBit) != 0) continue;
      // The slot is taken before the folder is tested, so slots filled from other folders count as
      // well, though only files of the maouTex folder are looked for in the pack.
      slots.insert(row.slotAndFlags & 0xFFFF);
      if (std::string(row.folder).find("maouTex") == std::string::npos) continue;
      EXPECT_TRUE(entries.contains(row.file)) << look.folder << " " << row.file;
    }
    for (const char* language : hgtools::SampleTree::kLanguages) {
      EXPECT_NE(SampleTreeInMemory().Find(std::string("res/") + look.folder + "/maouTex/maou_" + language + ".bin"), nullptr);
    }
  }
  for (int slot : {16, 17, 22, 23, 65}) EXPECT_TRUE(slots.contains(slot)) << slot;
  // This asks only that the played save is in the tree; its contents are not read here.
  EXPECT_NE(SampleTreeInMemory().Find(std::string(hgtools::kSampleSaveFolder) + "/" + hgtools::kSampleSatanPlayedSave),
            nullptr);
}

}  // namespace
