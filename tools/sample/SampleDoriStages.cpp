// Sample hero stages: the quest's six stages and a small plain stage for every other row of the stage list, each with its stage dictionary (time table, event script, field events, event list, encounters, monster teams, towns), its tile map, and the hero mode's common event tables and companion list.
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "modes/dori/root/DoriRootRecords.h"
#include "runtime/tables/MapSetting.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EncounterTableWriter.h"
#include "tools/writers/EventListWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/FieldEventWriter.h"
#include "tools/writers/FriendListWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/TextField.h"
#include "tools/writers/TileMapWriter.h"
#include "tools/writers/TownTableWriter.h"

namespace hgtools {
namespace {

// Command kinds and sub codes of the event rows written here.
constexpr int32_t kCmdMessage = 0;
constexpr int32_t kMessageLog = 0;
constexpr int32_t kMessageTalk = 5;
constexpr int32_t kCmdStartLabel = 13;
constexpr int32_t kCmdQuestControl = 22;
constexpr int32_t kQuestTrumpPayment = 0;
constexpr int32_t kCmdPicture = 7;
constexpr int32_t kCmdQuestEnd = 25;
constexpr int32_t kCmdCaption = 32;
constexpr int32_t kCmdEventFlag = 4;
constexpr int32_t kFlagOn = 3;
constexpr int32_t kQuestClear = 0;

// Field event kinds used by the stages.
constexpr int32_t kFieldMessage = 0;
constexpr int32_t kFieldTown = 1;
constexpr int32_t kFieldDungeon = 2;
constexpr int32_t kFieldCastle = 3;
constexpr int32_t kFieldFlags = 4;
constexpr int32_t kFieldTimeLoss = 5;
constexpr int32_t kFieldTimeGain = 6;
constexpr int32_t kFieldItem = 7;
constexpr int32_t kFieldWarp = 11;
constexpr int32_t kFieldFixedEncounter = 12;
constexpr int32_t kFieldSlide = 13;
constexpr int32_t kFieldMusic = 14;

// Layer-0 tiles of the sample maps.
constexpr uint8_t kTownTile = 1;
constexpr uint8_t kClearTile = 2;
constexpr uint8_t kOldKeyTile = 3;

// Stage flags: the town entrance sets the first, which the reservation made
// at load turns into the label below.
constexpr int32_t kTownVisitedFlag = 150;
constexpr int32_t kClearTileFlag = 151;
constexpr int32_t kClearAction = 1;
// The first stage's old key lies off the path; its action marks this flag.
constexpr int32_t kOldKeyAction = 2;
constexpr int32_t kOldKeyFlag = 152;
constexpr int kOldKeyX = 5;
constexpr int kOldKeyY = 6;
// The first stage's row of event tiles, one of each other kind, below the
// paths the quest walks: tile ids from 4 on, x from 2 on.
constexpr int kKindRowY = 10;
constexpr int kKindRowX = 2;
constexpr uint8_t kFirstKindTile = 4;
constexpr int kKindTiles = 10;
// The dungeon's win sets this flag and returns the hero to the start tile.
constexpr int32_t kDungeonWonFlag = 160;
constexpr int32_t kFixedBattleFlag = 161;

// Talks open message window 1 of the root's window design.
constexpr const char* kTalkWindow = "1";

ScriptRow Message(const char* label) {
  ScriptRow row;
  row.kind = kCmdMessage;
  row.sub = kMessageLog;
  row.texts[0] = label;
  return row;
}

// A typing talk: the speaker line and two lines of text, each a string-list name.
ScriptRow Talk(const char* speaker, const char* line1, const char* line2 = "") {
  ScriptRow row;
  row.kind = kCmdMessage;
  row.sub = kMessageTalk;
  row.texts = {kTalkWindow, speaker, line1, line2};
  return row;
}

ScriptRow Command(int32_t kind, int32_t sub) {
  ScriptRow row;
  row.kind = kind;
  row.sub = sub;
  return row;
}

TimedRow TimedMessage(const char* label) {
  TimedRow row;
  row.commandType = kCmdMessage;
  row.parameter = kMessageLog;
  row.texts[0] = label;
  return row;
}

// The labels the hero and the quest start in the common script, each
// telling the player what happened.
std::vector<uint8_t> CommonScript() {
  UnrealTimeTableWriter script;
  script.Label("DeadDori", Message("DoriRevived"));
  script.Label("DeadNow", Message("DoriFell"));
  script.Label("EQP_ROLLBACK", Message("EquipRolledBack"));
  script.Label("MIGURUMI_HAG", Talk("GoddessName", "LowTimeTalk1", "LowTimeTalk2"));
  script.Label("SEA_MIGURUMI_HAG", Talk("GoddessName", "LowTimeSeaTalk1", "LowTimeTalk2"));
  script.Label("DoriTrump", Talk("GoddessName", "TrumpTalk1", "TrumpTalk2"));
  script.Row(Command(kCmdQuestControl, kQuestTrumpPayment));
  script.Label("Lv2", Message("FirstLevelUp"));
  script.Label("Gold500", Message("GoldHint"));
  return script.Bytes();
}

// Warnings at half time and in the last five seconds of every stage.
std::vector<uint8_t> CommonTimeTable() {
  RealTimeTableWriter table;
  table.Row(15000, TimedMessage("HalfTime"));
  table.Row(5000, TimedMessage("FiveSeconds"));
  return table.Bytes();
}

// How a stage is cleared. Every stage can also be cleared by walking to its
// clear tile; the others add a way of their own:
// - kWalk: walk along the path from the start tile to the clear tile.
// - kBattle: a fixed battle waits on the path; win it (walk on, the hero
//   fights by itself), then walk on to the clear tile.
// - kTimed: the stage's time table clears it 8 seconds after the start;
//   the player only has to keep the hero alive.
enum class ClearKind { kWalk, kBattle, kTimed };

// Where a sample stage's field puts the hero, its town and its clear tile,
// and what its talks say (string-list names).
struct SampleStage {
  int32_t id;
  int startX;
  int startY;
  int townX;
  int townY;
  int clearX;
  int clearY;
  ClearKind clear;
  const char* opening;
  const char* hint;
};

// The quest: stages 0 to 5, each leading to the next through the caravan
// and joined to it on the world map; stage 5 ends the quest (total result).
// Paths run along the start tile's row to the clear tile's column, then
// along that column.
//   0: walk east from (4,4) past the town (10,4) to the clear tile (13,9);
//      the old key and one tile of every other kind lie off the path.
//   1: walk east from (5,4) to (13,4), then north to the clear tile (13,2);
//      the town (3,8) lies off the path, over grass with random battles.
//   2: walk east from (4,4) past the town (6,4) to (12,4), then south; the
//      fixed battle at (12,6) starts on arrival (a lone slime: the hero walks
//      into it by itself); after it walk on south to (12,8).
//   3: survive 8 seconds (or walk east from (4,6) past the town (6,6) to (13,6)).
//   4: walk east from (4,4) past the town (9,4) to (12,4), then north to (12,2).
//   5: walk east from (4,8) past the town (8,8) to (13,8), then north to (13,3).
constexpr SampleStage kQuestStages[] = {
    {0, 4, 4, 10, 4, 13, 9, ClearKind::kWalk, "S00_Opening1", "S00_Hint"},
    {1, 5, 4, 3, 8, 13, 2, ClearKind::kWalk, "S01_Opening1", "S01_Hint"},
    {2, 4, 4, 6, 4, 12, 8, ClearKind::kBattle, "S02_Opening1", "S02_Hint"},
    {3, 4, 6, 6, 6, 13, 6, ClearKind::kTimed, "S03_Opening1", "S03_Hint"},
    {4, 4, 4, 9, 4, 12, 2, ClearKind::kWalk, "S04_Opening1", "S04_Hint"},
    {5, 4, 8, 8, 8, 13, 3, ClearKind::kWalk, "S05_Opening1", "S05_Hint"},
};
constexpr int32_t kQuestStageCount = static_cast<int32_t>(std::size(kQuestStages));
// The last quest stage leads to the total result.
constexpr int32_t kEndOfCourse = 100;
// Stage 2's fixed battle tile on its path, where it turns south.
constexpr uint8_t kBattleTile = 4;
constexpr int kBattleY = 6;
// Stage 3's time table starts the clear at this remaining time.
constexpr int32_t kTimedClearMs = 22000;

// Every other row of the stage list (stages 6 to 60, the two extra courses
// and the versus maps) is a plain stage: walk east from the start tile past
// the town to (12,start row), then south to the clear tile (12,9). The versus
// maps start at (2,2), the others at (4,4).
SampleStage PlainStage(int32_t id) {
  const int start = id >= 150 ? 2 : 4;
  return {id, start, start, start + 4, start, 12, 9, ClearKind::kWalk, "StageOpening", "StageHint"};
}

SampleStage StageOf(int32_t id) {
  for (const SampleStage& stage : kQuestStages) {
    if (stage.id == id) return stage;
  }
  return PlainStage(id);
}

bool IsQuestStage(const SampleStage& stage) { return stage.id >= 0 && stage.id < kQuestStageCount; }

std::string NameOf(const char* format, int32_t id) {
  char name[32];
  std::snprintf(name, sizeof name, format, static_cast<int>(id));
  return name;
}

std::string MapName(const SampleStage& stage) { return NameOf("Stage%02d.smp", stage.id); }
std::string TownName(const SampleStage& stage) { return NameOf("town%02d", stage.id); }
std::string CaravanName(const SampleStage& stage) { return NameOf("cara%02d", stage.id); }

std::string TableName(const SampleStage& stage, const char* what) {
  return NameOf("s%02d_", stage.id) + what;
}

// A 16 x 12 field: a wall of trees around it, a pond and a patch of high
// grass, a path from the start past the town entrance to the clear tile.
// Random battles wait everywhere off the path (zone 0).
std::vector<uint8_t> FieldMap(const SampleStage& stage) {
  constexpr uint16_t kWidth = 16;
  constexpr uint16_t kHeight = 12;
  constexpr uint8_t kGrass = 1;
  constexpr uint8_t kPath = 5;
  constexpr uint8_t kTree = 6;
  constexpr uint8_t kBlocked = 1;
  constexpr uint8_t kSlow = 5;
  constexpr uint8_t kWater = 9;
  constexpr uint8_t kNoCount = 255;
  TileMapWriter map(kWidth, kHeight);
  map.Fill(5, kGrass);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1) map.Set(2, x, y, kBlocked).Set(4, x, y, kTree);
    }
  }
  if (IsQuestStage(stage)) {
    for (int y = 2; y < 4; ++y) {
      for (int x = 2; x < 4; ++x) map.Set(2, x, y, kWater);
    }
    for (int y = 8; y < 10; ++y) {
      for (int x = 6; x < 8; ++x) map.Set(2, x, y, kSlow);
    }
  }
  auto path = [&](int x, int y) { map.Set(1, x, y, kNoCount).Set(5, x, y, kPath); };
  // Along the start's row to the clear tile's column, then along that column.
  const int step = stage.clearX >= stage.startX ? 1 : -1;
  for (int x = stage.startX; x != stage.clearX + step; x += step) path(x, stage.startY);
  const int down = stage.clearY >= stage.startY ? 1 : -1;
  for (int y = stage.startY; y != stage.clearY + down; y += down) path(stage.clearX, y);
  path(stage.townX, stage.townY);
  map.Set(0, stage.townX, stage.townY, kTownTile);
  map.Set(0, stage.clearX, stage.clearY, kClearTile);
  if (stage.id == 0) {
    map.Set(0, kOldKeyX, kOldKeyY, kOldKeyTile);
    for (int k = 0; k < kKindTiles; ++k) map.Set(0, kKindRowX + k, kKindRowY, kFirstKindTile + k);
  }
  if (stage.clear == ClearKind::kBattle) map.Set(0, stage.clearX, kBattleY, kBattleTile);
  return map.Bytes();
}

