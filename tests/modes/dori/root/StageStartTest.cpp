// Tests of a stage's start and the quest's restarts: the start text, the flags a stage begins with, equipment roll-back, the special stages' heroes, the resets and the way back to the map, on small tables and on the sample data.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "compat/win32/Random.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/services/QuestServices.h"
#include "runtime/services/RichPresence.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/util/cMovableNode.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/modes/dori/root/QuestStatsFake.h"
#include "tests/support/HeadlessGame.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/LogCapture.h"
#include "tools/writers/MapSettingWriter.h"
#include "world/chars/CCharDori.h"

namespace {

using doritest::Item;

// Item ids of the small table: the default parts, two caps, a cure item.
constexpr int32_t kCap = 10;
constexpr int32_t kHelm = 11;
constexpr int32_t kCure = 20;
constexpr int32_t kItemRows = 256;
// The stage script's file and the labels both scripts know.
constexpr const char* kStageScript = "s_urtt";
const std::vector<std::string> kLabels = {"Gold100", "Gold200", "Gold300", "EQP_ROLLBACK"};

std::vector<uint8_t> ItemTable() {
  hgtools::TableWriter writer(sizeof(DoriItemRow));
  for (int32_t id = 0; id < kItemRows; ++id) {
    int32_t kind = 0;
    if (id == CCharDori::kDefaultItems[0] || id == kCap || id == kHelm) kind = 2;
    if (id == CCharDori::kDefaultItems[1]) kind = 3;
    if (id == CCharDori::kDefaultItems[2]) kind = 4;
    if (id == CCharDori::kDefaultItems[3]) kind = 5;
    if (id == CCharDori::kDefaultItems[4]) kind = 6;
    if (id == kCure) kind = 1;
    DoriItemRow row = Item(id, kind, 10);
    if (id == kCap) std::snprintf(row.name, sizeof row.name, "Cap");
    writer.AddRecord(row);
  }
  return writer.Bytes();
}

std::vector<uint8_t> BalanceTable() {
  hgtools::TableWriter writer(sizeof(tagCscvBallance));
  for (int i = 0; i < 36; ++i) {
    tagCscvBallance row{};
    std::snprintf(row.name, sizeof row.name, "Row%02d", i);
    writer.AddRecord(row);
  }
  std::vector<uint8_t> bytes = writer.Bytes();
  auto* rows = reinterpret_cast<tagCscvBallance*>(bytes.data() + bytes.size() - 36 * sizeof(tagCscvBallance));
  rows[0].value[0] = 3;                            // encounter interval
  rows[2].value[0] = 100, rows[2].value[1] = 50;   // goddess price and step
  rows[5].value[0] = 100;                          // base HP
  rows[13].value[0] = 0;                           // start gold
  rows[20].value[0] = 10, rows[20].value[1] = 5;   // EXP curve
  rows[21].value[0] = 10;                          // HP growth
  return bytes;
}

std::vector<uint8_t> Labels() {
  hgtools::UnrealTimeTableWriter writer;
  for (const std::string& label : kLabels) writer.Label(label);
  return writer.Bytes();
}

// The root on layer 1 over the small tables; the stages are written by each test.
class StageStartTest : public doritest::DoriFixture {
 protected:
  StageStartTest() { AddLayers(); }
  ~StageStartTest() override {
    SetQuestServiceHooks({});
    UnregisterSceneClass(CDoriZemra::kWorldMapSceneId);
    UnregisterSceneClass(kDoriFieldSceneId);
    FreeCscvDictionary();
  }

