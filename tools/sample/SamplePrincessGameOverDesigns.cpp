// The princess sample mode's designs of the game over's and the total result's windows: the game over's backdrop and its choice, and the total result's window with the children it fills.
#include <string>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SamplePrincessDesigns.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kOverTitleInk = "255|112|112|255";
constexpr const char* kOverCaptionInk = "200|200|255|255";
constexpr const char* kOverLargeScale = "200";
constexpr const char* kOverLineScale = "100";

std::string OverAt(int x, int y, int z) { return std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(z); }

// A line of the designs: its node, place, scale, ink and starting text.
void AddOverLine(UIDesignTableWriter& table, const char* design, const char* node, int x, int y, const char* scale,
                 const char* ink, const char* text) {
  table.AddChild(design, node, kUIKindFont, {OverAt(x, y, 1), scale, ink, text, "-"});
}

// The backdrop covers the whole view: a frame of 28 x 15 cells inside its
// border, the title above the middle, where the choice opens below it.
void AddGameOverBackdrop(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "PrincessGameOverBG";
  table.AddRoot(kDesign);
  table.AddChild(kDesign, "Frame", kUIKindWindow, {"3", "0|0|90", "28", "15", kWhiteField});
  AddOverLine(table, kDesign, "Title", 144, 48, kOverLargeScale, kOverTitleInk, "GAME OVER");
  AddOverLine(table, kDesign, "Line", 92, 84, kOverLineScale, kWhiteField, "The knights could not hold on.");
}

// The total result: the captions on the left, the numbers the scene writes
// on the right, and one answer to close it.
void AddTotalResultWindow(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "PrincessTotalResult";
  table.AddRoot(kDesign, kUIKindWindow, {"3", "96|24|80", "16", "12", kWhiteField});
  AddOverLine(table, kDesign, "Heading", 76, 8, kOverLineScale, kOverTitleInk, "Total Result");
  struct Row {
    const char* caption;
    const char* node;
  };
  constexpr Row kRows[] = {{"Class", "Class"}, {"Rank", "Stars"}, {"Cleared", "Ratio"},
                           {"Time", "Time"},   {"Score", "Score"}, {"Knights lost", "Corpse"}};
  int y = 32;
  for (const Row& row : kRows) {
    AddOverLine(table, kDesign, (std::string(row.node) + "Cap").c_str(), 16, y, kOverLineScale, kOverCaptionInk,
                row.caption);
    AddOverLine(table, kDesign, row.node, 132, y, kOverLineScale, kWhiteField, "");
    y += 20;
  }
  table.AddChild(kDesign, "Column00", kUIKindFont, {OverAt(124, 168, 1), kOverLineScale, kWhiteField, "OK", "-"});
  table.AddChild(kDesign, "Cursor", kUIKindOffset, {OverAt(124, 168, 0), "1", "1"});
  table.AddChild(kDesign, "CursorImage", kUIKindTex,
                 {"SystemUI_base.bmp", "-20|0|2", "0|0|16|16", "160|320|32|32", kWhiteField});
}

}  // namespace

void AddSamplePrincessGameOverDesigns(UIDesignTableWriter& table) {
  AddGameOverBackdrop(table);
  // The game over's choice answers 1 to try the stage again, 2 for the stage select.
  AddPrincessChoiceWindow(table, {"PrincessGameOver", "112|120|95", 14, 4, "What will you do?",
                                  {"Try again", "Stage select"}, 1});
  AddTotalResultWindow(table);
}

}  // namespace hgtools
