// The princess sample mode's window designs at the full 1280 x 720 resolution (the windows open their designs unscaled): five framed three-line message windows with their waiting lamps, the choice window with its cursor, and the empty design.
#include "tools/sample/SamplePrincessDesigns.h"

#include <string>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kPrincessWindowSheet = "SystemUI_base.bmp";
constexpr const char* kPrincessLampSource = "192|320|32|32";
constexpr const char* kPrincessCursorSource = "160|320|32|32";
// A frame's cell at full resolution; the lines are drawn at one and a half times the glyphs' size.
constexpr int kPrincessCell = 32;
constexpr int kPrincessLineStep = 34;
constexpr const char* kPrincessLineScale = "150";

std::string PrincessAt(int x, int y, int z) {
  return std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(z);
}

// A message window: its root is the frame (a script moves and sizes it), so
// the lines and the lamps are placed from the frame's inside corner; the lamps
// stand in the lower right corner, one four pixels under the other, and blink
// in turn while the window waits.
struct PrincessMessagePlace {
  int x;
  int y;
  int columns;
  int rows;
};

void AddPrincessMessageWindow(UIDesignTableWriter& table, int index, const PrincessMessagePlace& place) {
  const std::string design = "PrincessMsgWin0" + std::to_string(index);
  const std::string columns = std::to_string(place.columns);
  const std::string rows = std::to_string(place.rows);
  table.AddRoot(design, kUIKindWindow, {"0", PrincessAt(place.x, place.y, 50), columns, rows, kWhiteField});
  for (int line = 1; line <= 3; ++line) {
    table.AddChild(design, "font" + std::to_string(line), kUIKindFont,
                   {PrincessAt(8, kPrincessLineStep * (line - 1), 1), kPrincessLineScale, kWhiteField, "", "-"});
  }
  const int lampX = place.columns * kPrincessCell - kPrincessCell;
  const int lampY = place.rows * kPrincessCell - kPrincessCell;
  for (int lamp = 1; lamp <= 2; ++lamp) {
    table.AddChild(design, "Push" + std::to_string(lamp), kUIKindTex,
                   {kPrincessWindowSheet, PrincessAt(lampX, lampY + 4 * (lamp - 1), 2), "0|0|32|32",
                    kPrincessLampSource, kWhiteField});
  }
}

// The choice: the frame, the prompt line "NULL", the answers "Column00" and
// "Column01" (their work numbers their columns), then the cursor offset and
// the picture it carries to the left of the chosen line.
void AddPrincessChoiceWindow(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "PrincessMsgQ";
  table.AddRoot(kDesign, kUIKindWindow, {"3", "832|300|80", "10", "4", kWhiteField});
  table.AddChild(kDesign, "NULL", kUIKindFont, {"48|0|1", kPrincessLineScale, kWhiteField, "", "-"}, -1);
  constexpr const char* kAnswers[kSamplePrincessChoiceAnswers] = {"Yes", "No"};
  for (int column = 0; column < kSamplePrincessChoiceAnswers; ++column) {
    table.AddChild(kDesign, "Column0" + std::to_string(column), kUIKindFont,
                   {PrincessAt(48, kPrincessLineStep * (column + 1), 1), kPrincessLineScale, kWhiteField, kAnswers[column],
                    "-"},
                   column);
  }
  table.AddChild(kDesign, "Cursor", kUIKindOffset, {PrincessAt(48, kPrincessLineStep, 0), "1", "1"});
  table.AddChild(kDesign, "CursorImage", kUIKindTex,
                 {kPrincessWindowSheet, "-40|0|2", "0|0|32|32", kPrincessCursorSource, kWhiteField});
}

}  // namespace

std::vector<uint8_t> SamplePrincessDesigns() {
  UIDesignTableWriter table;
  // Along the bottom, along the top, two speakers' windows left and right,
  // and a narrow one in the middle.
  constexpr PrincessMessagePlace kPlaces[] = {
      {64, 480, 34, 3}, {64, 32, 34, 3}, {32, 240, 16, 3}, {672, 240, 16, 3}, {320, 280, 18, 3}};
  int index = 1;
  for (const PrincessMessagePlace& place : kPlaces) AddPrincessMessageWindow(table, index++, place);
  AddPrincessChoiceWindow(table);
  // The windows that only read keys open this design: nothing to draw.
  table.AddRoot("PrincessNull");
  return table.Bytes();
}

void BuildSamplePrincessDesigns(SampleTree& tree) {
  tree.AddGlobalTable(kSamplePrincessDesignFile, SamplePrincessDesigns());
}

}  // namespace hgtools