  // Writes the dictionary with the stage list and makes the root; stage 0 and 1 unless given.
  CDoriZemra* MakeRoot(hgtools::MapSettingWriter stages = {}) {
    if (stages.Count() == 0) {
      stages.Add(0, "first", 0).nextStageA = 1;
      stages.Add(1, "second", 1);
    }
    hgtools::ContainerWriter dictionary;
    dictionary.Add("Item", "", ItemTable());
    dictionary.Add("mapsetting", "", stages.Bytes());
    dictionary.Add("doriBallance", "", BalanceTable());
    dictionary.Add("Common_Dori_urtt", "", Labels());
    dictionary.Add(kStageScript, "", Labels());
    GlobalCscv().Assign(dictionary.Bytes());
    if (global_->doriBalance == nullptr) global_->doriBalance = new CCscvTable();
    global_->doriBalance->LoadChecked("doriBallance.dat", sizeof(tagCscvBallance), "tagCscvBallance");
    root_ = new CDoriZemra();
    CSeqManager& layer = global_->seqManager->Layer(1);
    layer.scene = root_;  // the layers delete it with the game state
    layer.currentSceneId = kDoriRootSceneId;
    return root_;
  }
  // A stage record with the stage script and a start text.
  static tagCscvMapSetting& AddStage(hgtools::MapSettingWriter& stages, int32_t id, int32_t number,
                                     std::initializer_list<std::string_view> lines) {
    tagCscvMapSetting& record = stages.Add(id, "stage", number);
    std::snprintf(record.eventScript, sizeof record.eventScript, "%s", kStageScript);
    hgtools::MapSettingWriter::SetStartText(record, lines);
    return record;
  }

  CCharDori* Hero() { return root_->State().ownHero; }
  FlagSet& Flags() { return *global_->eventFlags; }
  SaveData& Save() { return global_->Progress(); }
  // The labels a script has started, in the order started.
  static std::vector<std::string> Started(const CUnrealTimeTable& script) {
    std::vector<std::string> names;
    for (int i = 0; i < script.LabelCount(); ++i) {
      const CUnrealTimeTable::RunSlot* slot = script.Slot(i);
      if (slot != nullptr && slot->active) names.emplace_back(slot->labelName);
    }
    return names;
  }
  void ExpectFreshHero() {
    ASSERT_NE(Hero(), nullptr);
    EXPECT_EQ(Hero()->level, 1);
    EXPECT_EQ(Hero()->exp, 0);
    EXPECT_EQ(Hero()->GetGold(), 100);
    EXPECT_EQ(*Hero()->GetHpPtr(), Hero()->GetMaxHp());
    EXPECT_GT(Hero()->GetMaxHp(), 0);
  }