// The opening talk at full time, a reminder at ten seconds, and the row at
// 0 ms that runs when the time is out, before the game over.
std::vector<uint8_t> StageTimeTable(const SampleStage& stage) {
  RealTimeTableWriter table;
  TimedRow opening;
  opening.commandType = kCmdStartLabel;
  opening.texts[0] = "OPENING";
  table.Row(30000, opening);
  if (stage.clear == ClearKind::kTimed) {
    TimedRow clear;
    clear.commandType = kCmdStartLabel;
    clear.texts[0] = "CLEAR";
    table.Row(kTimedClearMs, clear);
  }
  table.Row(10000, TimedMessage(stage.hint));
  table.Row(0, TimedMessage("StageTimeUp"));
  return table.Bytes();
}

// The stage's clear shows an event picture from the event folder.
constexpr const char* kClearPicture = "stage_clear.png";
constexpr const char* kEventPictureFolder = "res/texture/yushaTex/Event/";

ScriptRow ClearPictureRow() {
  ScriptRow row = Command(kCmdPicture, 1);
  row.texts = {kClearPicture, "240_120", "0_0_64_32", "0_0_64_32"};
  return row;
}

std::vector<uint8_t> ClearPicture() {
  ImageWriter picture(64, 32, 0xFFF0D040u);
  picture.Fill(4, 4, 56, 24, 0xFF804010u);
  return picture.Png();
}

