// Sample balance, texture-coordinate and animation tables of the global dictionary.
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "tools/sample/SampleBalanceRow.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleSystemUI.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/AnimationTableWriter.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {
namespace {

// "tagCscvBallance": the hero balance and the texture coordinates.
struct BalanceRow {
  char name[32];
  float value[4];
};
static_assert(sizeof(BalanceRow) == 48);

struct BalanceValues {
  const char* name;
  float value[4];
};

// Rows by index; the hero reads them by position (row 0's first value is the
// encounter interval), and one by name. The first prayer costs less than a
// stage's starting gold minus the herb, so a herb and a prayer both fit.
constexpr BalanceValues kHeroBalance[] = {
    {"EncounterSteps", {3, 0, 0, 0}},   {"Reserved01", {}},
    {"GoddessPrice", {50, 100, 0, 0}}, {"SkyScrollMs", {10000, 0, 0, 0}},
    {"TimeRestoreFrames", {60, 0, 0, 0}}, {"BaseMAXHP", {100, 0, 0, 0}},
    {"BaseATK", {12, 0, 0, 0}},         {"BaseDEF", {8, 0, 0, 0}},
    {"BaseWEIGHT", {10, 0, 0, 0}},      {"BaseSPEED", {10, 0, 0, 0}},
    {"BaseHIT", {90, 0, 0, 0}},         {"BaseDODGE", {5, 0, 0, 0}},
    {"BaseATTRIBUTE", {0, 0, 0, 0}},    {"StartGold", {100, 0, 0, 0}},
    {"StartEXP", {0, 0, 0, 0}},         {"Reserved15", {}},
    {"BaseDamage", {5, 0, 0, 0}},       {"SpeedFactor", {1, 0, 0, 0}},
    {"KnockCurve", {10, 5, 40, 0}},     {"Critical", {0, 1.5f, 0, 0}},
    {"ExpCurve", {10, 5, 0, 0}},        {"GrowHpAtkDef", {10, 2, 1, 0}},
    {"GrowSpdHitDodge", {1, 1, 1, 0}},  {"BattleZoom", {1.0f, 1.5f, 0, 0}},
    {"DungeonZoom", {1.0f, 1.5f, 0, 0}}, {"HeroHitBox", {12, 12, 24, 0}},
    {"BounceWall", {206, 0.5f, 0.3f, 0}}, {"Reserved27", {}},
    {"Reserved28", {}},                 {"Reserved29", {}},
    {"KnockBack", {30, 5, 10, 0}},      {"SpeedClass", {6, -6, 0, 0}},
    {"MoveField", {2.0f, 3.0f, 4.0f, 0}}, {"MoveBattle", {1.5f, 2.5f, 3.5f, 0}},
    {"StunFrames", {5, 30, 0, 0}},      {"DashPeriod", {0, 10, 0, 0}},
    {"CureMoneyRatio", {1.0f, 0, 0, 0}},
};

std::vector<uint8_t> HeroBalance(float scale) {
  TableWriter table(sizeof(BalanceRow));
  for (const BalanceValues& values : kHeroBalance) {
    BalanceRow row{};
    SetText(row.name, values.name);
    for (int i = 0; i < 4; ++i) row.value[i] = values.value[i] * scale;
    table.AddRecord(row);
  }
  return table.Bytes();
}

// The text device's number glyphs: the 18 rows from "Num_0" on, in the order
// the device reads them, where the system sheet draws them.
void AddNumberGlyphRows(TableWriter& table) {
  static constexpr const char* kNames[] = {
      "Num_0", "Num_1", "Num_2", "Num_3", "Num_4", "Num_5", "Num_6", "Num_7", "Num_8",
      "Num_9", "Num_Minus", "Num_Comma", "Num_L", "Num_V", "Num_H", "Num_P", "Num_G", "Num_Slash",
  };
  static_assert(std::size(kNames) == std::size(kNumberGlyphs) - 1);
  for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
    BalanceRow row{};
    SetText(row.name, kNames[i]);
    row.value[0] = static_cast<float>(i % 9 * kNumberGlyphWidth);
    row.value[1] = static_cast<float>(kNumberGlyphTop + i / 9 * kNumberGlyphHeight);
    row.value[2] = static_cast<float>(kNumberGlyphWidth);
    row.value[3] = static_cast<float>(kNumberGlyphHeight);
    table.AddRecord(row);
  }
}