  CDoriZemra* root_ = nullptr;
  hgtools::LogCapture log_;
};

TEST_F(StageStartTest, TheStartTextPlacesTheHeroAndSetsTheTimeButAlwaysLeavesALevelOneHero) {
  struct Case {
    std::vector<std::string_view> lines;
    int continuation;
    float x, y;
    int32_t limit;
    std::vector<std::string> labels;
    int32_t head;  // the item worn on the head afterwards
  };
  const int32_t plain = CCharDori::kDefaultItems[0];
  const Case cases[] = {
      {{"posX=3", "posY=4", "time=20"}, 0, 192.0f, 256.0f, 20000, {}, plain},
      // From 0 gold, 250 crosses 100 and 200: the higher label first.
      {{"gold=250"}, 0, 0.0f, 0.0f, 30000, {"Gold200", "Gold100"}, plain},
      {{"exp=70", "head=Cap", "posY=1"}, 0, 0.0f, 64.0f, 30000, {}, kCap},
      // Carried on from the last stage: the hero's lines are skipped offline.
      {{"head=Cap", "exp=70", "gold=250", "posX=2"}, 1, 128.0f, 0.0f, 30000, {}, plain},
      // Lines without a key, or with a key and no value, change nothing.
      {{"bogus=4", "posX=", "time", "head=NoSuchItem"}, 0, 0.0f, 0.0f, 30000, {}, plain},
      // A number past 32 bits is held at the end of the range, as the
      // per-player start tiles read it, never wrapped round.
      {{"posX=4294967299", "posY=-4294967299"}, 0, 2147483647.0f * 64.0f, -2147483648.0f * 64.0f, 30000, {}, plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines.front() << " continuation " << c.continuation);
    hgtools::MapSettingWriter stages;
    AddStage(stages, 0, 0, {});
    tagCscvMapSetting& record = stages.Add(5, "text", 5);
    std::snprintf(record.eventScript, sizeof record.eventScript, "%s", kStageScript);
    std::string text;
    for (std::string_view line : c.lines) text.append(line).append("\n");
    std::snprintf(record.startText, sizeof record.startText, "%s", text.c_str());
    global_->seqManager->Layer(1).scene = nullptr;
    delete root_;
    MakeRoot(stages);
    Hero()->SetGold(0);
    Hero()->SetEquip(0, CCharDori::kDefaultItems[0]);

    root_->StartStageById(5, c.continuation, 0);
    EXPECT_EQ(root_->startPos[0], c.x);
    EXPECT_EQ(root_->startPos[1], c.y);
    EXPECT_EQ(root_->State().fieldX, c.x);
    EXPECT_EQ(root_->savedFieldDir, 2);
    EXPECT_EQ(root_->QuestTimer().limit, c.limit);
    EXPECT_EQ(root_->QuestTimer().GetRemain(), c.limit);
    EXPECT_EQ(Started(root_->commonScript), c.labels);
    EXPECT_EQ(Started(root_->stageScript), c.labels);
    EXPECT_EQ(Hero()->GetEquipRecord(0)->item, c.head);
    ExpectFreshHero();
  }
}

TEST_F(StageStartTest, AStartTextItemIsMarkedFoundInTheWorkingSavedAndStageFlags) {
  hgtools::MapSettingWriter stages;
  AddStage(stages, 3, 3, {"head=Cap"});
  AddStage(stages, 100, 61, {"head=Cap"});
  MakeRoot(std::move(stages));
  root_->StartStageById(3, 0, 0);
  const int flag = 200 + kCap;
  EXPECT_TRUE(Flags().Test(flag));
  EXPECT_TRUE(Save().saveFlags.Test(flag));
  EXPECT_TRUE(Save().stages[3].eventFlags.Test(flag));
  EXPECT_EQ(root_->StageSave(), &Save().stages[3]);
  // The stage's equipment is stored in its record as worn at the start.
  EXPECT_EQ(Save().stages[3].equipmentMarker, -1);
  EXPECT_EQ(Save().stages[3].equipmentEnd, -1);

  // A course has no record of its own.
  Save().saveFlags.Clear();
  root_->StartStageById(100, 0, 0);
  EXPECT_EQ(root_->StageSave(), nullptr);
  EXPECT_TRUE(Save().saveFlags.Test(flag));
}

TEST_F(StageStartTest, AStageBeginsWithTheQuestsLastingFlagsAndClearsItsOwn) {
  hgtools::MapSettingWriter stages;
  AddStage(stages, 2, 2, {});
  MakeRoot(std::move(stages));
  struct Case {
    int continuation;
    bool hard;
    bool online;
  };
  for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{0, false, true}}) {
    SCOPED_TRACE(testing::Message() << "continuation " << c.continuation << " hard " << c.hard << " online "
                                    << c.online);
    Flags().Clear();
    Save().saveFlags.Clear();
    Save().stages[2] = StageRecord{};
    Save().hard_mode = c.hard ? 1 : 0;
    global_->netPlay = c.online ? 1 : 0;
    Save().saveFlags.Set(7, 1);     // a lasting flag of the quest
    Flags().Set(8, 1);              // a lasting flag the save does not hold
    Flags().Set(150, 1);            // the last stage's own flag
    Flags().Set(88, 1);
    Flags().Set(700, 1);            // a flag past the item table's rows
    Flags().Set(200 + kCure, 1);    // an item found: found again on every stage
    Save().stages[2].eventFlags.Set(200 + kCure, 1);
    Save().stages[2].eventFlags.Set(200 + kHelm, 1);  // equipment stays found in the record
    Save().stages[2].eventFlags.Set(88, 1);

    root_->StartStageById(2, c.continuation, 0);
    EXPECT_EQ(Flags().Test(7), !c.online) << "online the lasting flags are left empty";
    EXPECT_FALSE(Flags().Test(8));
    EXPECT_EQ(Save().stages[2].eventFlags.Test(7), true) << "the lasting flags go into the stage's record";
    EXPECT_FALSE(Flags().Test(150));
    EXPECT_FALSE(Flags().Test(88));
    EXPECT_FALSE(Save().stages[2].eventFlags.Test(88));
    EXPECT_EQ(Flags().Test(700), c.continuation == 1) << "a continuation keeps what is no item's flag";
    EXPECT_FALSE(Flags().Test(200 + kCure));
    EXPECT_FALSE(Save().stages[2].eventFlags.Test(200 + kCure));
    EXPECT_TRUE(Save().stages[2].eventFlags.Test(200 + kHelm));
    for (const FlagSet* set : {&Flags(), &Save().saveFlags, &Save().stages[2].eventFlags}) {
      EXPECT_EQ(set->Test(97), c.hard);
    }
    // What the hero wears is found.
    for (int part = 0; part < 5; ++part) EXPECT_TRUE(Flags().Test(200 + CCharDori::kDefaultItems[part])) << part;
  }
  global_->netPlay = 0;
}

