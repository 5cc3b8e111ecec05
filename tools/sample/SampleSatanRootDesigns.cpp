// The evil-lord root's scene designs: the game over with its yes/no dialog, and the debug stage select's map, windows and dialog.
#include <string>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kSatanRootSheet = "SystemUI_base.bmp";

}  // namespace

// A yes/no dialog: the question, the two answers and the cursor beside them.
void AddSampleYesNoDialog(UIDesignTableWriter& table, const char* design, const char* question, const char* at) {
  table.AddRoot(design);
  table.AddChild(design, "Frame", kUIKindWindow, {"0", at, "12", "4", kWhiteField});
  table.AddChild(design, "NULL", kUIKindFont, {"16|0|1", "100", kWhiteField, question, "-"});
  table.AddChild(design, "Yes", kUIKindFont, {"32|14|1", "100", kWhiteField, "Yes", "-"});
  table.AddChild(design, "No", kUIKindFont, {"32|28|1", "100", kWhiteField, "No", "-"});
  // A see-through bar the cursor lays over the chosen answer.
  table.AddChild(design, "Cursor", kUIKindTex, {kSatanRootSheet, "32|14|1", "0|0|64|13", "0|0|16|16", "255|255|255|70"});
}

namespace {

// The game over: its caption from the start; the first step (decide, or the
// scene's wait running out) opens the dialog, whose answer closes everything.
void AddGameOverDesigns(UIDesignTableWriter& table) {
  constexpr const char* kControl = "SatanGameOver_Control";
  constexpr const char* kDialog = "StageGameOver_Dialog";
  table.AddRoot(kControl);
  table.AddChild(kControl, "Caption", kUIKindFont, {"200|100|1", "100", kWhiteField, "GAME OVER", "-"});
  table.AddChild(kControl, "Step00", kUIKindEvent, {"Open", kDialog});
  table.AddChild(kControl, "Close", kUIKindEvent, {"Close"});
  AddSampleYesNoDialog(table, kDialog, "Try again?", "160|150|80");
}

// The debug stage select: the map that bounds the pointer, the pointer, one
// info window that steps aside under the pointer, and the dialog before the battle.
void AddDebugStageSelectDesigns(UIDesignTableWriter& table) {
  constexpr const char* kControl = "SatanStageSelect_Control";
  constexpr const char* kMap = "SatanStageSelect";
  constexpr const char* kInfo = "StageInfo_Window_LEFT";
  constexpr const char* kDialog = "StageSelect_Dialog";
  table.AddRoot(kControl);
  table.AddChild(kControl, "OpenWindow", kUIKindEvent, {"Open", kMap, kInfo});
  table.AddChild(kControl, "Step00", kUIKindEvent, {"Open", kDialog});
  table.AddChild(kControl, "Step01", kUIKindEvent, {"Close"});
  table.AddChild(kControl, "Back01", kUIKindEvent, {"Close"});
  table.AddRoot(kMap);
  table.AddChild(kMap, "Map", kUIKindTex, {"-", "0|0|0", "0|0|960|540", "0|0|960|540", kWhiteField});
  table.AddChild(kMap, "Cursor", kUIKindTex, {kSatanRootSheet, "0|0|5", "0|0|20|20", "32|0|16|16", kWhiteField});
  table.AddRoot(kInfo);
  table.AddChild(kInfo, "RECT", kUIKindTex, {"-", "8|8|3", "0|0|160|96", "0|0|160|96", "0|0|0|128"});
  table.AddChild(kInfo, "font", kUIKindFont, {"16|12|4", "100", kWhiteField, "", "-"}, 0);
  for (int32_t line = 0; line < 6; ++line) {
    const std::string at = "16|" + std::to_string(28 + 12 * line) + "|4";
    table.AddChild(kInfo, "font", kUIKindFont, {at, "100", kWhiteField, "", "-"}, 2 + line);
  }
  AddSampleYesNoDialog(table, kDialog, "Start this stage?", "160|180|80");
}

}  // namespace

std::vector<uint8_t> SampleSatanRootDesigns() {
  UIDesignTableWriter table;
  AddGameOverDesigns(table);
  AddDebugStageSelectDesigns(table);
  return table.Bytes();
}

void BuildSampleSatanRootDesigns(SampleTree& tree) { tree.AddGlobalTable(kSampleSatanRootDesignFile, SampleSatanRootDesigns()); }

}  // namespace hgtools
