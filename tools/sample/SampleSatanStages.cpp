// The evil-lord sample campaign's stages: the stage table, the common label script, each stage's dictionary (time table, label script, trigger list) and its tile map.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "modes/evillord/root/SatanRecords.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EventListWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/SatanMapSettingWriter.h"
#include "tools/writers/TextField.h"
#include "tools/writers/TileMapWriter.h"

namespace hgtools {
namespace {

// Event commands of the battle's script and their parameters.
constexpr int32_t kSatanCmdMessage = 0;
constexpr int32_t kSatanMessageLog = 0;
constexpr int32_t kMessageBanner = 6;
constexpr int32_t kCmdLabel = 13;
constexpr int32_t kCmdTimerView = 17;
constexpr int32_t kCmdShake = 27;
constexpr int32_t kOn = 3;
// Trigger types of the stage's trigger list.
constexpr int32_t kTriggerEffect = 1;
constexpr int32_t kTriggerFlag = 2;
constexpr int32_t kTriggerSpawn = 10;
constexpr int32_t kTriggerReserve = 16;
// Trigger ids: the hint tile's reservation, the reinforcements, the
// goddess's glow (her unit's trigger value) and the half-time flag.
constexpr int32_t kHintTrigger = 1;
// This number ties a time table row to its entry in TriggerList; the half-time number below works
// the same way. Both places use the constant, so a change here keeps them together.
constexpr int32_t kReinforceTrigger = 3;
constexpr int32_t kGlowTrigger = 4;
constexpr int32_t kHalfTimeTrigger = 5;
// A battle-local flag set at half time; a later row waits for it.
constexpr int32_t kHalfTimeFlag = 120;
constexpr int32_t kClearEffect = 23;

// Marks a tile without a unit on the map's unit layer. Unit numbers are stored there as single
// bytes, so no unit may have the number 255 or more.
constexpr uint8_t kEmpty = 255;

struct Placement {
  int x;
  int y;
  int32_t unit;
};

// One stage's layout in tiles, counted from 0 at the top-left corner. SampleSatanMap puts walls on
// the outer ring, so units and the hint tile belong within 1 to width - 2 and 1 to height - 2.
struct SatanStage {
  int width;
  int height;
  // The commander must come first, and the list must not be empty: SampleSatanMap takes the row of
  // the path from the front entry.
  std::vector<Placement> units;
  int hintX;  // the tile that starts the "Hint" label
  int hintY;
  std::vector<Placement> innerWalls;  // unit unused
};

// Stage numbers count from 0, and any number other than 0, 1 or 2 gets the last layout. The
// entries at kFireOrb + 1 to + 3 rely on the four unit numbers from kFireOrb on following one
// another.
SatanStage SatanStageOf(int stage) {
  namespace u = satanunit;
  switch (stage) {
    case 0:  // walk right into the minister to win at once
      return {15, 9,
              {{2, 4, u::kCommander}, {4, 4, u::kMinister}, {10, 2, u::kSoldier}, {11, 6, u::kWolf},
               {7, 7, u::kGoddess}, {7, 1, u::kImp}},
              6, 4, {}};
    case 1:
      return {20, 10,
              {{2, 5, u::kCommander}, {15, 5, u::kVizier}, {8, 2, u::kSoldier}, {8, 7, u::kSoldier},
               {12, 3, u::kArcher}, {5, 2, u::kFireOrb}, {10, 5, u::kGoddess}},
              5, 5, {}};
    case 2:
      return {22, 12,
              {{2, 6, u::kCommander}, {18, 6, u::kMinister}, {14, 6, u::kChampion}, {12, 3, u::kArcher},
               {12, 9, u::kArcher}, {8, 4, u::kWolf}, {8, 8, u::kWolf}, {4, 2, u::kFireOrb + 1},
               {10, 10, u::kGoddess}},
              5, 6, {}};
    default:
      return {24, 14,
              {{2, 7, u::kCommander}, {20, 3, u::kMinister}, {20, 11, u::kVizier}, {16, 7, u::kChampion},
               {13, 4, u::kSoldier}, {13, 10, u::kSoldier}, {8, 3, u::kWolf}, {8, 11, u::kWolf},
               {17, 2, u::kArcher}, {17, 12, u::kArcher}, {21, 7, u::kFort}, {5, 3, u::kFireOrb + 2}, {5, 11, u::kFireOrb + 3},
               {12, 7, u::kGoddess}},
              6, 7,
              {{10, 2, 0}, {10, 3, 0}, {10, 4, 0}, {10, 10, 0}, {10, 11, 0}, {10, 12, 0}}};
  }
}

// The format must hold exactly one int conversion. Results longer than 63 characters are cut off,
// so this is for short names such as "SatanS00_Hint".
std::string Format(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Builds a log row from the name of a string, not from its wording. The weight keeps its default;
// callers that need another set it on the returned row.
ScriptRow SatanMessage(const std::string& name) {
  ScriptRow row;
  row.kind = kSatanCmdMessage;
  row.sub = kSatanMessageLog;
  row.texts[0] = name;
  return row;
}


// The countdown's rows, due as it falls: the timer shown and the opening
// script at the start, reinforcements, a flag at half time that a later
// row waits for, and a banner for the last five seconds.
std::vector<uint8_t> TimeTable() {
  // Times are milliseconds left on the countdown, so rows are added from 30000 downwards and half
  // time is 15000. The table does not depend on the stage; what differs between stages is in the
  // trigger list and the label script.
  RealTimeTableWriter table;
  table.Row(30000, TimedCommand(kCmdTimerView, kOn));
  table.Row(30000, TimedCommand(kCmdLabel, 0, "Opening"));
  TimedRow reinforce = TimedCommand(kSatanCmdMessage, kSatanMessageLog, "SatanReinforce");
  reinforce.triggerId = kReinforceTrigger;
  table.Row(25000, reinforce);
  TimedRow half = TimedCommand(kSatanCmdMessage, kSatanMessageLog, "SatanHalfTime");
  half.triggerId = kHalfTimeTrigger;
  table.Row(15000, half);
  TimedRow hurry = TimedCommand(kSatanCmdMessage, kSatanMessageLog, "SatanHurry");
  // Closes a chain: the row at 15000 names kHalfTimeTrigger, whose entry in TriggerList carries
  // flag 120, and this row requires that flag. Removing either earlier link, or moving this row
  // above 15000, would leave it waiting for a flag that has not been set.
  hurry.required = kHalfTimeFlag;
  table.Row(10000, hurry);
  // The banner shows its text as it stands (log lines are looked up in the string list).
  table.Row(5000, TimedCommand(kSatanCmdMessage, kMessageBanner, "", "Five seconds left!"));
  return table.Bytes();
}

// The stage's labels: its opening lines (or the replay's) and the hint tile's.
std::vector<uint8_t> SatanStageScript(int stage, bool replay) {
  // The label names are the link to the rest: "Opening" is called by the first rows of the time
  // table and "Hint" by the hint trigger, so both the normal and the replay script must define
  // them.
  UnrealTimeTableWriter script;
  if (replay) {
    script.Label("Opening", SatanMessage("SatanReplay"));
  } else {
    ScriptRow first = SatanMessage(Format("SatanS%02d_Opening1", stage));
    first.weight = 30;
    script.Label("Opening", first);
    // This row has no label of its own and continues "Opening", so it has to be added before the
    // "Hint" label.
    script.Row(SatanMessage(Format("SatanS%02d_Opening2", stage)));
  }
  script.Label("Hint", SatanMessage(Format("SatanS%02d_Hint", stage)));
  return script.Bytes();
}

std::vector<uint8_t> TriggerList(int stage, const SatanStage& layout) {
  EventListWriter triggers;
  // The hint passes through three places: the map stores this id on the hint tile, this entry
  // names the label, and SatanStageScript defines it.
  triggers.Add(kHintTrigger, kTriggerReserve, {}, "Hint");
  // The reinforcements' place follows from the map size, two columns inside the right wall and at
  // mid-height. The height is halved as an integer before the cast, so stage 0, at 15 by 9, gives
  // (12, 4) and not 4.5.
  const float reinforceX = static_cast<float>(layout.width - 3);
  const float reinforceY = static_cast<float>(layout.height / 2);
  triggers.Add(kReinforceTrigger, kTriggerSpawn,
               {reinforceX, reinforceY, static_cast<float>(satanunit::kSoldier), static_cast<float>(1 + stage)},
               "CHIP");
  triggers.Add(kGlowTrigger, kTriggerEffect, {0, -16, static_cast<float>(kClearEffect), 30}, "Object");
  triggers.Add(kHalfTimeTrigger, kTriggerFlag, {static_cast<float>(kHalfTimeFlag), -1, 0, 0});
  return triggers.Bytes();
}

}  // namespace

std::string SampleSatanMapName(int stage) { return Format("satan%02d.smp", stage); }

// Stage 0 with "rtt" gives "satan00_rtt". The dictionary and the stage settings both build their
// names here, so an entry and the reference to it cannot drift apart.
std::string SampleSatanTableName(int stage, const char* what) { return Format("satan%02d_", stage) + what; }

// File numbers start at 1 while stages count from 0: stage 0 ends in "_s001.dct". The language
// appears once, in the file's name.
std::string SampleSatanDictionaryPath(int stage, const char* language) {
  char path[64];
  std::snprintf(path, sizeof path, "res/cscv_satan/cscv_%s_s%03d.dct", language, stage + 1);
  return path;
}

std::vector<uint8_t> SampleSatanMap(int stage) {
  const SatanStage layout = SatanStageOf(stage);
  TileMapWriter map(static_cast<uint16_t>(layout.width), static_cast<uint16_t>(layout.height));
  // Both fills cover their whole layer, so they must come before the single tiles; run later, they
  // would wipe out the units and the path.
  map.Fill(3, kEmpty);
  map.Fill(5, kSampleSatanGrassChip);
  // A wall needs both layers: the terrain on layer 2 and the picture on layer 4. The corners are
  // set twice with the same values, which changes nothing.
  auto wall = [&](int x, int y) {
    map.Set(2, x, y, kSampleSatanWallTerrain);
    map.Set(4, x, y, kSampleSatanWallChip);
  };
  for (int x = 0; x < layout.width; ++x) {
    wall(x, 0);
    wall(x, layout.height - 1);
  }
  for (int y = 0; y < layout.height; ++y) {
    wall(0, y);
    wall(layout.width - 1, y);
  }
  // In the last stage these close column 10 at rows 2 to 4 and 10 to 12. Rows 5 to 9 stay open
  // between them, and the path along row 7 runs through that gap.
  for (const Placement& inner : layout.innerWalls) wall(inner.x, inner.y);
  // A path from the commander across the map.
  const Placement& lord = layout.units.front();
  // Replaces the grass on layer 5 from wall to wall, leaving out the two side columns.
  for (int x = 1; x < layout.width - 1; ++x) map.Set(5, x, lord.y, kSampleSatanPathChip);
  for (const Placement& unit : layout.units) map.Set(3, unit.x, unit.y, static_cast<uint8_t>(unit.unit));
  // Layer 0 holds trigger ids, not unit or picture numbers; this one must match the first entry of
  // TriggerList.
  map.Set(0, layout.hintX, layout.hintY, static_cast<uint8_t>(kHintTrigger));
  return map.Bytes();
}

std::vector<uint8_t> SampleSatanStageDictionary(int stage) {
  ContainerWriter dictionary;
  dictionary.Add(SampleSatanTableName(stage, "rtt"), "", TimeTable());
  dictionary.Add(SampleSatanTableName(stage, "utt"), "", SatanStageScript(stage, false));
  // Just stage 0 has a replay script. SampleSatanStageSettings names it under the same condition,
  // so the two must change together.
  if (stage == 0) dictionary.Add(SampleSatanTableName(stage, "utt_again"), "", SatanStageScript(stage, true));
  dictionary.Add(SampleSatanTableName(stage, "evl"), "", TriggerList(stage, SatanStageOf(stage)));
  return dictionary.Bytes();
}

std::vector<uint8_t> SampleSatanStageSettings() {
  struct Place {
    const char* title;
    const char* description;
    int32_t x;
    int32_t y;
  };
  // There are four entries, so a smaller stage count does not compile, while a larger one would
  // leave null titles and descriptions for the added stages.
  constexpr Place kPlaces[kSampleSatanStageCount] = {
      {"Meadow Keep", "A minister hides behind\nthe meadow's walls.", 120, 400},
      {"Border Fort", "The vizier flees from you.\nCatch him before time runs out.", 300, 330},
      {"Champion's Road", "A champion guards the road.\nArchers watch from the hills.", 480, 250},
      {"Royal Castle", "The king's last ministers\nwait inside the castle.", 600, 120},
  };
  SatanMapSettingWriter stages;
  for (int stage = 0; stage < kSampleSatanStageCount; ++stage) {
    // Add returns a reference, so the assignments below fill the row inside the writer; a plain
    // copy here would lose them.
    SATAN_MAPSETTING& row = stages.Add(stage, kPlaces[stage].title);
    row.scenario = stage + 1;
    SetText(row.description, kPlaces[stage].description);
    row.pointX = kPlaces[stage].x;
    row.pointY = kPlaces[stage].y;
    // The stages lie on one road: right from the keep, then up to the castle.
    switch (stage) {
      // Each link is entered from both ends, for instance 'r' to 1 here and 'l' to 0 in stage 1,
      // so that the road can be walked back.
      case 0: SatanMapSettingWriter::SetNeighbours(row, {{'r', 1}}); break;
      case 1: SatanMapSettingWriter::SetNeighbours(row, {{'l', 0}, {'r', 2}}); break;
      case 2: SatanMapSettingWriter::SetNeighbours(row, {{'l', 1}, {'u', 3}}); break;
      default: SatanMapSettingWriter::SetNeighbours(row, {{'d', 2}}); break;
    }
    const bool last = stage + 1 == kSampleSatanStageCount;
    // Each stage opens the next one; the last has no successor and carries the end token instead
    // of a stage number.
    SatanMapSettingWriter::SetOpenList(row, {last ? SATAN_MAPSETTING::kLastStageToken : stage + 1});
    // Each stage needs a bit of its own; its number serves, as it is unique.
    row.honourBit = stage;
    SetText(row.mapFile, SampleSatanMapName(stage));
    SetText(row.rttFile, SampleSatanTableName(stage, "rtt"));
    SetText(row.firstPlayUtt, SampleSatanTableName(stage, "utt"));
    if (stage == 0) SetText(row.afterClearUtt, SampleSatanTableName(stage, "utt_again"));
    SetText(row.eventList, SampleSatanTableName(stage, "evl"));
    SetText(row.bgm, kSampleSatanStageMusic);
    // Rank 5 under the first threshold, rank 1 from the fourth on.
    const int32_t slack = 4 * stage;
    // The thresholds must rise. Each stage adds four seconds to all of them: stage 0 has 8, 12, 18
    // and 24, stage 2 has 16, 20, 26 and 32.
    row.rankSeconds[0] = 8 + slack;
    row.rankSeconds[1] = 12 + slack;
    row.rankSeconds[2] = 18 + slack;
    row.rankSeconds[3] = 24 + slack;
  }
  return stages.Bytes();
}

// Holds the labels that are the same in every stage, and is therefore added once as a global table
// instead of going into each dictionary.
std::vector<uint8_t> SampleSatanCommonUtt() {
  UnrealTimeTableWriter script;
  ScriptRow clear = SatanMessage("SatanStageClear");
  clear.weight = 60;
  script.Label("Clear", clear);
  script.Label("LastEnemyKO", SatanMessage("SatanLastEnemy"));
  for (int kind = 0; kind < 4; ++kind) {
    ScriptRow shake;
    shake.kind = kCmdShake;
    shake.sub = kOn;
    shake.texts = {"30", "4", "2", ""};
    shake.weight = 30;
    // The kind gives both names, so kind 2 is label "Big4_02" with the string "SatanBig4_02". The
    // shake follows without a label and so belongs to the same one.
    script.Label(Format("Big4_%02d", kind), SatanMessage(Format("SatanBig4_%02d", kind)));
    script.Row(shake);
  }
  return script.Bytes();
}

void BuildSampleSatanStages(SampleTree& tree) {
  tree.AddGlobalTable(kSampleSatanStageTable, SampleSatanStageSettings());
  tree.AddGlobalTable(kSampleSatanCommonScript, SampleSatanCommonUtt());
  for (int stage = 0; stage < kSampleSatanStageCount; ++stage) {
    tree.AddFile(kSampleSatanMapFolder + SampleSatanMapName(stage), SampleSatanMap(stage));
    // Built once per stage and written under each language's path, so the languages share
    // identical bytes; the log rows carry string names, not wording.
    const std::vector<uint8_t> dictionary = SampleSatanStageDictionary(stage);
    for (const char* language : SampleTree::kLanguages) tree.AddFile(SampleSatanDictionaryPath(stage, language), dictionary);
  }
}

}  // namespace hgtools