TEST_F(StageStartTest, AStageStartSetsTheQuestsCountersTimerAndPrices) {
  hgtools::MapSettingWriter stages;
  tagCscvMapSetting& record = AddStage(stages, 4, 4, {"time=45"});
  std::memset(record.music, 'm', sizeof record.music);  // no end inside the field
  MakeRoot(std::move(stages));
  root_->questCleared = 1;
  root_->captionCountdown = 9;
  root_->questFlags = -1;
  root_->goddessGoldGiven = 400;
  root_->progressCounts[CDoriZemra::kBossHits] = 5;
  root_->noCureItem = 0;
  root_->skipAllowed = 0;
  root_->stageItems.Set(300, 1);
  root_->QuestTimer().elapsed = 5000.0f;
  root_->QuestTimer().total = 5000.0f;
  Hero()->SetTrump(false);
  root_->StartStageById(4, 0, 1);

  EXPECT_EQ(root_->CurrentStage(), 4);
  EXPECT_EQ(root_->questCleared, 0);
  EXPECT_EQ(root_->captionCountdown, -1);
  EXPECT_EQ(root_->questFlags, -15);
  EXPECT_EQ(root_->goddessGoldGiven, 0);
  EXPECT_EQ(root_->goddessPrice, 100);
  EXPECT_EQ(root_->encounterInterval, 3);
  EXPECT_EQ(root_->encounterCountdown, 3);
  EXPECT_EQ(root_->progressCounts[CDoriZemra::kBossHits], 0);
  EXPECT_EQ(root_->noCureItem, 1);
  EXPECT_EQ(root_->skipAllowed, 1);
  EXPECT_TRUE(root_->stageItems.IsEmpty());
  EXPECT_EQ(std::string(root_->stageMusic), std::string(31, 'm'));
  EXPECT_EQ(root_->QuestTimer().running, 0);
  EXPECT_EQ(root_->QuestTimer().total, 0.0f);
  EXPECT_EQ(root_->QuestTimer().GetRemain(), 45000);
  EXPECT_TRUE(Hero()->HasTrump());
  EXPECT_TRUE(root_->EntryOptionOn());
}

