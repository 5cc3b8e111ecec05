// The princess sample data the mode's root loads: the stage rows, the common script, the stages' dictionaries, and the mode's pack with its language sheets (units and balance rows are SamplePrincessUnits.cpp's).
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "tools/sample/SampleClassicPacks.h"
#include "tools/sample/SampleFigures.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/EventTableWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/PrincessMapSettingWriter.h"
#include "tools/writers/TableWriter.h"

namespace hgtools {
namespace {

std::string PrincessStageName(const char* format, int stage) {
  char text[32];
  std::snprintf(text, sizeof text, format, stage);
  return text;
}

// One stage: its map, its direction, its scripts in its own dictionary and
// the result's thresholds, easier on the first.
struct PrincessStage {
  const char* caption;
  PRINCESS_MAPSETTING::ScrollDirection direction;
  int32_t finishMargin;
  std::array<int32_t, 4> seconds;
  std::array<int32_t, 4> knightsLost;
  std::array<int32_t, 4> score;
  const char* detail;
};
constexpr PrincessStage kPrincessStages[kSamplePrincessStageCount] = {
    {"The Meadow Road", PRINCESS_MAPSETTING::kRight, 96, {60, 90, 120, 180}, {0, 2, 5, 10}, {3000, 2000, 1000, 500},
     "Lead the princess east\nto the goddess's gate."},
    // Its map is as low as the first stage's, too low to scroll up or down,
    // so the pass is crossed westwards.
    {"The Snowy Pass", PRINCESS_MAPSETTING::kLeft, 64, {90, 120, 180, 240}, {1, 3, 6, 12}, {4000, 3000, 1500, 800},
     "Cross the pass before\nthe snow closes it."},
    {"Slime Hollow", PRINCESS_MAPSETTING::kRight, 96, {90, 120, 150, 210}, {1, 3, 6, 12}, {4000, 3000, 1500, 800},
     "A great slime bars\nthe hollow road."},
    {"The Slime Deeps", PRINCESS_MAPSETTING::kLeft, 96, {90, 120, 150, 210}, {1, 3, 6, 12}, {4500, 3200, 1600, 900},
     "Bigger still, and it\nsplits when struck."},
    {"Frog Marsh", PRINCESS_MAPSETTING::kRight, 96, {90, 120, 160, 220}, {1, 3, 7, 13}, {4500, 3200, 1600, 900},
     "Mind the giant frog\nin the reeds."},
    {"The Deep Mire", PRINCESS_MAPSETTING::kLeft, 96, {90, 130, 170, 230}, {2, 4, 7, 14}, {5000, 3500, 1800, 1000},
     "Its elder waits where\nthe mire is deepest."},
    {"Ember Gorge", PRINCESS_MAPSETTING::kRight, 96, {100, 140, 180, 240}, {2, 4, 8, 14}, {5000, 3500, 1800, 1000},
     "A jointed beast hangs\nflames across the gorge."},
    {"Dragon Ridge", PRINCESS_MAPSETTING::kRight, 96, {100, 140, 180, 240}, {2, 5, 8, 15}, {5500, 4000, 2000, 1100},
     "The dragon sweeps\nthe ridge with fire."},
    {"Dragon Peak", PRINCESS_MAPSETTING::kLeft, 96, {110, 150, 190, 250}, {2, 5, 9, 16}, {6000, 4200, 2200, 1200},
     "Its mate guards\nthe peak's last gate."},
    {"The Endless Field", PRINCESS_MAPSETTING::kRight, 96, {120, 160, 200, 260}, {3, 6, 10, 18}, {6500, 4500, 2400, 1300},
     "They keep coming.\nKeep the princess moving."},
};

// The script's setup of a stage's feature (command 30): where from the view's
// centre, the mode and three values; the stream takes the wolves' unit, how
// many may be alive and how many come in all.
struct PrincessFeatureSetup {
  const char* at;
  int32_t mode;
  std::array<const char*, 3> values;
};
constexpr PrincessFeatureSetup kPrincessFeatureSetups[kSamplePrincessFeatureKinds] = {
    {"0_-96", 0, {"0", "0", "0"}}, {"0_-96", 0, {"0", "0", "0"}}, {"0_-96", 0, {"0", "0", "0"}},
    {"0_-96", 0, {"0", "0", "0"}}, {"0_-64", 0, {"0", "0", "0"}}, {"0_0", 0, {"0", "0", "0"}},
    {"0_0", 0, {"0", "0", "0"}},   {"0_0", 0, {"31", "6", "40"}},
};
static_assert(kSamplePrincessFirstFeatureStage + kSamplePrincessFeatureKinds == kSamplePrincessStageCount);

// The map a stage plays on: its own for the first stages, stage 0's for the rest.
std::string PrincessStageMap(int stage) {
  return PrincessStageName("oujo%02d.map", stage < kSamplePrincessMapStages ? stage : 0);
}

// The castle at dawn: a sky in bands, the hills, the castle with its towers
// and a lit window, and the road leading to it.
ImageWriter PrincessOpeningPicture(uint32_t tint) {
  ImageWriter picture(256, 128, 0xFF302050u ^ tint);
  picture.Fill(0, 24, 256, 24, 0xFF604070u ^ tint).Fill(0, 48, 256, 24, 0xFFC07080u ^ tint);
  picture.Fill(0, 72, 256, 12, 0xFFF0B070u ^ tint);
  picture.Fill(0, 84, 256, 44, 0xFF305030u ^ tint).Fill(0, 80, 96, 8, 0xFF305030u ^ tint);
  picture.Fill(104, 40, 64, 48, 0xFF404050u ^ tint);
  picture.Fill(96, 24, 16, 64, 0xFF484858u ^ tint).Fill(160, 24, 16, 64, 0xFF484858u ^ tint);
  for (int x = 104; x < 168; x += 12) picture.Fill(x, 34, 8, 6, 0xFF404050u ^ tint);
  picture.Fill(130, 52, 8, 12, 0xFFFFE080u ^ tint).Fill(128, 72, 16, 16, 0xFF201818u ^ tint);
  picture.Fill(128, 88, 16, 40, 0xFFC0A070u ^ tint).Fill(120, 108, 32, 20, 0xFFC0A070u ^ tint);
  return picture;
}

constexpr int kPrincessFigureCell = 32;
constexpr SampleFigureColours kPrincessKnightColours{0xFF8090B0u, 0xFFC0C8D8u, 0xFFC03030u};

// A walking person's 2 x 4 block at (x, y): the columns the two walking
// frames, the rows the facings up, right, down and left.
void DrawPrincessWalker(ImageWriter& sheet, int x, int y, int pose, const SampleFigureColours& colours, uint32_t tint) {
  for (int facing = 0; facing < 4; ++facing) {
    for (int column = 0; column < 2; ++column) {
      // Frames 0 and 3 of a figure differ in both the bob and the feet.
      DrawSampleFigure(sheet, x + column * kPrincessFigureCell, y + facing * kPrincessFigureCell, pose, facing,
                       3 * column, colours, tint);
    }
  }
}

// A 48-pixel cell of the litter two knights carry her on, lengthwise across
// or along the cell; the second frame lifts the bearers' feet.
void DrawPrincessLitter(ImageWriter& sheet, int x, int y, bool across, int frame, uint32_t tint) {
  auto box = [&](int bx, int by, int w, int h, uint32_t argb) {
    if (!across) std::swap(bx, by), std::swap(w, h);
    sheet.Fill(x + bx - 1, y + by - 1, w + 2, h + 2, kSampleFigureOutline ^ tint);
    sheet.Fill(x + bx, y + by, w, h, argb ^ tint);
  };
  box(2, 30, 44, 3, 0xFF805030u);   // the poles
  box(2, 38, 44, 3, 0xFF805030u);
  box(12, 26, 24, 18, 0xFFC09050u);  // the seat
  box(14, 28, 20, 3, 0xFFE0C060u);
  for (int end : {0, 38}) {          // a bearer at each end, a step apart
    box(end + 1, 26 + frame, 8, 10, kPrincessKnightColours.body);
    box(end + 2, 20 + frame, 6, 6, kPrincessKnightColours.head);
    box(end + 2 + (frame == 0 ? 0 : 3), 38, 3, 3, kPrincessKnightColours.trim);
  }
}

// An arrow in flight toward the right, or up a cell of 16 x 32 for the
// upgrade levels' arrows.
void DrawPrincessArrow(ImageWriter& sheet, int x, int y, bool upright, uint32_t tint) {
  if (upright) {
    sheet.Fill(x + 7, y + 8, 2, 20, 0xFF906030u ^ tint).Fill(x + 5, y + 4, 6, 5, 0xFFD0D0E0u ^ tint);
    sheet.Fill(x + 5, y + 26, 6, 3, 0xFFF0F0F0u ^ tint);
    return;
  }
  sheet.Fill(x + 4, y + 15, 20, 2, 0xFF906030u ^ tint).Fill(x + 23, y + 13, 5, 6, 0xFFD0D0E0u ^ tint);
  sheet.Fill(x + 3, y + 13, 3, 6, 0xFFF0F0F0u ^ tint);
}

// Slot 18: the princess in her two dresses (a crown over her head) at
// (32, 0) and (96, 0), facing the player beside the name entry at (0, 64),
// the knights at (192, 0), a fallen knight at
// (224, 128), the litter's four ways at (0..191, 128..223), two cells
// each, and the arrows along the bottom: four spinning at (0, 224), the
// levels' at (128 + 16 level, 224).
ImageWriter PrincessFigureSheet(uint32_t tint) {
  ImageWriter sheet(256, 256, 0x00000000u);
  DrawPrincessWalker(sheet, 32, 0, 1, {0xFFF06020u, 0xFFF0D0B0u, 0xFFF0D040u}, tint);
  DrawPrincessWalker(sheet, 96, 0, 1, {0xFF90C0F0u, 0xFFF0D0B0u, 0xFFF0D040u}, tint);
  DrawSampleFigure(sheet, 0, 64, 1, 2, 0, {0xFFF06020u, 0xFFF0D0B0u, 0xFFF0D040u}, tint);
  DrawPrincessWalker(sheet, 192, 0, 0, kPrincessKnightColours, tint);
  DrawSampleFigure(sheet, 224, 128, 3, 1, 0, kPrincessKnightColours, tint);
  for (int frame = 0; frame < 2; ++frame) {
    for (int v : {128, 176}) {
      DrawPrincessLitter(sheet, 96 + 48 * frame, v, true, frame, tint);
      DrawPrincessLitter(sheet, 48 * frame, v, false, frame, tint);
    }
  }
  for (int spin = 0; spin < 4; ++spin) DrawPrincessArrow(sheet, spin * kPrincessFigureCell, 224, false, tint);
  for (int level = 0; level < 6; ++level) DrawPrincessArrow(sheet, 128 + 16 * level, 224, true, tint);
  return sheet;
}

// A round thing filling most of a cell: a coin, a rock, a puff.
void DrawPrincessDisc(ImageWriter& sheet, int x, int y, int radius, uint32_t argb, uint32_t tint) {
  for (int dy = -radius; dy <= radius; ++dy) {
    int half = 0;
    while ((half + 1) * (half + 1) + dy * dy <= radius * radius) ++half;
    sheet.Fill(x + 16 - half, y + 16 + dy, 2 * half + 1, 1, argb ^ tint);
  }
}

// Slot 21, 512 x 256 in 32-pixel cells: the enemies by behaviour kind along
// (0, 224), the stage monsters along (0, 160) and their breath from
// (160, 128), the goblin at (256, 0), and the coin at (64, 192) and the
// chests at (192, 192) and (224, 192). Each column of monsters wears a
// colour of its own, so neighbours tell apart.
ImageWriter PrincessUnitSheet(uint32_t tint) {
  ImageWriter sheet(512, 256, 0x00000000u);
  constexpr uint32_t kBodies[8] = {0xFF806040u, 0xFF707880u, 0xFF909090u, 0xFF8A6A4Au,
                                   0xFF503060u, 0xFF306040u, 0xFF80C0E0u, 0xFF705030u};
  for (int column = 0; column < 8; ++column) {
    const SampleFigureColours enemy{kBodies[column], 0xFF60A040u, 0xFFE03030u};
    DrawSampleFigure(sheet, column * kPrincessFigureCell, 224, 2, 2, 0, enemy, tint);
    const SampleFigureColours monster{kBodies[7 - column], 0xFFC04040u, 0xFFF0E040u};
    DrawSampleFigure(sheet, column * kPrincessFigureCell, 160, 0, 2, 0, monster, tint);
  }
  for (int x = 160; x < 256; x += kPrincessFigureCell) DrawPrincessDisc(sheet, x, 128, 8, 0xFFF08030u, tint);
  DrawSampleFigure(sheet, 256, 0, 2, 2, 0, {0xFF406030u, 0xFF80B050u, 0xFFE03030u}, tint);
  DrawPrincessDisc(sheet, 64, 192, 7, 0xFF806010u, tint);
  DrawPrincessDisc(sheet, 64, 192, 5, 0xFFF0D040u, tint);
  for (int chest = 0; chest < 2; ++chest) {
    const int x = 192 + 32 * chest;
    sheet.Fill(x + 5, 192 + 11, 22, 16, kSampleFigureOutline ^ tint).Fill(x + 6, 192 + 12, 20, 14, 0xFF905028u ^ tint);
    sheet.Fill(x + 6, 192 + 17, 20, 2, 0xFFE0C040u ^ tint);
    if (chest == 1) sheet.Fill(x + 8, 192 + 13, 16, 4, 0xFFF0E060u ^ tint);  // the gold inside
  }
  return sheet;
}

ImageWriter PrincessPictureFor(int slot, uint32_t tint) {
  if (slot == kSamplePrincessFigureSlot) return PrincessFigureSheet(tint);
  if (slot == kSamplePrincessUnitSlot) return PrincessUnitSheet(tint);
  if (slot == kSamplePrincessOpeningSlot) return PrincessOpeningPicture(tint);
  if (slot == kSamplePrincessSystemSlot) return SampleSmallSystemSheet(tint);
  ImageWriter sheet(256, 256, 0x00000000u);
  sheet.Fill(0, 0, 256, 32, 0xFFE080C0u ^ tint);
  sheet.Fill(4, 4, 248, 24, 0xFF402030u ^ tint);
  return sheet;
}

constexpr SampleModePicture kPrincessPictures[] = {{kSamplePrincessHudSlot, "oujo_hud.png"},
                                                   {kSamplePrincessOpeningSlot, kSamplePrincessOpeningPicture},
                                                   {kSamplePrincessSystemSlot, "SystemUI_small.bmp"},
                                                   {kSamplePrincessFigureSlot, "oujo_figures.png"},
                                                   {kSamplePrincessUnitSlot, "oujo_unit.png"}};
constexpr SampleModePack kPrincessPack{"oujoTex", "oujo_", kPrincessPictures, &PrincessPictureFor,
                                       0xFF602040u, 0xFFF0E0E8u};

}  // namespace

std::string SamplePrincessDictionaryPath(int stage, const char* language) {
  char path[64];
  std::snprintf(path, sizeof path, "res/cscv_princess/cscv_%s_s%03d.dct", language, stage + 1);
  return path;
}

std::vector<uint8_t> SamplePrincessStageSettings() {
  PrincessMapSettingWriter stages;
  for (int stage = 0; stage < kSamplePrincessStageCount; ++stage) {
    const PrincessStage& s = kPrincessStages[stage];
    PRINCESS_MAPSETTING& row =
        stages.Add(stage, s.caption, PrincessStageMap(stage), s.direction);
    row.finishMargin = s.finishMargin;
    // Four nodes a line on the stage select.
    row.nodeX = 96 + stage % 4 * 128;
    row.nodeY = 160 + stage / 4 * 48;
    row.featureKind = stage >= kSamplePrincessFirstFeatureStage ? stage - kSamplePrincessFirstFeatureStage + 1 : 0;
    row.smallPicture[2] = row.smallPicture[3] = 64;
    row.bigPicture[2] = 256;
    row.bigPicture[3] = 128;
    PrincessMapSettingWriter::SetScripts(row, PrincessStageName("oujo%02d_out", stage),
                                         PrincessStageName("oujo%02d_back", stage),
                                         PrincessStageName("oujo%02d_utt", stage));
    PrincessMapSettingWriter::SetEventLabels(row, SamplePrincessStageHasPreEvent(stage) ? kSamplePrincessPreLabel : "",
                                             SamplePrincessStageHasPostEvent(stage) ? kSamplePrincessPostLabel : "");
    PrincessMapSettingWriter::SetThresholds(row, s.seconds, s.knightsLost, s.score);
    row.knightsLostLimit = s.knightsLost[3] * 2;
    row.scoreLimit = s.score[3] / 2;
    row.goldLimit = 100;
    // Each stage opens once the one before is cleared.
    if (stage > 0) row.requiredStages[0] = stage - 1;
    PrincessMapSettingWriter::SetDetail(row, 0, s.detail);
  }
  return stages.Bytes();
}

std::vector<uint8_t> SamplePrincessCommonScript() {
  const std::string flag = std::to_string(kSamplePrincessOpeningFlag);
  const std::string picture = "0_0_256_128";
  constexpr int32_t kWaitForDecide = 1;
  const ScriptRow lines = ScriptCommand(
      13, 0, {"1", kSamplePrincessOpeningLines[0], kSamplePrincessOpeningLines[1], kSamplePrincessOpeningLines[2]},
      kWaitForDecide);
  UnrealTimeTableWriter script;
  script.Label("Opening")
      .Row(ScriptCommand(14, 1, {kSamplePrincessOpeningPicture, "112_24", picture, "0_0_128_64"}))
      .Row(ScriptCommand(12, 1, {"1", "24_166_26_4"}))
      .Row(lines)
      .Row(ScriptCommand(12, 0, {"1"}))
      .Row(ScriptCommand(15, 1))
      .Row(ScriptCommand(2, 0, {flag}));
  script.Label("Ending").Row(ScriptCommand(32, 0, {"The End", "120", "True"}));
  AddSamplePrincessCommonEvents(script);
  // Every command once, in order, each with texts its handler reads safely.
  script.Label("AllCommands")
      .Row(ScriptCommand(0, 0))
      .Row(ScriptCommand(1, 0))
      .Row(ScriptCommand(2, 0, {"11"}))
      .Row(ScriptCommand(3, 0, {"11"}))
      .Row(ScriptCommand(4, 0, {"12", "11"}))
      .Row(ScriptCommand(5, 0, {"12", "11", "10"}))
      .Row(ScriptCommand(6, 0, {"12", "11", "10"}))
      .Row(ScriptCommand(7, 0, {"12", "11", "10"}))
      .Row(ScriptCommand(8, 0, {"12", "11", "10"}))
      .Row(ScriptCommand(9, 0, {"12", "11", "10"}))
      .Row(ScriptCommand(10, 0, {"Ending"}))
      .Row(ScriptCommand(11, 0, {"11", "Ending", "Opening"}))
      .Row(ScriptCommand(12, 1, {"2", "24_8_26_4"}))
      .Row(ScriptCommand(13, 0, {"2", "One", "Two", "Three"}))
      .Row(ScriptCommand(14, 2, {kSamplePrincessOpeningPicture, "0_0", picture, picture}))
      .Row(ScriptCommand(16, 2, {"128_255_255_255", "30"}))
      .Row(ScriptCommand(17, 2, {"64_64", "30"}))
      .Row(ScriptCommand(29, 2, {kSamplePrincessOpeningPicture, picture, picture}))
      .Row(ScriptCommand(15, 2))
      .Row(ScriptCommand(12, 0, {"2"}))
      .Row(ScriptCommand(18, 1, {"PrincessMsgQ", "304_104"}))
      .Row(ScriptCommand(19, 0, {"PrincessMsgQ", "NULL", "Which way?"}))
      .Row(ScriptCommand(34, 0, {"PrincessMsgQ", "0"}))
      .Row(ScriptCommand(35, 0, {"Ending", "Opening"}))
      .Row(ScriptCommand(18, 0, {"PrincessMsgQ"}))
      .Row(ScriptCommand(20, 0, {""}))
      .Row(ScriptCommand(21, 0))
      .Row(ScriptCommand(22, 0, {"0_0", "2"}))
      .Row(ScriptCommand(23, 1, {"0_0_0_0"}))
      .Row(ScriptCommand(24, 1))
      .Row(ScriptCommand(25, 0, {"90"}))
      .Row(ScriptCommand(26, 0))
      .Row(ScriptCommand(27, 1, {"60", "Onward!"}))
      .Row(ScriptCommand(28, 1, {"30"}))
      .Row(ScriptCommand(30, 0, {"0_0", "1", "2", "3"}))
      .Row(ScriptCommand(31, 0, {"8_0", "2"}))
      .Row(ScriptCommand(32, 0, {"Onward", "60", "False"}))
      .Row(ScriptCommand(33, 0))
      .Row(ScriptCommand(36, 0));
  return script.Bytes();
}

std::vector<uint8_t> SamplePrincessStageDictionary(int stage) {
  UnrealTimeTableWriter script;
  script.Label(kSamplePrincessStartLabel);
  if (stage == kSamplePrincessHaltStage) script.Row(ScriptCommand(33, 0));
  if (stage >= kSamplePrincessFirstFeatureStage && stage < kSamplePrincessStageCount) {
    const PrincessFeatureSetup& f = kPrincessFeatureSetups[stage - kSamplePrincessFirstFeatureStage];
    script.Row(ScriptCommand(30, f.mode, {f.at, f.values[0], f.values[1], f.values[2]}));
  }
  AddSamplePrincessStageEvents(stage, script);
  ContainerWriter dictionary;
  // Reaching the far end of the outward trip is the goal: the trip turns for
  // home. The row asks for no flag (a flag of 0 would be flag 0).
  TimedRow goal = TimedCommand(2, 0, std::to_string(kSamplePrincessGoalFlag));
  goal.required = goal.forbidden = -1;
  dictionary.Add(PrincessStageName("oujo%02d_out", stage), "", RealTimeTableWriter().Row(0, goal).Bytes());
  dictionary.Add(PrincessStageName("oujo%02d_back", stage), "", RealTimeTableWriter().Row(0).Bytes());
  dictionary.Add(PrincessStageName("oujo%02d_utt", stage), "", script.Bytes());
  return dictionary.Bytes();
}

void AddSamplePrincessTexListRows(TableWriter& list) { AddSampleModePackRows(list, kPrincessPack); }

void BuildSamplePrincessRoot(SampleTree& tree) {
  tree.AddGlobalTable(PRINCESS_MAPSETTING::kFile, SamplePrincessStageSettings());
  tree.AddGlobalTable("princessUnitTbl.dat", SamplePrincessUnits());
  tree.AddGlobalTable("PrincessBallance.dat", SamplePrincessBalance());
  tree.AddGlobalTable("utt_princess_cmn.dat", SamplePrincessCommonScript());
  for (int stage = 0; stage < kSamplePrincessStageCount; ++stage) {
    const std::vector<uint8_t> dictionary = SamplePrincessStageDictionary(stage);
    for (const char* language : SampleTree::kLanguages) {
      tree.AddFile(SamplePrincessDictionaryPath(stage, language), dictionary);
    }
  }
  BuildSampleModePack(tree, kPrincessPack);
}

}  // namespace hgtools
