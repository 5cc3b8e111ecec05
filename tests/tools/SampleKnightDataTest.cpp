// The knight sample mode holds together: every stage row finds its map, dictionary and scripts, the map places what the unit table has, the unit ids the rules name exist with their kinds, the tools, balance rows and animations give the knight and the sage what they read, and the packs hold every picture the texture list names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "modes/knight/root/KnightRecords.h"
#include "platform/file/BlobList.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/events/CRealTimeTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/save/SaveData.h"
#include "runtime/sound/SoundRows.h"
#include "runtime/tables/TableRecords.h"
#include "tests/support/SampleData.h"
#include "tests/support/TableRows.h"
#include "tools/sample/SampleBalanceRow.h"
#include "tools/sample/SampleKnight.h"
#include "tools/sample/SampleLooks.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/LogCapture.h"
#include "world/map/CMapChip.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitFields.h"
#include "world/unit/UnitNameTables.h"

namespace {

using hgtest::SampleTreeInMemory;
namespace kdk = knightkind;
namespace kdu = knightunitid;

// These layer numbers are the third argument of CMapChip::GetChip, so one tile is read once per
// layer.
constexpr int kKnightAreaLayer = 0;
constexpr int kKnightChantLayer = 1;
constexpr int kKnightCollisionLayer = 2;
constexpr int kKnightUnitLayer = 3;
// A unit-layer tile holding 255 is empty, so a unit whose id is 255 could not be placed on the
// map.
constexpr int kKnightNoUnit = 255;

// Every test gets its own reader, stage rows and log, while the dictionaries behind GlobalCscv()
// and StageCscv() are shared by the whole process. SetUp fills the global one; a test that reads a
// stage's own tables must assign the stage one itself.
class SampleKnightDataTest : public ::testing::Test {
 protected:
  // The order matters: the global dictionary goes in before the unit and stage tables are asked
  // for by name, and the name tables go in before Load. A failed ASSERT here keeps the test body
  // from running, though TearDown still runs.
  void SetUp() override {
    GlobalCscv().Assign(*SampleTreeInMemory().Find("res/cscv/cscv_eng.dct"));
    units_.SetNameTables(KnightUnitNames());
    ASSERT_TRUE(units_.Load("KnightUnitTbl.dat"));
    stages_ = hgtest::TableRows<KNIGHT_MAPSETTING>(hgtools::kSampleKnightStageTable);
    ASSERT_EQ(stages_.size(), static_cast<size_t>(hgtools::kSampleKnightStageCount));
  }
  // Both shared dictionaries are released after each test, also when the test never assigned a
  // stage one, so nothing carries over into the next.
  void TearDown() override {
    FreeStageCscv();
    FreeCscvDictionary();
  }

  const UnitRecord* Unit(int32_t id) const { return units_.FindUnit(id); }
  // LabelRow turns a label's number into its row, whose name is copied before the local script
  // goes away. Because the result is a set, comparing two scripts ignores the order of labels and
  // any repeats.
  static std::set<std::string> Labels(const char* file) {
    CUnrealTimeTable script;
    script.Load(file);
    std::set<std::string> labels;
    for (int i = 0; i < script.LabelCount(); ++i) labels.insert(script.Row(script.LabelRow(i))->name);
    return labels;
  }
  // The rows are read once, on the first call, and kept for the life of the process, so returned
  // pointers outlast the test. That first call needs the global dictionary in place. The first row
  // with the name wins, and an unknown name gives null.
  static const hgtools::SampleModeBalanceRow* Balance(const char* name) {
    static const std::vector<hgtools::SampleModeBalanceRow> rows =
        hgtest::TableRows<hgtools::SampleModeBalanceRow>("KnightBallance.dat");
    for (const auto& row : rows) {
      if (std::strcmp(row.name, name) == 0) return &row;
    }
    return nullptr;
  }