std::vector<uint8_t> StageScript(const SampleStage& stage) {
  UnrealTimeTableWriter script;
  ScriptRow talk = Talk("GoddessName", stage.opening, "OpeningTalk2");
  talk.weight = 60;
  script.Label("OPENING", talk);
  script.Row(Message("OpeningGoal"));
  // The stage's start flag: play has begun, and a chosen ghost sets off.
  ScriptRow startFlag = Command(kCmdEventFlag, kFlagOn);
  startFlag.texts[0] = "199";
  script.Row(startFlag);
  script.Label("TOWN_VISITED", Message("TownVisited"));
  script.Label("CLEAR", ClearPictureRow());
  script.Row(Command(kCmdQuestEnd, kQuestClear));
  if (stage.clear == ClearKind::kBattle) {
    // A won fixed battle starts the label of its number.
    char label[16];
    std::snprintf(label, sizeof label, "%d", static_cast<int>(kFixedBattleFlag));
    script.Label(label, Message("RoadCleared"));
  }
  if (stage.id == 0) {
    script.Label("OLD_KEY", Message("OldKeyLabel"));
    // The old key's caption rolls over the field for five seconds.
    ScriptRow caption = Command(kCmdCaption, 0);
    caption.texts = {kSampleTelopTable, "299", "True", ""};
    script.Row(caption);
  }
  return script.Bytes();
}

