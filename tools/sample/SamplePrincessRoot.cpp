// The princess sample data the mode's root loads: the stage rows, the common script, the stages' dictionaries, and the mode's pack with its language sheets (units and balance rows are SamplePrincessUnits.cpp's).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

#include "tools/sample/SampleClassicPacks.h"
#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleFigures.h"
#include "tools/sample/SampleLooks.h"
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
    // The later roads: no stage monster, the first two maps in turn.
    {"Willow Ford", PRINCESS_MAPSETTING::kRight, 96, {90, 120, 160, 220}, {1, 3, 6, 12}, {4000, 3000, 1500, 800},
     "Wade the ford while\nthe water is low."},
    {"The Old Mill", PRINCESS_MAPSETTING::kLeft, 64, {90, 120, 160, 220}, {1, 3, 6, 12}, {4200, 3000, 1500, 800},
     "Bandits hide behind\nthe turning wheel."},
    {"Bramble Lane", PRINCESS_MAPSETTING::kRight, 96, {95, 125, 165, 225}, {1, 3, 7, 13}, {4400, 3100, 1600, 850},
     "Thorns on every side;\nstay on the path."},
    {"Heron Lake", PRINCESS_MAPSETTING::kLeft, 64, {95, 125, 165, 225}, {1, 4, 7, 13}, {4600, 3200, 1600, 850},
     "The lake road bends\nround the reeds."},
    {"The Quiet Wood", PRINCESS_MAPSETTING::kRight, 96, {100, 130, 170, 230}, {2, 4, 7, 14}, {4800, 3300, 1700, 900},
     "Too quiet. Keep\nthe knights close."},
    {"Lantern Bridge", PRINCESS_MAPSETTING::kLeft, 64, {100, 130, 170, 230}, {2, 4, 8, 14}, {5000, 3400, 1700, 900},
     "Cross before the\nlanterns go out."},
    {"Sandstone Steps", PRINCESS_MAPSETTING::kRight, 96, {100, 135, 175, 235}, {2, 4, 8, 14}, {5200, 3500, 1800, 950},
     "The steps climb into\nthe dry hills."},
    {"The Dry Well", PRINCESS_MAPSETTING::kLeft, 64, {105, 140, 180, 240}, {2, 5, 8, 15}, {5400, 3600, 1800, 950},
     "Little water and\nmany thirsty foes."},
    {"Crow Hill", PRINCESS_MAPSETTING::kRight, 96, {105, 140, 180, 240}, {2, 5, 9, 15}, {5600, 3800, 1900, 1000},
     "The crows call out\nwherever she goes."},
    {"The Watchtower", PRINCESS_MAPSETTING::kLeft, 64, {110, 145, 185, 245}, {2, 5, 9, 16}, {5800, 4000, 2000, 1000},
     "The old tower's guards\nhave turned."},
    {"Frost Meadow", PRINCESS_MAPSETTING::kRight, 96, {110, 150, 190, 250}, {3, 5, 9, 16}, {6000, 4100, 2100, 1100},
     "Snow on the flowers,\nice underfoot."},
    {"The Pale Road", PRINCESS_MAPSETTING::kLeft, 64, {115, 150, 190, 250}, {3, 6, 10, 17}, {6200, 4200, 2200, 1100},
     "A long road with\nnowhere to hide."},
    {"Ash Valley", PRINCESS_MAPSETTING::kRight, 96, {115, 155, 195, 255}, {3, 6, 10, 17}, {6400, 4300, 2300, 1200},
     "The valley still\nsmoulders."},
    {"Cinder Gate", PRINCESS_MAPSETTING::kLeft, 64, {120, 160, 200, 260}, {3, 6, 10, 18}, {6600, 4400, 2400, 1200},
     "A gate of black stone\nat the valley's end."},
    {"The Salt Flats", PRINCESS_MAPSETTING::kRight, 96, {120, 160, 200, 260}, {3, 6, 11, 18}, {6800, 4600, 2500, 1300},
     "White ground as far\nas the eye can see."},
    {"Mirror Pools", PRINCESS_MAPSETTING::kLeft, 64, {125, 165, 205, 265}, {3, 7, 11, 19}, {7000, 4800, 2600, 1300},
     "The pools show what\nwaits behind you."},
    {"The King's Road", PRINCESS_MAPSETTING::kRight, 96, {125, 165, 205, 265}, {4, 7, 11, 19}, {7200, 5000, 2700, 1400},
     "Home is close now.\nSo are they."},
    {"Rose Garden", PRINCESS_MAPSETTING::kLeft, 64, {130, 170, 210, 270}, {4, 7, 12, 20}, {7400, 5200, 2800, 1400},
     "The castle's garden,\noverrun."},
    {"The Outer Wall", PRINCESS_MAPSETTING::kRight, 96, {130, 170, 210, 270}, {4, 8, 12, 20}, {7600, 5400, 2900, 1500},
     "Along the walls to\nthe last gate."},
    {"The Castle Gate", PRINCESS_MAPSETTING::kLeft, 64, {140, 180, 220, 280}, {4, 8, 13, 22}, {8000, 5600, 3000, 1600},
     "The way home.\nEverything on this road."},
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