  CUnitTblReader units_;
  std::vector<KNIGHT_MAPSETTING> stages_;
  // As a member it is built before SetUp runs, so its count also covers what loading the tables
  // logs.
  hgtools::LogCapture log_;
};

// Each turn checks the files first, then makes that stage's dictionary current and follows its
// timeline into its scripts.
TEST_F(SampleKnightDataTest, EveryStageRowFindsItsMapDictionaryAndScripts) {
  for (int i = 0; i < hgtools::kSampleKnightStageCount; ++i) {
    SCOPED_TRACE(i);
    const KNIGHT_MAPSETTING& stage = stages_[static_cast<size_t>(i)];
    // The dictionary path below is built from stage.stage, so a row out of place would be checked
    // against another stage's tables.
    EXPECT_EQ(stage.stage, i) << "row i is stage record i";
    EXPECT_NE(SampleTreeInMemory().Find(hgtools::kSampleKnightMapFolder + std::string(stage.mapFile)), nullptr);
    for (const char* language : hgtools::SampleTree::kLanguages) {
      EXPECT_NE(SampleTreeInMemory().Find(hgtools::SampleKnightDictionaryPath(stage.stage, language)), nullptr)
          << language;
    }
    // The rank times are stored as text and compared as numbers, since as text "90" would sort
    // after "120". Equal neighbours fail too.
    for (int rank = 1; rank < KNIGHT_MAPSETTING::kRankTimes; ++rank) {
      EXPECT_LT(std::stoi(stage.rankTimes[rank - 1]), std::stoi(stage.rankTimes[rank]));
    }
    // This must come before the timeline and the scripts are read, because they are looked up by
    // name for the current stage. The English dictionary stands for the contents; the other
    // languages are only checked for presence.
    StageCscv().Assign(*SampleTreeInMemory().Find(hgtools::SampleKnightDictionaryPath(stage.stage, "eng")));
    const std::vector<tagCscvRTTLabel> timeline = hgtest::TableRows<tagCscvRTTLabel>(stage.rttFile);
    ASSERT_FALSE(timeline.empty());
    const std::set<std::string> labels = Labels(stage.firstUtt);
    EXPECT_EQ(Labels(stage.clearedUtt), labels) << "a cleared stage runs the same labels";
    bool banner = false;
    bool spell = false;
    for (size_t r = 0; r < timeline.size(); ++r) {
      const tagCscvRTTLabel& row = timeline[r];
      // Times count down, so a row may share its predecessor's time or have a smaller one: 30000,
      // 30000, 0 passes and 0, 30000 fails.
      if (r > 0) {
        EXPECT_LE(row.time, timeline[r - 1].time) << "rows in the order they fall due";
      }
      // Command 13 starts the script label named in text[0], so a misspelt name would have nothing
      // to start.
      if (row.commandType == 13) {
        EXPECT_TRUE(labels.contains(row.text[0])) << row.text[0];
      }
      // A single row has to meet all the conditions at once; a banner at another time, or one with
      // an empty second text, does not count.
      banner |= row.commandType == 0 && row.parameter == 6 && row.time == 30000 && row.text[1][0] != '\0';
      spell |= row.commandType == 22 && row.parameter == 1 && row.time == 0;
    }
    EXPECT_TRUE(banner) << "a banner as the chant starts";
    EXPECT_TRUE(spell) << "the spell when the chant is complete";
    // Checked on its own, because the loop above only covers labels that the timeline itself
    // starts.
    EXPECT_TRUE(labels.contains(hgtools::kSampleKnightAreaLabel));
  }
  // Checked last, so a message logged by any stage's tables or scripts fails the test.
  EXPECT_EQ(log_.Count(), 0u);
}

// One pass over the first stage's map gathers placed units, area ids and chant tiles; the event
// table is then held against what was found.
TEST_F(SampleKnightDataTest, TheMapPlacesTheHeroesOnceAndOnlyUnitsTheTableHas) {
  const std::vector<uint8_t>* bytes =
      SampleTreeInMemory().Find(hgtools::kSampleKnightMapFolder + std::string(stages_[0].mapFile));
  ASSERT_NE(bytes, nullptr);
  CMapChip map;
  ASSERT_TRUE(map.Read(*bytes, "sample"));
  const std::vector<KNIGHT_EVENTLIST> events = hgtest::TableRows<KNIGHT_EVENTLIST>(hgtools::kSampleKnightEventTable);
  // Counts per unit id. Reading an id that was never placed yields 0, so a missing hero fails the
  // check for 1 just as a doubled one does.
  std::map<int, int> placed;
  std::set<int> areas;
  int chantTiles = 0;
  for (int x = 0; x < map.Width(); ++x) {
    for (int y = 0; y < map.Height(); ++y) {
      // On a map 20 wide and 15 high this is true for x 0 and 19 and for y 0 and 14, the ring that
      // has to be wall all the way round.
      const bool edge = x == 0 || y == 0 || x == map.Width() - 1 || y == map.Height() - 1;
      if (edge) {
        EXPECT_EQ(map.GetChip(x, y, kKnightCollisionLayer), hgtools::kSampleKnightWallTerrain) << x << "," << y;
      }
      const int unit = map.GetChip(x, y, kKnightUnitLayer);
      if (unit != kKnightNoUnit) {
        ++placed[unit];
        EXPECT_NE(Unit(unit), nullptr) << "unit " << unit << " at " << x << "," << y;
        EXPECT_EQ(map.GetChip(x, y, kKnightCollisionLayer), 0) << "placed on open ground: " << x << "," << y;
      }
      // Zero means the tile belongs to no area. An area usually spans many tiles, and the set
      // keeps its id once.
      if (const int area = map.GetChip(x, y, kKnightAreaLayer); area != 0) areas.insert(area);
      // The comparison adds 1 for a chant tile and 0 for any other.
      chantTiles += map.GetChip(x, y, kKnightChantLayer) == hgtools::kSampleKnightChantTile;
    }
  }
  EXPECT_EQ(placed[kdu::kKnight], 1);
  EXPECT_EQ(placed[kdu::kSage], 1);
  EXPECT_GT(chantTiles, 0);
  // Every area starts a label: a reservation row of its id, and the reserver keeps ids up to 31.
  ASSERT_FALSE(areas.empty());
  for (int area : areas) {
    EXPECT_LE(area, 31);
    // Id and type must match in the same row: a spawn row that shares the area's id does not
    // reserve anything.
    bool reserved = false;
    for (const KNIGHT_EVENTLIST& row : events) reserved |= row.id == area && row.type == KNIGHT_EVENTLIST::kReserve;
    EXPECT_TRUE(reserved) << "area " << area;
  }
  std::set<int32_t> types;
  for (const KNIGHT_EVENTLIST& row : events) {
    types.insert(row.type);
    // A spawn row carries its unit id in value[2], which is cast to an integer before the lookup.
    if (row.type == KNIGHT_EVENTLIST::kSpawn) {
      EXPECT_NE(Unit(static_cast<int32_t>(row.value[2])), nullptr) << "trigger " << row.id;
    }
  }
  // The sets must be equal, so a type that disappears fails and so does a new one; extend this
  // list when the event table gains a type.
  EXPECT_EQ(types, (std::set<int32_t>{1, 2, 10, 16}));
}

// The first part checks fixed ids against their expected kinds; the second walks the whole table
// and follows the ids that units hold to other units.
TEST_F(SampleKnightDataTest, TheUnitsTheRulesNameExistWithTheirKinds) {
  struct Case {
    int32_t id;
    int32_t kind;
    int32_t category;
  } cases[] = {
      {kdu::kKnight, kdk::kKnight, 0},
      {kdu::kSage, kdk::kPriest, 0},
      {kdu::kBellNoise, kdk::kNoise, 0},
      {hgtools::knightsample::kBell, kdk::kBell, knightcategory::kBell},
      {kdu::kSlashLight, kdk::kSlash, 0},
      {kdu::kSlashHeavy, kdk::kSlash, 0},
      {kdu::kSlashLethalFirst, kdk::kSlash, 0},
      {kdu::kSlashLethalLast, kdk::kSlash, 0},
      {kdu::kLethalEffect, kdk::kEffect, 0},
      {kdu::kBullwoodTrail, kdk::kEffect, 0},
      {kdu::kHardHit, kdk::kEffect, 0},
      {kdu::kDizzyLanding, kdk::kEffect, 0},
      {kdu::kImpact, kdk::kEffect, 0},
      {kdu::kScarecrow, kdk::kScarecrow, 0},
      {kdu::kFence, kdk::kBuild, 0},
      {kdu::kMeat, kdk::kMeat, 0},
      {kdu::kTack, kdk::kTrap, 0},
      {hgtools::knightsample::kBomb, kdk::kBomb, 0},
      {hgtools::knightsample::kDizzyBody, kdk::kPiyo2, knightcategory::kDizzyBody},
      {hgtools::knightsample::kNest, kdk::kNest, 0},
      {hgtools::knightsample::kToolGround, kdk::kTool, 0},
  };
  // A missing unit ends the test, since its fields are read next, while a wrong kind or category
  // is reported and the remaining cases still run.
  for (const Case& c : cases) {
    const UnitRecord* unit = Unit(c.id);
    ASSERT_NE(unit, nullptr) << c.id;
    EXPECT_EQ(unit->kind, c.kind) << c.id;
    EXPECT_EQ(unit->category, c.category) << c.id;
  }
  // A bomb's blast grows with its level: successor + level - 1 for levels 1 to 3.
  const int32_t firstBlast = UnitInt(*Unit(hgtools::knightsample::kBomb), knightunit::kSuccessorUnitId);
  // With a successor id of 50, levels 1, 2 and 3 need units 50, 51 and 52, so the three blasts
  // must have consecutive ids.
  for (int level = 1; level <= 3; ++level) EXPECT_NE(Unit(firstBlast + level - 1), nullptr) << level;
  // Shooters and nests send out units the table has; a beaten beast leaves a dizzy body.
  std::set<int32_t> modes;
  // This goes by table position rather than by id, so gaps between ids do not matter and no record
  // is left out.
  for (int i = 0; i < units_.GetCount(); ++i) {
    const UnitRecord* unit = units_.GetRecord(i);
    SCOPED_TRACE(unit->id);
    EXPECT_GT(unit->box.right - unit->box.left, 0.0f) << "every unit has a box";
    EXPECT_GT(UnitInt(*unit, knightunit::kCellSize), 0);
    // Attack kind 1 marks a shooter. A nest is recognised by its kind instead, whatever its attack
    // kind, and both name what they send out in the same field.
    if (UnitInt(*unit, knightunit::kAttackKind) == 1 || unit->kind == kdk::kNest) {
      EXPECT_NE(Unit(UnitInt(*unit, knightunit::kChildUnitId)), nullptr);
    }
    // The successor field that gave the bomb its first blast gives a beast the body it leaves, so
    // its meaning depends on the unit's kind.
    if (unit->kind == kdk::kBeast) {
      const UnitRecord* body = Unit(UnitInt(*unit, knightunit::kSuccessorUnitId));
      ASSERT_NE(body, nullptr);
      EXPECT_EQ(body->kind, kdk::kPiyo2);
    }
    // kWalkers is a mask over several kinds, hence the bit test in place of the equality used
    // above.
    if ((unit->kind & kdk::kWalkers) != 0) modes.insert(UnitInt(*unit, knightunit::kWanderHigh));
  }
  // Each mode from 0 to kWanderModes - 1 needs at least one walker using it, so removing the last
  // unit with a mode fails here.
  for (int32_t mode = 0; mode < hgtools::knightsample::kWanderModes; ++mode) EXPECT_TRUE(modes.contains(mode)) << mode;
}

// Follows ids and names across three tables: a balance row gives a tool id, the tool row gives a
// name or unit id, and the unit table has to know it.
TEST_F(SampleKnightDataTest, TheToolsAndBalanceRowsGiveTheKnightWhatHeReads) {
  const std::vector<tagKnightToolBox> tools = hgtest::TableRows<tagKnightToolBox>(hgtools::kSampleKnightToolTable);
  // The result points into tools, which stays unchanged for the whole test. An unknown id gives
  // null.
  auto tool = [&](int32_t id) -> const tagKnightToolBox* {
    for (const tagKnightToolBox& row : tools) {
      if (row.id == id) return &row;
    }
    return nullptr;
  };
  // The five makable tools each resolve to a unit.
  for (int n = 0; n < 5; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "MAKABLE_TOOL_%02d", n);
    const hgtools::SampleModeBalanceRow* row = Balance(name);
    ASSERT_NE(row, nullptr) << name;
    const tagKnightToolBox* made = tool(static_cast<int32_t>(row->value[0]));
    ASSERT_NE(made, nullptr) << name;
    EXPECT_NE(units_.FindUnitByName(made->name), nullptr) << made->name;
  }
  // Led and carried, the sage is a tool row of her own, and both rows must bear exactly the name
  // of her unit.
  for (int32_t sage : {tagKnightToolBox::kSageLed, tagKnightToolBox::kSageCarried}) {
    ASSERT_NE(tool(sage), nullptr);
    EXPECT_EQ(tool(sage)->carriedKind, 1);
    EXPECT_STREQ(tool(sage)->name, Unit(kdu::kSage)->name);
  }
  std::set<int32_t> uses;
  for (const tagKnightToolBox& row : tools) {
    uses.insert(row.useKind);
    // For these three use kinds unitId has to name a unit; rows of other kinds are not held to
    // that.
    if (row.useKind == tagKnightToolBox::kSet || row.useKind == tagKnightToolBox::kThrowOne ||
        row.useKind == tagKnightToolBox::kDropUnit) {
      EXPECT_NE(Unit(row.unitId), nullptr) << row.name;
    }
    // The range 0 to 2 applies to every row, including tools that are used in some other way.
    EXPECT_GE(row.slashIndex, 0);
    EXPECT_LE(row.slashIndex, 2);
  }
  // Use kinds 2 and 6 do not occur in the sample, so a tool given one of them fails here until the
  // set is widened.
  EXPECT_EQ(uses, (std::set<int32_t>{0, 1, 3, 4, 5, 7, 8, 9}));
  for (const char* name : {"Move", "Vitality", "Stamina", "LIFTABLE_WGT", "ROLLING_BORDER", "PRIEST_LIFE",
                           "KNIGHT_TIME", "LV_BALANCE", "TECH_BALANCE", "GUTS_BALANCE"}) {
    ASSERT_NE(Balance(name), nullptr) << name;
    EXPECT_GT(Balance(name)->value[0], 0.0f) << name;
  }
  // Balance() serves the normal table, so the hard one is read here. The row counts must agree;
  // the values are free to differ.
  const std::vector<hgtools::SampleModeBalanceRow> hard =
      hgtest::TableRows<hgtools::SampleModeBalanceRow>("KnightBallanceHard.dat");
  EXPECT_EQ(hard.size(), hgtest::TableRows<hgtools::SampleModeBalanceRow>("KnightBallance.dat").size());
}

