// The first versus map's race: a small walled field with one goal in its corner, the stage dictionary whose goal rows name the winner and end the race, and the two total-time tables.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "modes/dori/root/DoriRootRecords.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EncounterTableWriter.h"
#include "tools/writers/EventListWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/FieldEventWriter.h"
#include "tools/writers/TileMapWriter.h"

namespace hgtools {
namespace {

// Event command kinds and sub codes of the race's rows.
constexpr int32_t kRaceMessage = 0;
constexpr int32_t kRaceQuestTimer = 5;
constexpr int32_t kRaceStartLabel = 13;
constexpr int32_t kRaceQuestControl = 22;
constexpr int32_t kTimerOff = 4;
constexpr int32_t kOnlineClear = 4;
constexpr int32_t kOnlineTimeOver = 5;
constexpr int32_t kOnlineGameOver = 6;
constexpr int32_t kRaceFlagsRow = 4;

// Flags of the race: 193 + n marks the machine of player n, 95 + n its win,
// 99 the end of the race.
constexpr int32_t kFirstPlayerMarkFlag = 193;
constexpr int32_t kFirstWinnerFlag = 95;
constexpr int32_t kRaceEndedFlag = 99;
constexpr int kPlayers = 4;

// The field: 12 x 8 tiles behind a wall of trees, the goal in the bottom-right
// corner of the open ground. Every start lies up and left of it, so holding
// right until the wall and then down until the wall brings any player there.
constexpr uint16_t kRaceWidth = 12;
constexpr uint16_t kRaceHeight = 8;
constexpr int kGoalX = kRaceWidth - 2;
constexpr int kGoalY = kRaceHeight - 2;
constexpr uint8_t kGoalTile = 2;
struct Start {
  int x;
  int y;
};
constexpr Start kStarts[kPlayers] = {{5, 3}, {8, 2}, {3, 5}, {7, 4}};

std::string RaceName(const char* format, int32_t id) {
  char text[48];
  std::snprintf(text, sizeof text, format, static_cast<int>(id));
  return text;
}

std::vector<uint8_t> RaceMap() {
  constexpr uint8_t kGrass = 1;
  constexpr uint8_t kPath = 5;
  constexpr uint8_t kTree = 6;
  constexpr uint8_t kBlocked = 1;
  // Steps on the race field never count towards a random battle.
  constexpr uint8_t kNoCount = 255;
  TileMapWriter map(kRaceWidth, kRaceHeight);
  map.Fill(5, kGrass);
  map.Fill(1, kNoCount);
  for (int y = 0; y < kRaceHeight; ++y) {
    for (int x = 0; x < kRaceWidth; ++x) {
      if (x == 0 || y == 0 || x == kRaceWidth - 1 || y == kRaceHeight - 1) map.Set(2, x, y, kBlocked).Set(4, x, y, kTree);
    }
  }
  for (const Start& start : kStarts) map.Set(5, start.x, start.y, kPath);
  map.Set(5, kGoalX, kGoalY, kPath).Set(0, kGoalX, kGoalY, kGoalTile);
  return map.Bytes();
}

TimedRow Timed(int32_t kind, int32_t sub, std::string text1 = {}) {
  TimedRow row;
  row.commandType = kind;
  row.parameter = sub;
  row.texts[0] = std::move(text1);
  return row;
}

// The race's own labels: the opening, the end once someone has won (the
// timer stops, which on the owner's machine sends its closing time, and the
// result follows), and the end of the total time without a winner.
std::vector<uint8_t> RaceScript() {
  UnrealTimeTableWriter script;
  script.Label("OPENING", ScriptCommand(kRaceMessage, 0, {"VersusOpening"}));
  script.Label(kSampleVersusEndLabel, ScriptCommand(kRaceQuestTimer, kTimerOff));
  script.Row(ScriptCommand(kRaceQuestControl, kOnlineClear));
  script.Label("adhoc_even", ScriptCommand(kRaceQuestTimer, kTimerOff));
  script.Row(ScriptCommand(kRaceQuestControl, kOnlineGameOver));
  return script.Bytes();
}

// The opening at the full three minutes.
std::vector<uint8_t> RaceTimeTable() {
  RealTimeTableWriter table;
  table.Row(kSampleVersusRaceSeconds * 1000, Timed(kRaceStartLabel, 0, "OPENING"));
  return table.Bytes();
}

// The goal: on the machine of player n (flag 193 + n) arriving there, while
// the race still runs, sets that player's win and then the race's end; the
// flags go to every other machine in that order.
std::vector<uint8_t> GoalRows() {
  FieldEventWriter events;
  for (int n = 0; n < kPlayers; ++n) {
    for (int32_t flag : {kFirstWinnerFlag + n, kRaceEndedFlag}) {
      tagCscvFieldEvent& row = events.Add(kGoalTile, kRaceFlagsRow, tagCscvFieldEvent::kOnArrival);
      row.requiredFlag = kFirstPlayerMarkFlag + n;
      row.forbiddenFlag = kRaceEndedFlag;
      row.setFlag = flag;
    }
  }
  return events.Bytes();
}

// Whoever set the race's end (this machine or another one), the end label
// starts once the flag is seen.
std::vector<uint8_t> RaceEventList() {
  EventListWriter list;
  list.Add(EventListRow::kAtLoad, EventListRow::kReserve, {0, static_cast<float>(kRaceEndedFlag), 0, 0},
           kSampleVersusEndLabel);
  return list.Bytes();
}

std::vector<uint8_t> NoEncounters() {
  EncounterTableWriter encounters;
  encounters.Add({0});
  return encounters.Bytes();
}

std::vector<uint8_t> RaceDictionary(int32_t id) {
  constexpr int32_t kSlime = 1;
  MonsterTeamWriter teams;
  teams.Add({kSlime});
  ContainerWriter dictionary;
  dictionary.Add(RaceName("s%02d_rtt", id), "", RaceTimeTable());
  dictionary.Add(RaceName("s%02d_urtt", id), "", RaceScript());
  dictionary.Add(RaceName("s%02d_fev", id), "", GoalRows());
  dictionary.Add(RaceName("s%02d_evl", id), "", RaceEventList());
  dictionary.Add(RaceName("s%02d_enc", id), "", NoEncounters());
  dictionary.Add(RaceName("s%02d_mon", id), "", teams.Bytes());
  // No town on the race field; its town and caravan rows are the caravan's stop.
  dictionary.Add(RaceName("town%02d", id), "", SampleCaravanTown());
  dictionary.Add(RaceName("cara%02d", id), "", SampleCaravanTown());
  return dictionary.Bytes();
}

// A total-time table: at its end (the elapsed total time of the race) the
// owner is asked to tell every machine, whose script then starts "adhoc_even".
std::vector<uint8_t> TotalTimeTable(int32_t seconds) {
  RealTimeTableWriter table;
  table.Row(seconds * 1000, Timed(kRaceQuestControl, kOnlineTimeOver, "adhoc_even"));
  return table.Bytes();
}

}  // namespace

std::vector<std::string> SampleVersusRaceStartText() {
  std::vector<std::string> lines;
  const char* keys[kPlayers][2] = {{"posX=", "posY="}, {"pos2X=", "pos2Y="}, {"pos3X=", "pos3Y="}, {"pos4X=", "pos4Y="}};
  for (int n = 0; n < kPlayers; ++n) {
    lines.push_back(keys[n][0] + std::to_string(kStarts[n].x));
    lines.push_back(keys[n][1] + std::to_string(kStarts[n].y));
  }
  lines.push_back("time=" + std::to_string(kSampleVersusRaceSeconds));
  return lines;
}

void SampleVersusRaceGoal(int* x, int* y) {
  *x = kGoalX;
  *y = kGoalY;
}

void BuildSampleVersusRace(SampleTree& tree) {
  const int32_t id = kSampleVersusRaceStage;
  tree.AddFile(RaceName("res/mapdata/yushaMap/Stage%02d.smp", id), RaceMap());
  const std::vector<uint8_t> dictionary = RaceDictionary(id);
  for (const char* language : SampleTree::kLanguages) {
    tree.AddFile(std::string("res/cscv/cscv_") + language + RaceName("_s%03d.dct", id), dictionary);
  }
  // Both end the race before its stage time runs out; rule 0 gives the shorter one.
  tree.AddGlobalTable("Total_DoriVelk_rtt.dat", TotalTimeTable(kSampleVersusRaceSeconds - 60));
  tree.AddGlobalTable("Total_DoriZemra_rtt.dat", TotalTimeTable(kSampleVersusRaceSeconds - 30));
}

}  // namespace hgtools
