// The knight sample stages: the stage table of thirty rows, the trigger table, every stage's dictionary (time table and label scripts) and the one field map they share.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "modes/knight/root/KnightRecords.h"
#include "tools/sample/SampleKnight.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/KnightEventListWriter.h"
#include "tools/writers/KnightMapSettingWriter.h"
#include "tools/writers/TextField.h"
#include "tools/writers/TileMapWriter.h"

namespace hgtools {
namespace {

namespace kss = knightsample;
using KnightEventRow = KNIGHT_EVENTLIST;

// Script commands and their parameters.
constexpr int32_t kKnightCmdMessage = 0;
constexpr int32_t kKnightBanner = 6;
constexpr int32_t kKnightCmdLabel = 13;
constexpr int32_t kKnightCmdSpell = 22;
constexpr int32_t kKnightCastSpell = 1;
// Trigger ids: the reinforcements, the sage's glow, the half-time flag.
constexpr int32_t kKnightReinforce = 3;
constexpr int32_t kKnightGlow = 4;
constexpr int32_t kKnightHalfTime = 6;
constexpr int32_t kKnightHalfTimeFlag = 120;
constexpr int32_t kKnightGlowEffect = 23;

constexpr int kKnightMapWidth = 24;
constexpr int kKnightMapHeight = 16;
constexpr uint8_t kKnightNoUnit = 255;

struct KnightPlacement {
  int x;
  int y;
  int32_t unit;
};

// The knight and the sage start on the left, inside the chant ring; the
// walkers, a shooter, a den and a bell wait to the right, the weapons lie
// between. In the far corners a Rosea poses and a Greard waits to glide, and
// a Bullwood stands by a fence.
constexpr KnightPlacement kKnightPlacements[] = {
    {3, 8, knightunitid::kKnight},  {4, 8, knightunitid::kSage},
    {12, 3, kss::kFirstWalker + 0}, {14, 12, kss::kFirstWalker + 1},
    {17, 5, kss::kFirstWalker + 2}, {19, 10, kss::kFirstWalker + 3},
    {16, 8, kss::kFirstWalker + 4}, {20, 13, kss::kFirstWalker + 5},
    {21, 3, kss::kShooter},         {20, 7, kss::kNest},
    {10, 13, kss::kBell},           {7, 5, kss::kToolGround},
    {7, 11, kss::kToolGround + 1},  {9, 8, kss::kToolGround + 2},
    {22, 2, kss::kRosea},           {22, 14, kss::kGreard},
    {18, 13, kss::kBullwood},       {16, 13, kss::kStandingFence},
};
// The ring of chant tiles around the sage's start.
constexpr int kKnightChantX = 4;
constexpr int kKnightChantY = 8;
constexpr int kKnightChantRadius = 2;
// The column the knight crosses into the foes' half.
constexpr int kKnightAreaColumn = 11;

// The chant's rows, due as it falls: a banner and the opening label at
// once, reinforcements, the glow and a flag at half time, and the spell when
// the chant is complete.
std::vector<uint8_t> KnightTimeTable() {
  RealTimeTableWriter table;
  table.Row(30000, TimedCommand(kKnightCmdMessage, kKnightBanner, "", "Protect the sage!"));
  table.Row(30000, TimedCommand(kKnightCmdLabel, 0, "Opening"));
  TimedRow reinforce = TimedCommand(kKnightCmdMessage, 0);
  reinforce.triggerId = kKnightReinforce;
  table.Row(20000, reinforce);
  TimedRow half = TimedCommand(kKnightCmdMessage, 0);
  half.triggerId = kKnightHalfTime;
  table.Row(15000, half);
  TimedRow glow = TimedCommand(kKnightCmdMessage, kKnightBanner, "", "The chant is nearly done!");
  glow.required = kKnightHalfTimeFlag;
  glow.triggerId = kKnightGlow;
  table.Row(5000, glow);
  table.Row(0, TimedCommand(kKnightCmdSpell, kKnightCastSpell));
  return table.Bytes();
}

ScriptRow KnightBannerRow(const char* text) {
  ScriptRow row;
  row.kind = kKnightCmdMessage;
  row.sub = kKnightBanner;
  row.texts[1] = text;
  return row;
}

// The labels: the opening (or the replay's) and the area's.
std::vector<uint8_t> KnightScript(bool replay) {
  UnrealTimeTableWriter script;
  ScriptRow opening = KnightBannerRow(replay ? "Once more, knight!" : "Keep the beasts from her!");
  opening.weight = 30;
  script.Label("Opening", opening);
  script.Label(kSampleKnightAreaLabel, KnightBannerRow("The den lies ahead."));
  return script.Bytes();
}

std::string KnightFormat(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string SampleKnightDictionaryPath(int stage, const char* language) {
  char path[64];
  std::snprintf(path, sizeof path, "res/cscv_knight/cscv_%s_s%03d.dct", language, stage + 1);
  return path;
}

std::vector<uint8_t> SampleKnightMap() {
  TileMapWriter map(kKnightMapWidth, kKnightMapHeight);
  map.Fill(3, kKnightNoUnit);
  map.Fill(5, kSampleSatanGrassChip);
  auto wall = [&](int x, int y) {
    map.Set(2, x, y, kSampleKnightWallTerrain);
    map.Set(4, x, y, kSampleSatanWallChip);
  };
  for (int x = 0; x < kKnightMapWidth; ++x) {
    wall(x, 0);
    wall(x, kKnightMapHeight - 1);
  }
  for (int y = 0; y < kKnightMapHeight; ++y) {
    wall(0, y);
    wall(kKnightMapWidth - 1, y);
  }
  // A few rocks in the middle of the field.
  for (int y = 5; y <= 7; ++y) wall(14, y);
  for (int x = 1; x < kKnightMapWidth - 1; ++x) map.Set(5, x, kKnightChantY, kSampleSatanPathChip);
  for (int y = kKnightChantY - kKnightChantRadius; y <= kKnightChantY + kKnightChantRadius; ++y) {
    for (int x = kKnightChantX - kKnightChantRadius; x <= kKnightChantX + kKnightChantRadius; ++x) {
      map.Set(1, x, y, kSampleKnightChantTile);
    }
  }
  for (int y = 1; y < kKnightMapHeight - 1; ++y)
    map.Set(0, kKnightAreaColumn, y, static_cast<uint8_t>(kSampleKnightArea));
  for (const KnightPlacement& unit : kKnightPlacements) map.Set(3, unit.x, unit.y, static_cast<uint8_t>(unit.unit));
  return map.Bytes();
}

std::vector<uint8_t> SampleKnightStageDictionary() {
  ContainerWriter dictionary;
  dictionary.Add(kSampleKnightRtt, "", KnightTimeTable());
  dictionary.Add(kSampleKnightUtt, "", KnightScript(false));
  dictionary.Add(kSampleKnightUttAgain, "", KnightScript(true));
  return dictionary.Bytes();
}

std::vector<uint8_t> SampleKnightEvents() {
  KnightEventListWriter events;
  // The area column starts its label; the id is also its flag.
  events.Add(kSampleKnightArea, KnightEventRow::kReserve, {}, kSampleKnightAreaLabel);
  // Two more wolves at the far end of the field (tile units).
  events.Add(kKnightReinforce, KnightEventRow::kSpawn, {20, 4, static_cast<float>(kss::kFirstWalker + 1), 2}, "CHIP");
  events.Add(kKnightGlow, KnightEventRow::kEffect, {0, -16, static_cast<float>(kKnightGlowEffect), 30}, "Object");
  events.Add(kKnightHalfTime, KnightEventRow::kFlag, {static_cast<float>(kKnightHalfTimeFlag), -1, 0, 0});
  return events.Bytes();
}

std::vector<uint8_t> SampleKnightStageSettings() {
  KnightMapSettingWriter stages;
  for (int stage = 0; stage < kSampleKnightStageCount; ++stage) {
    KNIGHT_MAPSETTING& row = stages.Add(stage, KnightFormat("Meadow %d", stage + 1), kSampleKnightMap);
    SetText(row.description, "Guard the sage while\nshe chants her spell.");
    // The stage select's marker: a 32-pixel cell of the map sheet, eight to a
    // row above its sky bands.
    row.marker[0] = stage % 8 * 32;
    row.marker[1] = stage / 8 * 32;
    row.marker[2] = 32;
    row.marker[3] = 32;
    KnightMapSettingWriter::SetScripts(row, kSampleKnightRtt, kSampleKnightUtt, kSampleKnightUttAgain);
    KnightMapSettingWriter::SetRankTimes(row, {40 + stage, 60 + stage, 90 + stage, 120 + stage});
  }
  return stages.Bytes();
}

void BuildSampleKnightStages(SampleTree& tree) {
  tree.AddGlobalTable(kSampleKnightStageTable, SampleKnightStageSettings());
  tree.AddGlobalTable(kSampleKnightEventTable, SampleKnightEvents());
  tree.AddFile(std::string(kSampleKnightMapFolder) + kSampleKnightMap, SampleKnightMap());
  // Every stage plays the same field and scripts, each from its own dictionary.
  const std::vector<uint8_t> dictionary = SampleKnightStageDictionary();
  for (int stage = 0; stage < kSampleKnightStageCount; ++stage) {
    for (const char* language : SampleTree::kLanguages)
      tree.AddFile(SampleKnightDictionaryPath(stage, language), dictionary);
  }
}

}  // namespace hgtools