// One tile of every other kind. The dungeon and the castle wait for the
// decide key, so walking across them enters neither.
void KindRow(FieldEventWriter& events) {
  constexpr auto kArrival = tagCscvFieldEvent::kOnArrival;
  constexpr auto kDecide = tagCscvFieldEvent::kOnDecide;
  uint8_t tile = kFirstKindTile;
  char warp[32];
  std::snprintf(warp, sizeof warp, "%d_%d_%d", static_cast<int>(kDungeonWonFlag), kQuestStages[0].startX,
                kQuestStages[0].startY);
  SetText(events.Add(tile++, kFieldDungeon, kDecide, "0_1").text2, warp);
  events.Add(tile++, kFieldCastle, kDecide, "0_0");
  events.Add(tile++, kFieldMessage, kArrival, "S00_Hint").parameter = 0;
  SetText(events.Add(tile++, kFieldTimeLoss, kArrival, "1000").text2, "TimeLost");
  SetText(events.Add(tile++, kFieldTimeGain, kArrival, "1000").text2, "TimeGained");
  events.Add(tile++, kFieldItem, kArrival, "Potion");
  char start[16];
  std::snprintf(start, sizeof start, "%d_%d", kQuestStages[0].startX, kQuestStages[0].startY);
  SetText(events.Add(tile++, kFieldWarp, kArrival).text2, start);
  tagCscvFieldEvent& fixed = events.Add(tile++, kFieldFixedEncounter, kArrival, "0");
  fixed.parameter = kFixedBattleFlag;
  fixed.forbiddenFlag = kFixedBattleFlag;
  SetText(events.Add(tile++, kFieldSlide, kArrival).text2, "3");
  events.Add(tile++, kFieldMusic, kArrival, "BGM_FIELD");
}