// Turns each table into a lookup from motion name to its first row, then checks names made of
// motion and facing, and the events raised along some of the runs.
TEST_F(SampleKnightDataTest, TheAnimationTablesHoldEveryMotionInEveryFacing) {
  // The lookup holds pointers into rows, so the rows are kept in a static map that outlives the
  // call. Adding another table leaves earlier pointers valid, but asking for the same table again
  // replaces its rows and ends the use of pointers from before.
  auto names = [](const char* table) {
    std::map<std::string, const tagAnimationTable*> found;
    static std::map<std::string, std::vector<tagAnimationTable>> kept;
    kept[table] = hgtest::TableRows<tagAnimationTable>(table);
    const std::vector<tagAnimationTable>& rows = kept[table];
    for (size_t i = 0; i < rows.size(); ++i) {
      // A name marks the first row of a motion, and unnamed rows continue it. If a name occurs
      // twice, the later row is found.
      if (rows[i].name[0] != '\0') found[rows[i].name] = &rows[i];
    }
    return found;
  };
  // The event a motion raises somewhere in its run.
  auto raises = [](const tagAnimationTable* first, int32_t event) {
    // The event is tested before the end of the run, so one on the closing row counts. The walk
    // relies on each run ending in a row whose type lies between kStop and kLoop.
    for (const tagAnimationTable* row = first;; ++row) {
      if (row->event == event) return true;
      if (row->type >= tagAnimationTable::kStop && row->type <= tagAnimationTable::kLoop) return false;
    }
  };
  const auto knight = names("knightAnimTbl.dat");
  // The 22 motions in four facings make 88 names, such as "carrywalk_u".
  for (const char* motion : {"idle",      "idle_tired",      "walk",        "dash",        "tsure_walk",
                             "carryidle", "carryidle_tired", "carrywalk",   "carrydash",   "carrytsure_walk",
                             "setting",   "throw_uni",       "swing_light", "swing_heavy", "thrust",
                             "throw_duo", "tackle",          "roll",        "fall",        "rise",
                             "dead",      "damage"}) {
    for (const char* facing : {"_u", "_r", "_d", "_l"}) {
      EXPECT_TRUE(knight.contains(std::string(motion) + facing)) << motion << facing;
    }
  }
  // at() throws if the motion is missing, which fails the test. One facing stands for the others
  // in these event checks.
  EXPECT_TRUE(raises(knight.at("dead_d"), 4)) << "the knock-out goes on at event 4";
  EXPECT_TRUE(raises(knight.at("setting_r"), 3));
  EXPECT_TRUE(raises(knight.at("swing_light_l"), 1));
  const auto sage = names("priestAnimTbl.dat");
  for (const char* motion : {"chant", "walk", "walkwithkisi", "lmu", "raise", "dead", "damage", "swing"}) {
    for (const char* facing : {"_u", "_r", "_d", "_l"}) {
      EXPECT_TRUE(sage.contains(std::string(motion) + facing)) << motion << facing;
    }
  }
  EXPECT_TRUE(raises(sage.at("swing_u"), 1));
  // The foes are only asked for one motion, idle facing down.
  for (const char* foe : {"greardAnimTbl.dat", "bullwoodAnimTbl.dat", "roseaAnimTbl.dat"}) {
    EXPECT_TRUE(names(foe).contains("idle_d")) << foe;
  }
}