// The presence row shows the stage's place counted from one; the stage list's
// largest number keeps the largest place instead of wrapping round.
TEST_F(StageStartTest, ThePresenceShowsTheStagesPlaceAndTheLargestNumberKeepsTheLargestPlace) {
  hgtools::MapSettingWriter stages;
  AddStage(stages, 0, 0, {});
  AddStage(stages, 1, 41, {});
  AddStage(stages, 2, INT32_MAX, {});
  MakeRoot(std::move(stages));
  static std::vector<int> places;
  SetPresenceRowSetter([](int row, int number) {
    if (row == kPresenceQuest) places.push_back(number);
  });
  struct Case {
    int32_t stage;
    int32_t place;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 42}, Case{2, INT32_MAX}}) {
    SCOPED_TRACE(c.stage);
    places.clear();
    root_->StartStageById(c.stage, 0, 0);
    EXPECT_EQ(places, std::vector<int>{c.place});
  }
  SetPresenceRowSetter(nullptr);
}

TEST_F(StageStartTest, AReplayedStageRollsTheEquipmentBackAndSaysSo) {
  hgtools::MapSettingWriter stages;
  AddStage(stages, 0, 0, {});
  AddStage(stages, 1, 1, {});
  AddStage(stages, 2, 2, {});
  MakeRoot(std::move(stages));
  struct Case {
    int32_t stage;
    int32_t stagesReached;
    bool helmFoundThere;  // the stage's record knows the helm the hero now wears
    bool rolledBack;
  };
  const Case cases[] = {
      {1, 3, false, true},   // played again after stage 2 was reached: the helm goes back
      {1, 3, true, false},   // found by then: kept
      {2, 2, false, false},  // a stage played for the first time keeps what the hero brings
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " helm found " << c.helmFoundThere);
    StageRecord& record = Save().stages[c.stage];
    record = StageRecord{};
    record.equipmentItems[0] = kCap;
    record.eventFlags.Set(200 + kCap, 1);
    for (int part = 1; part < 5; ++part) record.eventFlags.Set(200 + CCharDori::kDefaultItems[part], 1);
    record.eventFlags.Set(200 + kHelm, c.helmFoundThere ? 1 : 0);
    root_->stagesReached = c.stagesReached;
    root_->stageScript.StopAll();
    root_->commonScript.StopAll();
    Hero()->SetEquip(0, kHelm);

    root_->StartStageById(c.stage, 1, 0);
    const std::vector<std::string> expected =
        c.rolledBack ? std::vector<std::string>{"EQP_ROLLBACK"} : std::vector<std::string>{};
    EXPECT_EQ(Started(root_->commonScript), expected);
    EXPECT_EQ(Started(root_->stageScript), expected);
    // The replacement is the hero's own choice among what the record knows.
    EXPECT_EQ(Hero()->GetEquipRecord(0)->item != kHelm, c.rolledBack);
    // What the hero wears from the start is the stage's record.
    EXPECT_EQ(record.equipmentItems[0], Hero()->GetEquipRecord(0)->item);
  }
}