std::vector<uint8_t> FieldEvents(const SampleStage& stage) {
  FieldEventWriter events;
  events.Add(kTownTile, kFieldTown, tagCscvFieldEvent::kOnArrival, TownName(stage)).setFlag = kTownVisitedFlag;
  tagCscvFieldEvent& clear = events.Add(kClearTile, kFieldFlags, tagCscvFieldEvent::kOnArrival);
  clear.setFlag = kClearTileFlag;
  clear.action = kClearAction;
  if (stage.id == 0) {
    events.Add(kOldKeyTile, kFieldFlags, tagCscvFieldEvent::kOnArrival).action = kOldKeyAction;
    KindRow(events);
  }
  if (stage.clear == ClearKind::kBattle) {
    // A lone slime (encounter row 1); the tile fires once, so a lost battle
    // never blocks the road.
    tagCscvFieldEvent& fixed = events.Add(kBattleTile, kFieldFixedEncounter, tagCscvFieldEvent::kOnArrival, "1");
    fixed.parameter = kFixedBattleFlag;
    fixed.forbiddenFlag = kFixedBattleFlag;
    fixed.setFlag = kFixedBattleFlag;
    SetText(fixed.text2, "FiledBattle");
  }
  return events.Bytes();
}

// The first stage's old key: its tile hands the hero a row of every action
// type, so the sample exercises each of them.
void OldKeyActions(EventListWriter& list) {
  constexpr int32_t kOldKey = 5;
  constexpr float kSparkle = 1;  // an effect type
  constexpr float kDown = 2;
  list.Add(kOldKeyAction, EventListRow::kMessage, {}, "OldKeyFound", "OldKeyHint");
  list.Add(kOldKeyAction, EventListRow::kEffect, {0, 0, kSparkle, 0}, "240_135_0");
  list.Add(kOldKeyAction, EventListRow::kFlags, {kOldKeyFlag, -1, 0, 0});
  list.Add(kOldKeyAction, EventListRow::kItems, {kOldKey, -1, 0, 0});
  list.Add(kOldKeyAction, EventListRow::kGold, {10, 0, 0, 0});
  // The key's tile becomes plain path, for good and as shown.
  list.Add(kOldKeyAction, EventListRow::kTile, {kOldKeyX, kOldKeyY, 0, 0});
  list.Add(kOldKeyAction, EventListRow::kShownTile, {kOldKeyX, kOldKeyY, 0, 0});
  list.Add(kOldKeyAction, EventListRow::kCurrentMap, {0, 0, 0, 0});
  list.Add(kOldKeyAction, EventListRow::kHp, {10, 0, 0, 0}, "%");
  list.Add(kOldKeyAction, EventListRow::kLabel, {}, "OLD_KEY");
  list.Add(kOldKeyAction, EventListRow::kNothing);
  list.Add(kOldKeyAction, EventListRow::kBuff, {1, 600, 0, 0}, "ATK");
  list.Add(kOldKeyAction, EventListRow::kStep, {kDown, 0, 0, 0});
  list.Add(kOldKeyAction, EventListRow::kRide, {kOldKeyX, kOldKeyY, 0, 0}, "Horse");
  list.Add(kOldKeyAction, EventListRow::kReserve, {1, kOldKeyFlag, 0, 0}, "OLD_KEY");
  list.Add(kOldKeyAction, EventListRow::kMinimap);
}