// The same list is checked against the pack of each look, so a picture drawn for one look but left
// out of another is reported with the folder it is missing from.
TEST_F(SampleKnightDataTest, ThePacksHoldEveryPictureTheTextureListNames) {
  const std::vector<TEX_LIST> rows = hgtest::TableRows<TEX_LIST>("KnightTexList.dat");
  std::set<int> slots;
  for (const hgtools::SampleLook& look : hgtools::kSampleLooks) {
    const std::string folder = std::string("res/") + look.folder + "/kishiTex/";
    const std::vector<uint8_t>* bytes = SampleTreeInMemory().Find(folder + "kishiTex.bin");
    ASSERT_NE(bytes, nullptr) << look.folder;
    BlobList pack;
    BlobList::ParsePack(bytes->size(), bytes->data(), pack);
    std::set<std::string> entries;
    // The list names files with their extension while a pack entry keeps name and type apart;
    // "hud" and "png" are joined to "hud.png" for the comparison.
    for (const BlobEntry& entry : pack.Entries())
      entries.insert(std::string(entry.name) + "." + std::string(entry.TypeText()));
    for (const TEX_LIST& row : rows) {
      // Rows with the packed bit and rows from other folders are skipped, so neither their files
      // nor their slots count below.
      if ((row.slotAndFlags & TEX_LIST::kPackedBit) != 0 ||
          std::string(row.folder).find("kishiTex") == std::string::npos) {
        continue;
      }
      // The low 16 bits are the slot: 0x10010 gives 0x10, which is 16.
      slots.insert(row.slotAndFlags & 0xFFFF);
      EXPECT_TRUE(entries.contains(row.file)) << look.folder << " " << row.file;
    }
    for (const char* language : hgtools::SampleTree::kLanguages) {
      EXPECT_NE(SampleTreeInMemory().Find(folder + "kishi_" + language + ".bin"), nullptr) << language;
    }
  }
  // The HUD, the figures, the dizzy stars, the gauges, the map chips and the small system sheet.
  for (int slot : {16, 17, 18, 20, 21, 23, 24, 26, 64}) EXPECT_TRUE(slots.contains(slot)) << slot;
  // A unit's texture field is a slot number, so each unit must draw from a slot that one of the
  // rows kept above fills.
  for (int i = 0; i < units_.GetCount(); ++i) {
    EXPECT_TRUE(slots.contains(units_.GetRecord(i)->texture)) << units_.GetRecord(i)->id;
  }
}