// The 134 system UI parts as 16 x 16 cells of a 256-wide sheet, in half-size
// pixels, then the number glyphs.
std::vector<uint8_t> TextureCoordinates() {
  constexpr int kParts = 134;
  constexpr int kColumns = 16;
  TableWriter table(sizeof(BalanceRow));
  for (int i = 0; i < kParts; ++i) {
    BalanceRow row{};
    SetText(row.name, "SysUI" + std::to_string(i));
    row.value[0] = static_cast<float>(i % kColumns * 16);
    row.value[1] = static_cast<float>(i / kColumns * 16);
    row.value[2] = 16.0f;
    row.value[3] = 16.0f;
    table.AddRecord(row);
  }
  AddNumberGlyphRows(table);
  // The HUD's gold glyphs, in sheet pixels.
  BalanceRow gold{};
  SetText(gold.name, "Gold_0");
  gold.value[0] = static_cast<float>(kGoldGlyphLeft);
  gold.value[1] = static_cast<float>(kGoldGlyphTop);
  gold.value[2] = static_cast<float>(kGoldGlyphWidth);
  gold.value[3] = static_cast<float>(kGoldGlyphHeight);
  table.AddRecord(gold);
  return table.Bytes();
}

// The hero's walk: four frames of a 32-unit cell per direction, looping, and
// a standing frame that stops. Rows count in half-size units of a 256 x 256 sheet.
std::vector<uint8_t> HeroAnimations() {
  AnimationTableWriter table;
  const char* const kDirections[] = {"Down", "Left", "Right", "Up"};
  for (int direction = 0; direction < 4; ++direction) {
    std::vector<AnimationFrame> frames;
    for (int frame = 0; frame < 4; ++frame) {
      frames.push_back({.u = static_cast<float>(frame * 32), .v = static_cast<float>(direction * 32), .w = 32,
                        .h = 32, .hold = 8, .type = frame == 3 ? tagAnimationTable::kLoop : AnimationTableWriter::kNext});
    }
    table.Add(std::string("Hero") + kDirections[direction], frames);
  }
  table.Add("HeroStop", {{.w = 32, .h = 32, .hold = 1, .type = tagAnimationTable::kStop}});
  return table.Bytes();
}

// The shared animations of the UI designs. Every rectangle is a 16-unit cell
// of the top rows of a 256 x 256 sheet of 32-pixel cells (the common pack's
// "addUI"): in half-size units it is one cell, in the sheet's own pixels a
// quarter of one, so both kinds of design draw inside the sheet.
std::vector<uint8_t> CommonAnimations() {
  auto cell = [](int column, int row, int hold, int32_t type, int32_t event = -1) {
    return AnimationFrame{.u = static_cast<float>(column * 16), .v = static_cast<float>(row * 16), .w = 16, .h = 16,
                          .hold = hold, .type = type, .event = event};
  };
  constexpr int32_t kNext = AnimationTableWriter::kNext;
  AnimationTableWriter table;
  // Round and round: a cursor or a waiting mark.
  table.Add("UI_Loop", {cell(0, 0, 8, kNext), cell(1, 0, 8, kNext), cell(2, 0, 8, kNext),
                        cell(3, 0, 8, tagAnimationTable::kLoop)});
  // Plays once and frees its slot: a flash.
  table.Add("UI_Flash", {cell(4, 0, 4, kNext), cell(5, 0, 4, kNext), cell(6, 0, 4, tagAnimationTable::kEnd, 1)});
  // Pops up and stays on its last frame.
  table.Add("UI_Pop", {cell(0, 1, 3, kNext), cell(1, 1, 3, kNext), cell(2, 1, 1, tagAnimationTable::kStop)});
  // The town's news marker bobbing over its board: two 32-pixel frames of texture 65.
  auto marker = [](int frame, int32_t type) {
    return AnimationFrame{.u = static_cast<float>(frame * 32), .v = 0.0f, .w = 32, .h = 32, .hold = 15, .type = type,
                          .event = -1};
  };
  table.Add("TownNews", {marker(0, kNext), marker(1, tagAnimationTable::kLoop)});
  AddSampleGalleryAnimations(table);
  return table.Bytes();
}

}  // namespace

void BuildSampleTables(SampleTree& tree) {
  tree.AddGlobalTable("doriBallance.dat", HeroBalance(1.0f));
  tree.AddGlobalTable("doriBallance_hard.dat", HeroBalance(1.5f));
  tree.AddGlobalTable("SatanBallance.dat", SampleSatanBalance(false));
  tree.AddGlobalTable("SatanBallanceHard.dat", SampleSatanBalance(true));
  tree.AddGlobalTable("texUV.dat", TextureCoordinates());
  tree.AddGlobalTable("HeroanimTbl.dat", HeroAnimations());
  tree.AddGlobalTable("commonAnimTbl.dat", CommonAnimations());
}

}  // namespace hgtools