std::vector<uint8_t> EventList(const SampleStage& stage) {
  EventListWriter list;
  list.Add(EventListRow::kAtLoad, EventListRow::kReserve, {0, kTownVisitedFlag, 0, 0}, "TOWN_VISITED");
  list.Add(kClearAction, EventListRow::kLabel, {}, "CLEAR");
  if (stage.id == 0) OldKeyActions(list);
  return list.Bytes();
}

// Zone 0 meets a slime alone or a slime with a bat; row 1, which no tile
// zone uses, is the fixed battles' lone slime.
std::vector<uint8_t> Encounters() {
  EncounterTableWriter encounters;
  encounters.Add({0, 1});
  encounters.Add({0});
  return encounters.Bytes();
}

std::vector<uint8_t> MonsterTeams() {
  constexpr int32_t kSlime = 1;
  constexpr int32_t kBat = 2;
  MonsterTeamWriter teams;
  teams.Add({kSlime});
  teams.Add({kSlime, kBat});
  return teams.Bytes();
}

// How wide the standing zone before each town object is: the hero walks 72
// pixels a step, so a narrower zone could be stepped over; objects stand 240
// pixels apart, so the zones never overlap.
constexpr int32_t kStandWidth = 160;

// In a town the hero walks in from the left; left and right walk, X held
// dashes. Standing in an object's zone shows its two entries: Z uses entry 0,
// C entry 1. The way out is the inn's entry 1 (C).
// A town that stops the timer: the goddess and a herb shop at one stand, the
// inn and the way out at the other. The second stage's town also has a news
// board past the others, with its bobbing marker.
std::vector<uint8_t> Town(const SampleStage& stage) {
  constexpr int32_t kStandable = 1;
  constexpr int32_t kShop = 1;
  constexpr int32_t kInn = 3;
  constexpr int32_t kGoddess = 4;
  constexpr int32_t kLeave = 5;
  TownTableWriter town;
  town.Setting("timestop=1\n");
  TownTableRow& altar = town.Object(kStandable, 0, 120, kStandWidth);
  TownTableWriter::SetEntry(altar, 0, kGoddess, "Goddess", "PrayerMessage");
  TownTableWriter::SetEntry(altar, 1, kShop, "Herb");
  TownTableRow& inn = town.Object(kStandable, 1, 300, kStandWidth);
  TownTableWriter::SetEntry(inn, 0, kInn, "Inn", "50");
  TownTableWriter::SetEntry(inn, 1, kLeave, "Leave");
  constexpr int32_t kTalk = 2;
  constexpr int32_t kStatus = 6;
  constexpr int32_t kSave = 7;
  constexpr int32_t kLog = 8;
  TownTableRow& townsfolk = town.Object(kStandable, 2, 210, kStandWidth);
  TownTableWriter::SetEntry(townsfolk, 0, kTalk, "Talk", "TownTalk");
  TownTableWriter::SetEntry(townsfolk, 1, kStatus, "Status");
  TownTableRow& board = town.Object(kStandable, 3, 390, kStandWidth);
  TownTableWriter::SetEntry(board, 0, kSave, "Save");
  TownTableWriter::SetEntry(board, 1, kLog, "Log");
  if (stage.id == 1) {
    constexpr int32_t kNews = 3;
    TownTableWriter::SetEntry(town.Object(kNews, 3, 480, kStandWidth), 0, kTalk, "Talk", "TownTalk");
  }
  return town.Bytes();
}

// The caravan's stop: its wagon and the way on to the next stage, entry 1
// (C) of the object right of the wagon.
std::vector<uint8_t> CaravanTown() {
  constexpr int32_t kWagon = 4;
  constexpr int32_t kStandable = 1;
  constexpr int32_t kLeave = 5;
  TownTableWriter town;
  town.Setting("");
  town.Object(kWagon, 0, 60);
  TownTableWriter::SetEntry(town.Object(kStandable, 2, 300, kStandWidth), 1, kLeave, "Depart", "NEXT_STAGE");
  return town.Bytes();
}