bool PrincessFeatureStage(int stage) {
  return stage >= kSamplePrincessFirstFeatureStage && stage < kSamplePrincessFirstPlainStage;
}

// The map a stage plays on: its own for the first stages, stage 0's for the
// feature stages, the first two in turn for the later ones (the direction in
// their rows follows: the second map is crossed westwards).
std::string PrincessStageMap(int stage) {
  const int map = stage < kSamplePrincessMapStages ? stage
                  : PrincessFeatureStage(stage)    ? 0
                                                   : stage % kSamplePrincessMapStages;
  return PrincessStageName("oujo%02d.map", map);
}

// The stage select's map: five rows of six nodes winding down the view, the
// first row left to right, the next back, and so on.
struct PrincessStagePlace {
  int32_t x;
  int32_t y;
};
constexpr int kPrincessMapColumns = 6;
PrincessStagePlace PrincessStagePlaceOf(int stage) {
  const int row = stage / kPrincessMapColumns;
  const int along = stage % kPrincessMapColumns;
  const int column = row % 2 == 0 ? along : kPrincessMapColumns - 1 - along;
  return {48 + column * 76, 56 + row * 48};
}

// Each road's last stage and the castle are drawn at twice the size; the
// others appear only once they can be played.
constexpr int kPrincessBigViews = 8;
constexpr int kPrincessViewSize = 128;
constexpr int kPrincessCastleY = 96;
constexpr int kPrincessCastleViewY = 256;
bool PrincessLargeNode(int stage) { return stage % 10 == 9; }

void PrincessStagePictures(int stage, PRINCESS_MAPSETTING& row) {
  constexpr int cell = kSamplePrincessStagePictureCell;
  const bool castle = stage == kSamplePrincessLastStage;
  row.smallPicture[0] = castle ? 0 : stage % 10 * cell;
  row.smallPicture[1] = castle ? kPrincessCastleY : stage / 10 * cell;
  row.smallPicture[2] = row.smallPicture[3] = cell;
  row.pictureScale = PrincessLargeNode(stage) ? 2.0f : 1.0f;
  const int view = stage % kPrincessBigViews;
  row.bigPicture[0] = castle ? 0 : 256 + view % 2 * kPrincessViewSize;
  row.bigPicture[1] = castle ? kPrincessCastleViewY : view / 2 * kPrincessViewSize;
  row.bigPicture[2] = row.bigPicture[3] = kPrincessViewSize;
}

std::array<int32_t, 4> LoosestFirst(std::array<int32_t, 4> marks) {
  std::reverse(marks.begin(), marks.end());
  return marks;
}