TEST_F(StageStartTest, StartingASpecialStageAgainKeepsTheQuestsHeroAndFreesTheOldCharacter) {
  hgtools::MapSettingWriter stages;
  for (int32_t id : {3, 58, 59, 60}) AddStage(stages, id, id, {});
  MakeRoot(std::move(stages));
  CCharDori* quester = Hero();
  ASSERT_EQ(root_->playerHeroes[0], quester);
  struct Case {
    int32_t stage;
    int32_t kind;
    const char* name;
  };
  const Case cases[] = {{58, CCharDori::kEvilLord, "<MAO_NAME__>"},
                        {58, CCharDori::kEvilLord, "<MAO_NAME__>"},
                        {60, CCharDori::kKnight, "<KISI_NAME_>"},
                        {59, CCharDori::kPrincess, "<OUJO_NAME_>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    root_->StartStageById(c.stage, 0, 0);
    ASSERT_NE(Hero(), quester);
    EXPECT_EQ(Hero()->Kind(), c.kind);
    EXPECT_STREQ(Hero()->GetName(), c.name);
    EXPECT_EQ(root_->playerHeroes[0], Hero());
    EXPECT_EQ(root_->savedHero, quester);
    EXPECT_EQ(Hero()->GetGold(), quester->GetGold());
    ExpectFreshHero();
  }
  // An ordinary stage leaves the special character playing until the quest's hero is given back.
  root_->StartStageById(3, 0, 0);
  EXPECT_EQ(Hero()->Kind(), CCharDori::kPrincess);
  EXPECT_EQ(root_->savedHero, quester);
  // Every character made and dropped was freed: the game state's end reports no leak (checked under the sanitizer).
}

TEST_F(StageStartTest, TheStageRandomNumbersRepeatFromTheStart) {
  MakeRoot();
  tagCscvMapSetting record = BareMapSetting(7);
  std::snprintf(record.name, sizeof record.name, "abc");
  root_->SeedStageRandom(record);
  const int first = compat::rand();
  compat::srand(7);
  for (int i = 0; i < 3; ++i) compat::rand();
  EXPECT_EQ(compat::rand(), first) << "the seed is the id, one number dropped per name byte";
  root_->SeedStageRandom(record);
  EXPECT_EQ(compat::rand(), first);
}

TEST_F(StageStartTest, AQuestResetRestartsTheStageAsItBegan) {
  hgtools::MapSettingWriter stages;
  AddStage(stages, 1, 1, {"posX=2", "time=40"});
  AddStage(stages, 100, 61, {"posX=5", "time=50"});
  MakeRoot(std::move(stages));
  for (int32_t stage : {1, 100}) {
    SCOPED_TRACE(stage);
    root_->StartStageById(stage, 0, 0);
    const int32_t limit = root_->QuestTimer().limit;
    const int32_t head = Hero()->GetEquipRecord(0)->item;
    Flags().Set(5, 1);
    Flags().Set(150, 1);
    Hero()->SetEquip(0, kHelm);
    Hero()->SetExp(70);
    Hero()->SetGold(900);
    root_->QuestTimer().elapsed = 12345.0f;
    root_->State().questState = 13;
    root_->goddessGoldGiven = 50;
    root_->goddessPrice = 999;

    root_->ResetQuest();
    EXPECT_EQ(root_->QuestTimer().limit, limit);
    EXPECT_EQ(root_->QuestTimer().GetRemain(), limit);
    EXPECT_EQ(root_->State().questState, CDoriZemra::kQuestPlay);
    EXPECT_EQ(root_->goddessGoldGiven, 0);
    EXPECT_EQ(root_->goddessPrice, 100);
    EXPECT_EQ(Hero()->GetEquipRecord(0)->item, head);
    EXPECT_FALSE(Flags().Test(5)) << "the working flags are the stage's again";
    EXPECT_TRUE(Flags().Test(88));
    ExpectFreshHero();
  }
}

TEST_F(StageStartTest, AVersusRestartHalvesTheLevelAndKeepsTheGold) {
  hgtools::MapSettingWriter stages;
  AddStage(stages, 150, 0, {"posX=2", "posY=3", "head=Cap"});
  MakeRoot(std::move(stages));
  RegisterSceneClass<servicestest::QuietScene>(kDoriFieldSceneId);
  root_->StartStageById(150, 0, 0);
  root_->hardRule = 1;
  struct Case {
    int32_t exp;  // level 1, level 5
    int32_t level;
  };
  for (const Case& c : {Case{0, 1}, Case{70, 5}}) {
    SCOPED_TRACE(c.level);
    Hero()->SetExp(c.exp);
    ASSERT_EQ(Hero()->level, c.level);
    Hero()->SetGold(321);
    Hero()->SetEquip(0, kHelm);
    Flags().Set(5, 1);
    root_->ResetStage();
    EXPECT_EQ(Hero()->exp, c.level > 1 ? Hero()->GetExpForLevel(c.level / 2 - 1) : 0);
    EXPECT_EQ(Hero()->GetGold(), 321);
    EXPECT_EQ(Hero()->GetEquipRecord(0)->item, kCap);
    EXPECT_EQ(Hero()->GetX(), 128.0f);
    EXPECT_EQ(root_->State().fieldY, 192.0f);
    EXPECT_FALSE(Flags().Test(5));
    EXPECT_TRUE(Flags().Test(190));
    EXPECT_TRUE(Flags().Test(193));
    EXPECT_TRUE(Flags().Test(200 + kCap));
    EXPECT_EQ(global_->seqManager->Layer(2).requestedSceneId, kDoriFieldSceneId);
    EXPECT_EQ(global_->seqManager->Layer(2).requestInt, 9);
  }
}

TEST_F(StageStartTest, BackToTheMapTheQuestsHeroTakesItsSavedEquipment) {
  hgtools::MapSettingWriter stages;
  AddStage(stages, 58, 58, {});
  MakeRoot(std::move(stages));
  RegisterSceneClass<servicestest::QuietScene>(CDoriZemra::kWorldMapSceneId);
  CCharDori* quester = Hero();
  root_->StartStageById(58, 0, 0);
  CCharDori* lord = Hero();
  for (int32_t& item : Save().savedEquipment) item = -1;
  Save().savedEquipment[0] = kCap;
  quester->SetEquip(0, kHelm);
  root_->QuestTimer().running = 1;

  root_->ReturnToWorldMap();
  EXPECT_EQ(Hero(), lord) << "the quest's hero comes back with the world map";
  EXPECT_EQ(quester->GetEquipRecord(0)->item, kCap);
  EXPECT_EQ(root_->QuestTimer().running, 0);
  EXPECT_EQ(root_->stageTimeTable.Cursor(), root_->stageTimeTable.RowCount());
  EXPECT_EQ(root_->State().questState, CDoriZemra::kQuestPlay);
  const CSeqManager& layer = global_->seqManager->Layer(2);
  EXPECT_EQ(layer.requestedSceneId, CDoriZemra::kWorldMapSceneId);
  EXPECT_EQ(layer.requestInt, 1);
  EXPECT_STREQ(layer.requestText, "DoriStageSelect_Control");
}

// The quest's stats and ghost store through the installed services.
TEST_F(StageStartTest, TheStatsSessionAndTheGhostStoreFollowTheStage) {
  questtest::QuestServicesFake services;
  hgtools::MapSettingWriter stages;
  AddStage(stages, 6, 6, {});
  MakeRoot(std::move(stages));
  questtest::QuestStatsFake* stats = services.Made();
  ASSERT_NE(stats, nullptr);
  stats->record.steps = 9;
  const int resetsBefore = services.ghostResets;
  root_->StartStageById(6, 0, 0);
  EXPECT_EQ(stats->record.steps, 0) << "the stage's record starts empty";
  EXPECT_EQ(services.ghostResets, resetsBefore + 1);

  root_->AddStatSteps(4);
  root_->AddStatBattleGold(30);
  Hero()->SetGold(70);
  root_->PayTrump();
  EXPECT_EQ(stats->record.steps, 4);
  EXPECT_EQ(stats->record.gold, 30);
  EXPECT_EQ(stats->record.goldGiven, 70);
  EXPECT_EQ(root_->goddessGoldGiven, 70);
  EXPECT_EQ(root_->goddessPrice, 150);
  EXPECT_EQ(Hero()->GetGold(), 0);
  EXPECT_FALSE(Hero()->HasTrump());

  root_->QuestTimer().total = 41000.0f;
  root_->PostStageStats();
  root_->QuestTimer().total = 99000.0f;
  root_->PostStageStats();  // the first clear time stays
  EXPECT_EQ(stats->record.stage, 6);
  EXPECT_EQ(stats->record.clearTime, 41000);
  EXPECT_EQ(stats->posted, 2);
  EXPECT_EQ(stats->uploads, 2);

  // The session runs its queued passes once a frame of the quest.
  root_->Update();
  root_->Update();
  EXPECT_EQ(stats->updates, 2);

  // Each frame of play samples the run where the field keeps the hero.
  root_->QuestTimer().running2 = 1;
  root_->QuestTimer().total = 900.0f;
  root_->State().fieldX = 130.0f;
  root_->State().fieldY = 200.0f;
  root_->savedFieldDir = 3;
  const size_t samplesBefore = services.samples.size();
  root_->AdvanceQuestTimer();
  ASSERT_EQ(services.samples.size(), samplesBefore + 1);
  const std::array<int32_t, 4> sample = services.samples.back();
  EXPECT_EQ(sample[1], 2);
  EXPECT_EQ(sample[2], 3);
  EXPECT_EQ(sample[3], 3);
  EXPECT_GE(sample[0], 900);

  // Online the root keeps no stats at all.
  global_->netPlay = 1;
  root_->AddStatSteps(4);
  root_->PostStageStats();
  EXPECT_EQ(stats->record.steps, 4);
  EXPECT_EQ(stats->posted, 2);
  global_->netPlay = 0;
}

TEST_F(StageStartTest, TheHeroStepsOnlyInItsOwnSceneWhileNothingIsShownOverIt) {
  MakeRoot();
  CCharDori* hero = Hero();
  struct Case {
    int subScene;
    int overlay;
    int heroScene;
    bool steps;
  };
  const Case cases[] = {
      {kDoriFieldSceneId, kSceneEmpty, kDoriFieldSceneId, true},
      {kDoriFieldSceneId, 35, kDoriFieldSceneId, false},  // a battle over the field
      {33, kSceneEmpty, kDoriFieldSceneId, false},        // the hero is not the town's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.subScene << " under " << c.overlay);
    global_->seqManager->Layer(2).currentSceneId = c.subScene;
    global_->seqManager->Layer(3).currentSceneId = c.overlay;
    hero->sceneId = c.heroScene;
    hero->SetPos(64.0f, 64.0f);
    hero->fieldTileX = hero->fieldTileY = -1;
    hero->GetMovableNode()->MoveBy(64.0f, 128.0f, 1);
    root_->StepPlayerHeroes();
    EXPECT_EQ(hero->GetX(), c.steps ? 128.0f : 64.0f);
    EXPECT_EQ(hero->fieldTileX, c.steps ? 2 : -1);
    EXPECT_EQ(hero->fieldTileY, c.steps ? 3 : -1);
  }
}

// The sample data's stage list, through the running game's root.
TEST(StageStartInGame, AStageOfTheSampleListStartsWithItsStartText) {
  compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::None});
  ASSERT_TRUE(game.Start());
  game.State()->seqManager->Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
  game.Frames(2);
  auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  ASSERT_NE(root, nullptr);
  root->StartStageById(3, 0, 0);
  EXPECT_EQ(root->CurrentStage(), 3);
  // The sample's stage 3 starts the hero on tile (4, 6).
  EXPECT_EQ(root->startPos[0], 4 * 64.0f);
  EXPECT_EQ(root->startPos[1], 6 * 64.0f);
  EXPECT_EQ(root->QuestTimer().limit, 30000);
  CCharDori* hero = root->State().ownHero;
  ASSERT_NE(hero, nullptr);
  EXPECT_STREQ(hero->GetEquipRecord(0)->name, "Bandana");
  EXPECT_EQ(hero->GetGold(), 100);
  EXPECT_EQ(root->StageSave(), &game.State()->Progress().stages[3]);
  EXPECT_NE(root->StatsSession(), nullptr) << "the game wiring gives the quest its stats session";
  game.Shutdown();
  compat::SetOverlappedMode(compat::OverlappedMode::Worker);
}

}  // namespace
