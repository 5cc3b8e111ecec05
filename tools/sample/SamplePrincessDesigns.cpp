// The princess sample mode's window designs on the mode's 480 x 270 view (the windows open their designs unscaled): five framed three-line message windows with their waiting lamps, the script's choice window and the battle's pause choices with their cursors, and the empty design.
#include "tools/sample/SamplePrincessDesigns.h"

#include <string>
#include <vector>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kPrincessWindowSheet = "SystemUI_base.bmp";
constexpr const char* kPrincessLampSource = "192|320|32|32";
constexpr const char* kPrincessCursorSource = "160|320|32|32";
constexpr const char* kPrincessMarkSize = "0|0|16|16";
// A frame's cell on the view; the lines are drawn at the glyphs' own size.
constexpr int kPrincessCell = 16;
constexpr int kPrincessLineStep = 18;
constexpr int kPrincessLineX = 12;
constexpr int kPrincessLineY = 8;
constexpr const char* kPrincessLineScale = "100";

std::string PrincessAt(int x, int y, int z) {
  return std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(z);
}

// A frame takes a border cell on each side of the cells it is given.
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
  table.AddRoot(design, kUIKindWindow, {"3", PrincessAt(place.x, place.y, 50), columns, rows, kWhiteField});
  for (int line = 1; line <= 3; ++line) {
    table.AddChild(design, "font" + std::to_string(line), kUIKindFont,
                   {PrincessAt(kPrincessLineX, kPrincessLineY + kPrincessLineStep * (line - 1), 1), kPrincessLineScale,
                    kWhiteField, "", "-"});
  }
  const int lampX = place.columns * kPrincessCell - kPrincessCell;
  const int lampY = place.rows * kPrincessCell - kPrincessCell;
  for (int lamp = 1; lamp <= 2; ++lamp) {
    table.AddChild(design, "Push" + std::to_string(lamp), kUIKindTex,
                   {kPrincessWindowSheet, PrincessAt(lampX, lampY + 4 * (lamp - 1), 2), kPrincessMarkSize,
                    kPrincessLampSource, kWhiteField});
  }
}

}  // namespace

void AddPrincessChoiceWindow(UIDesignTableWriter& table, const SamplePrincessChoice& choice) {
  table.AddRoot(choice.design, kUIKindWindow,
                {"3", choice.at, std::to_string(choice.columns), std::to_string(choice.rows), kWhiteField});
  table.AddChild(choice.design, "NULL", kUIKindFont,
                 {PrincessAt(kPrincessLineX, kPrincessLineY, 1), kPrincessLineScale, kWhiteField, choice.prompt, "-"},
                 -1);
  for (int column = 0; column < static_cast<int>(choice.answers.size()); ++column) {
    table.AddChild(choice.design, "Column0" + std::to_string(column), kUIKindFont,
                   {PrincessAt(kPrincessLineX + 24, kPrincessLineY + kPrincessLineStep * (column + 1), 1),
                    kPrincessLineScale, kWhiteField, choice.answers[static_cast<size_t>(column)], "-"},
                   choice.firstValue + column);
  }
  table.AddChild(choice.design, "Cursor", kUIKindOffset,
                 {PrincessAt(kPrincessLineX + 24, kPrincessLineY + kPrincessLineStep, 0), "1", "1"});
  table.AddChild(choice.design, "CursorImage", kUIKindTex,
                 {kPrincessWindowSheet, "-20|0|2", kPrincessMarkSize, kPrincessCursorSource, kWhiteField});
}

std::vector<uint8_t> SamplePrincessDesigns() {
  UIDesignTableWriter table;
  // Along the bottom, along the top, two speakers' windows left and right,
  // and a narrow one in the middle.
  constexpr PrincessMessagePlace kPlaces[] = {
      {24, 166, 26, 4}, {24, 8, 26, 4}, {16, 96, 12, 4}, {248, 96, 12, 4}, {120, 110, 15, 4}};
  int index = 1;
  for (const PrincessMessagePlace& place : kPlaces) AddPrincessMessageWindow(table, index++, place);
  // The script's choice answers its column.
  AddPrincessChoiceWindow(table, {"PrincessMsgQ", "304|104|80", 8, 4, "", {"Yes", "No"}, 0});
  static_assert(kSamplePrincessChoiceAnswers == 2);
  // The battle's pause and its two confirmations, in the middle of the view:
  // the pause answers 1 resume, 2 retry, 3 retire; a confirmation 1 yes, 2 no.
  AddPrincessChoiceWindow(table, {kSamplePrincessPauseDesigns[0], "168|72|80", 9, 5, "Paused",
                                  {"Resume", "Retry", "Retire"}, 1});
  AddPrincessChoiceWindow(table, {kSamplePrincessPauseDesigns[1], "128|88|80", 14, 4, "Try this stage again?",
                                  {"Yes", "No"}, 1});
  AddPrincessChoiceWindow(table, {kSamplePrincessPauseDesigns[2], "128|88|80", 14, 4, "Give up this stage?",
                                  {"Yes", "No"}, 1});
  // The windows that only read keys open this design: nothing to draw.
  table.AddRoot("PrincessNull");
  AddSamplePrincessEntryDesigns(table);
  AddSamplePrincessSelectDesigns(table);
  AddSamplePrincessResultDesigns(table);
  AddSamplePrincessGameOverDesigns(table);
  return table.Bytes();
}

void BuildSamplePrincessDesigns(SampleTree& tree) {
  tree.AddGlobalTable(kSamplePrincessDesignFile, SamplePrincessDesigns());
}

}  // namespace hgtools