// Track names are compared exactly, including case, and a track may stand anywhere in the list.
TEST_F(SampleKnightDataTest, TheModesMusicIsListed) {
  const std::vector<tagCscvBGMList> music = hgtest::TableRows<tagCscvBGMList>("BGM_List.dat");
  for (const char* track : {"KISI_BATTLE_SP", "KISI_RESULT", "KISI_GAMEOVER", "KISI_MAIN_THEME", "KISI_YONABE"}) {
    bool listed = false;
    for (const tagCscvBGMList& row : music) listed |= std::strcmp(row.name, track) == 0;
    EXPECT_TRUE(listed) << track;
  }
}

// A plain TEST without the fixture, as reading a save needs neither dictionaries nor tables.
TEST(SampleKnightSaveTest, ThePlayedSaveOpensTheModeAndStartsTheBattle) {
  const std::vector<uint8_t> bytes = hgtest::SampleSave(hgtest::SampleSaveKind::KnightPlayed);
  // The size has to be exact before the bytes are copied over the whole save, or the copy would
  // run past the end of the shorter buffer.
  ASSERT_EQ(bytes.size(), SaveData::kSize);
  SaveData save;
  std::memcpy(save.Bytes(), bytes.data(), SaveData::kSize);
  EXPECT_EQ(save.knightPlayed, 1);
  EXPECT_NE(save.doriClearCnt, 0);
  EXPECT_NE(save.satanClearCnt, 0);
  EXPECT_NE(save.princessClearCnt, 0);
  // The first stage entry is still kLocked although knightPlayed is 1, so the two are set
  // independently in this save.
  EXPECT_EQ(save.knight.stages[0].state, KnightStageEntry::kLocked);
}

}  // namespace