// The detail window's lines: the stage's own two, then its limits.
void PrincessStageDetails(const PrincessStage& s, PRINCESS_MAPSETTING& row) {
  const std::string text = s.detail;
  const size_t split = text.find('\n');
  PrincessMapSettingWriter::SetDetail(row, 0, text.substr(0, split));
  if (split != std::string::npos) PrincessMapSettingWriter::SetDetail(row, 1, text.substr(split + 1));
  char line[64];
  std::snprintf(line, sizeof line, "Best time: %d s", s.seconds[0]);
  PrincessMapSettingWriter::SetDetail(row, 3, line);
  std::snprintf(line, sizeof line, "Best score: %d", s.score[0]);
  PrincessMapSettingWriter::SetDetail(row, 4, line);
  PrincessMapSettingWriter::SetDetail(row, 7, "Decide to set out.");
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
// Her three dresses, the picture variants 0 to 2: dress, skin and crown.
constexpr SampleFigureColours kPrincessDresses[3] = {{0xFFF06020u, 0xFFF0D0B0u, 0xFFF0D040u},
                                                     {0xFF90C0F0u, 0xFFF0D0B0u, 0xFFF0D040u},
                                                     {0xFF60D080u, 0xFFF0D0B0u, 0xFFF0D040u}};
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
  DrawPrincessWalker(sheet, 32, 0, 1, kPrincessDresses[0], tint);
  DrawPrincessWalker(sheet, 96, 0, 1, kPrincessDresses[1], tint);
  DrawSampleFigure(sheet, 0, 64, 1, 2, 0, kPrincessDresses[0], tint);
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

// The unit sheet, 512 x 256 in 32-pixel cells: the enemies by behaviour kind along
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

// An edge marker: a red arrow in the 32-pixel cell at (x, y) pointing along
// (dx, dy), drawn as rows (or columns) narrowing to its tip.
void DrawPrincessMarker(ImageWriter& sheet, int x, int y, int dx, int dy, uint32_t tint) {
  constexpr int kCell = 32;
  for (int step = 0; step < 14; ++step) {
    const int along = dx + dy > 0 ? 9 + step : kCell - 10 - step;  // from the arrow's base to its tip
    const int half = 13 - step;
    if (dx != 0) {
      sheet.Fill(x + along, y + kCell / 2 - half, 1, 2 * half, kSampleFigureOutline ^ tint);
      if (half > 1) sheet.Fill(x + along, y + kCell / 2 - half + 1, 1, 2 * half - 2, 0xFFE04030u ^ tint);
    } else {
      sheet.Fill(x + kCell / 2 - half, y + along, 2 * half, 1, kSampleFigureOutline ^ tint);
      if (half > 1) sheet.Fill(x + kCell / 2 - half + 1, y + along, 2 * half - 2, 1, 0xFFE04030u ^ tint);
    }
  }
}

ImageWriter PrincessMarkerSheet(uint32_t tint) {
  ImageWriter sheet(256, 256, 0x00000000u);
  DrawPrincessMarker(sheet, 128, 224, -1, 0, tint);
  DrawPrincessMarker(sheet, 160, 192, 1, 0, tint);
  DrawPrincessMarker(sheet, 128, 192, 0, -1, tint);
  DrawPrincessMarker(sheet, 160, 224, 0, 1, tint);
  return sheet;
}

// The stage select's backdrop on the HUD sheet, 240 x 136 from (0, 112):
// meadows, a river winding down and the sea in the far corner.
void DrawPrincessBackdrop(ImageWriter& sheet, uint32_t tint) {
  constexpr int kTop = 112;
  sheet.Fill(0, kTop, 240, 136, 0xFF58A048u ^ tint);
  for (int band = 0; band < 5; ++band) sheet.Fill(0, kTop + 12 + band * 24, 240, 3, 0xFF4C9040u ^ tint);
  sheet.Fill(0, kTop, 240, 10, 0xFF487838u ^ tint).Fill(180, kTop + 100, 60, 36, 0xFF3060A0u ^ tint);
  for (int step = 0; step < 17; ++step) {
    const int x = 20 + step * 12 + (step % 3) * 4;
    sheet.Fill(x, kTop + step * 8, 8, 10, 0xFF4070C0u ^ tint);
  }
}

ImageWriter PrincessPictureFor(int slot, uint32_t tint) {
  if (slot == kSamplePrincessFigureSlot) return PrincessFigureSheet(tint);
  if (slot == kSamplePrincessUnitSlot) return PrincessUnitSheet(tint);
  if (slot == kSamplePrincessMarkerSlot) return PrincessMarkerSheet(tint);
  if (slot == kSamplePrincessOpeningSlot) return PrincessOpeningPicture(tint);
  if (slot == kSamplePrincessSystemSlot) return SampleSmallSystemSheet(tint);
  ImageWriter sheet(256, 256, 0x00000000u);
  sheet.Fill(0, 0, 256, 32, 0xFFE080C0u ^ tint);
  sheet.Fill(4, 4, 248, 24, 0xFF402030u ^ tint);
  if (slot == kSamplePrincessHudSlot) DrawPrincessBackdrop(sheet, tint);
  return sheet;
}

// A stage's 24-pixel picture: a framed plate in the colour of its road with
// a house, a tower or a tree on it.
void DrawPrincessStageCell(ImageWriter& sheet, int x, int y, int stage, uint32_t tint) {
  constexpr uint32_t kRoads[3] = {0xFF70B050u, 0xFFC0A060u, 0xFF90A0C0u};
  const uint32_t road = kRoads[stage / 10 % 3];
  sheet.Fill(x + 1, y + 1, 22, 22, kSampleFigureOutline ^ tint).Fill(x + 2, y + 2, 20, 20, road ^ tint);
  switch (stage % 3) {
    case 0:  // a house
      sheet.Fill(x + 6, y + 10, 12, 9, 0xFFE0D0B0u ^ tint).Fill(x + 5, y + 6, 14, 4, 0xFFB04030u ^ tint);
      sheet.Fill(x + 10, y + 14, 4, 5, 0xFF603020u ^ tint);
      break;
    case 1:  // a tower
      sheet.Fill(x + 8, y + 5, 8, 14, 0xFF909098u ^ tint).Fill(x + 7, y + 4, 10, 3, 0xFF707078u ^ tint);
      sheet.Fill(x + 11, y + 9, 2, 3, 0xFF302830u ^ tint);
      break;
    default:  // a tree
      sheet.Fill(x + 6, y + 5, 12, 10, 0xFF306830u ^ tint).Fill(x + 11, y + 15, 3, 5, 0xFF704820u ^ tint);
      break;
  }
  // The stage's number in pips along the bottom, one per stage of its ten.
  for (int pip = 0; pip <= stage % 10; ++pip) sheet.Set(x + 3 + pip * 2, y + 21, kLightInk ^ tint);
}

// The princess at the castle in a dress of each picture variant (rows 24
// apart), four flash frames across (the dress lit in turn).
void DrawPrincessCastleCells(ImageWriter& sheet, int y, uint32_t tint) {
  constexpr int cell = kSamplePrincessStagePictureCell;
  for (int variant = 0; variant < 3; ++variant) {
    for (int frame = 0; frame < 4; ++frame) {
      const int x = frame * cell;
      const int top = y + variant * cell;
      sheet.Fill(x + 1, top + 1, 22, 22, kSampleFigureOutline ^ tint).Fill(x + 2, top + 2, 20, 20, 0xFF8080A0u ^ tint);
      sheet.Fill(x + 3, top + 4, 4, 16, 0xFF606078u ^ tint).Fill(x + 17, top + 4, 4, 16, 0xFF606078u ^ tint);
      const SampleFigureColours& c = kPrincessDresses[variant];
      const uint32_t dress = frame == 0 ? c.body : (c.body | 0xFF404040u);
      sheet.Fill(x + 9, top + 6, 6, 5, c.head ^ tint).Fill(x + 8, top + 11, 8, 9, dress ^ tint);
      sheet.Fill(x + 9, top + 4, 6, 2, c.trim ^ tint);
    }
  }
}

// A stage's 128 x 128 view: a sky, a land of its road's colour and a path.
void DrawPrincessStageView(ImageWriter& sheet, int x, int y, int view, uint32_t tint) {
  constexpr uint32_t kSkies[4] = {0xFF80B0F0u, 0xFFF0B070u, 0xFFB0C0D0u, 0xFF403060u};
  constexpr uint32_t kLands[4] = {0xFF58A048u, 0xFFC0A060u, 0xFFE0E8F0u, 0xFF705040u};
  sheet.Fill(x, y, 128, 64, kSkies[view % 4] ^ tint).Fill(x, y + 64, 128, 64, kLands[view / 2 % 4] ^ tint);
  for (int row = 0; row < 8; ++row) sheet.Fill(x + 56 - row * 4, y + 64 + row * 8, 16 + row * 8, 8, 0xFFD8C090u ^ tint);
}

// The castle's view, 128 x 176: each picture variant sees it from 24 pixels lower.
void DrawPrincessCastleView(ImageWriter& sheet, int y, uint32_t tint) {
  sheet.Fill(0, y, 128, 176, 0xFF6080C0u ^ tint).Fill(0, y + 120, 128, 56, 0xFF58A048u ^ tint);
  sheet.Fill(24, y + 48, 80, 80, 0xFF909098u ^ tint).Fill(16, y + 24, 20, 104, 0xFF808088u ^ tint);
  sheet.Fill(92, y + 24, 20, 104, 0xFF808088u ^ tint).Fill(56, y + 96, 16, 32, 0xFF403028u ^ tint);
  sheet.Fill(60, y + 64, 8, 12, 0xFFFFE080u ^ tint);
}

// Her picture for the result's hop in one of her three dresses: arms up in
// the air at (0, 0), standing at (64, 0), both facing the player.
ImageWriter PrincessPortraitSheet(int dress, uint32_t tint) {
  ImageWriter sheet(128, 32, 0x00000000u);
  constexpr int kFacingPlayer = 2;
  DrawSampleFigure(sheet, 0, 0, 2, kFacingPlayer, 3, kPrincessDresses[dress], tint);
  DrawSampleFigure(sheet, 64, 0, 0, kFacingPlayer, 0, kPrincessDresses[dress], tint);
  return sheet;
}

ImageWriter PrincessStagePictureSheet(uint32_t tint) {
  ImageWriter sheet(512, 512, 0x00000000u);
  constexpr int cell = kSamplePrincessStagePictureCell;
  for (int stage = 0; stage < kSamplePrincessLastStage; ++stage) {
    DrawPrincessStageCell(sheet, stage % 10 * cell, stage / 10 * cell, stage, tint);
  }
  DrawPrincessCastleCells(sheet, kPrincessCastleY, tint);
  for (int view = 0; view < kPrincessBigViews; ++view) {
    DrawPrincessStageView(sheet, 256 + view % 2 * kPrincessViewSize, view / 2 * kPrincessViewSize, view, tint);
  }
  DrawPrincessCastleView(sheet, kPrincessCastleViewY, tint);
  return sheet;
}

constexpr SampleModePicture kPrincessPictures[] = {{kSamplePrincessHudSlot, "oujo_hud.png"},
                                                   {kSamplePrincessOpeningSlot, kSamplePrincessOpeningPicture},
                                                   {kSamplePrincessSystemSlot, "SystemUI_small.bmp"},
                                                   {kSamplePrincessFigureSlot, "oujo_figures.png"},
                                                   {kSamplePrincessUnitSlot, "oujo_unit.png"},
                                                   {kSamplePrincessMarkerSlot, "oujo_marker.png"}};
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
    const PrincessStagePlace place = PrincessStagePlaceOf(stage);
    row.nodeX = place.x;
    row.nodeY = place.y;
    row.featureKind = PrincessFeatureStage(stage) ? stage - kSamplePrincessFirstFeatureStage + 1 : 0;
    PrincessStagePictures(stage, row);
    PrincessMapSettingWriter::SetScripts(row, PrincessStageName("oujo%02d_out", stage),
                                         PrincessStageName("oujo%02d_back", stage),
                                         PrincessStageName("oujo%02d_utt", stage));
    PrincessMapSettingWriter::SetEventLabels(row, SamplePrincessStageHasPreEvent(stage) ? kSamplePrincessPreLabel : "",
                                             SamplePrincessStageHasPostEvent(stage) ? kSamplePrincessPostLabel : "");
    // The table lists each grade's mark best first; the result grades by
    // the first mark a run misses, so the row holds them loosest first.
    PrincessMapSettingWriter::SetThresholds(row, LoosestFirst(s.seconds), LoosestFirst(s.knightsLost),
                                            LoosestFirst(s.score));
    row.knightsLostLimit = s.knightsLost[3] * 2;
    row.scoreLimit = s.score[3] / 2;
    row.goldLimit = 100;
    // Each stage opens once the one before is cleared; the last once the
    // stages it names are.
    if (stage == kSamplePrincessLastStage) {
      static_assert(std::size(kSamplePrincessLastStageNeeds) <= std::size(PRINCESS_MAPSETTING{}.requiredStages));
      for (size_t r = 0; r < std::size(kSamplePrincessLastStageNeeds); ++r) {
        row.requiredStages[r] = kSamplePrincessLastStageNeeds[r];
      }
    } else if (stage > 0) {
      row.requiredStages[0] = stage - 1;
    }
    PrincessStageDetails(s, row);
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
  if (PrincessFeatureStage(stage)) {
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
  // The stage select and the story scenes read their pictures from files of
  // their own beside the pack.
  for (const SampleLook& look : kSampleLooks) {
    const std::string folder = std::string("res/") + look.folder + "/" + kPrincessPack.folder + "/";
    tree.AddFile(folder + kSamplePrincessStagePictures, PrincessStagePictureSheet(look.tint).Bmp(true));
    for (int dress = 0; dress < 3; ++dress) {
      tree.AddFile(folder + kSamplePrincessPortraits[dress], PrincessPortraitSheet(dress, look.tint).Bmp(true));
    }
  }
}

}  // namespace hgtools