std::vector<uint8_t> StageDictionary(const SampleStage& stage) {
  ContainerWriter dictionary;
  dictionary.Add(TableName(stage, "rtt"), "", StageTimeTable(stage));
  dictionary.Add(TableName(stage, "urtt"), "", StageScript(stage));
  dictionary.Add(TableName(stage, "fev"), "", FieldEvents(stage));
  dictionary.Add(TableName(stage, "evl"), "", EventList(stage));
  dictionary.Add(TableName(stage, "enc"), "", Encounters());
  dictionary.Add(TableName(stage, "mon"), "", MonsterTeams());
  dictionary.Add(TownName(stage), "", Town(stage));
  dictionary.Add(CaravanName(stage), "", CaravanTown());
  return dictionary.Bytes();
}

// The folders a stage's dictionary is read from: "cscv", and in the classic
// look the guest heroes' stages 58 to 60 from their modes' own folders.
std::vector<const char*> StageFolders(int32_t id) {
  std::vector<const char*> folders{"cscv"};
  constexpr int32_t kFirstGuestStage = 58;
  constexpr const char* kGuestFolders[] = {"cscv_satan", "cscv_princess", "cscv_knight"};
  if (id >= kFirstGuestStage && id < kFirstGuestStage + static_cast<int32_t>(std::size(kGuestFolders))) {
    folders.push_back(kGuestFolders[id - kFirstGuestStage]);
  }
  return folders;
}

}  // namespace

bool NameSampleStageTables(tagCscvMapSetting& record) {
  const SampleStage stage = StageOf(record.id);
  SetText(record.mapLayers, MapName(stage));
  SetText(record.towns, TownName(stage));
  SetText(record.timeTable, TableName(stage, "rtt"));
  SetText(record.eventScript, TableName(stage, "urtt"));
  SetText(record.fieldEvents, TableName(stage, "fev"));
  SetText(record.eventList, TableName(stage, "evl"));
  SetText(record.encounters, TableName(stage, "enc"));
  SetText(record.monsterTeams, TableName(stage, "mon"));
  SetText(record.caravanTown, CaravanName(stage));
  SetText(record.music, "BGM_FIELD");
  return true;
}

void SampleStageStart(int32_t stageId, int* x, int* y) {
  const SampleStage stage = StageOf(stageId);
  *x = stage.startX;
  *y = stage.startY;
}

std::vector<uint8_t> SampleCaravanTown() { return CaravanTown(); }

int32_t SampleNextStage(int32_t stageId) {
  if (stageId < 0 || stageId >= kQuestStageCount) return tagCscvMapSetting::kNoStage;
  return stageId + 1 < kQuestStageCount ? stageId + 1 : kEndOfCourse;
}

void BuildSampleDoriStages(SampleTree& tree) {
  tree.AddGlobalTable(tagFriendTbl::kFileName, [] {
    FriendListWriter friends;
    friends.Add(kSampleItemCompanion);  // the item's look names the companion's object row
    return friends.Bytes();
  }());
  tree.AddGlobalTable(kSampleCommonTimeTable, CommonTimeTable());
  tree.AddGlobalTable(kSampleCommonScript, CommonScript());
  tree.AddFile(std::string(kEventPictureFolder) + kClearPicture, ClearPicture());
  for (int32_t id : SampleStageIds()) {
    if (id == kSampleVersusRaceStage) continue;  // the race brings its own field and dictionary
    const SampleStage stage = StageOf(id);
    tree.AddFile(std::string("res/mapdata/yushaMap/") + MapName(stage), FieldMap(stage));
    const std::vector<uint8_t> dictionary = StageDictionary(stage);
    for (const char* folder : StageFolders(stage.id)) {
      for (const char* language : SampleTree::kLanguages) {
        char path[96];
        std::snprintf(path, sizeof path, "res/%s/cscv_%s_s%03d.dct", folder, language, static_cast<int>(stage.id));
        tree.AddFile(path, dictionary);
      }
    }
  }
}

}  // namespace hgtools
