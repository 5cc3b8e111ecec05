// The evil-lord battle's pause menu designs: the control design whose events show and hide the menu, the menu's three items and the two yes/no confirmations.
#include <string>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kSatanMenuSheet = "SystemUI_base.bmp";
constexpr const char* kSatanControl = "SatanPauseMenu_Control";
constexpr const char* kSatanMenu = "SatanPauseMenu";
constexpr const char* kSatanRetry = "SatanPauseMenu_Retri";
constexpr const char* kSatanTitle = "SatanPauseMenu_Title";
// The battle puts the cursor where the chosen line starts: the sheet's right
// arrow is drawn a cell to the left of that, so it points at the line.
constexpr const char* kSatanCursorPlace = "-16|0|16|16";
constexpr const char* kSatanCursorCell = "160|320|32|32";

// The events the battle fires: "OpenWindow" opens the three designs and hides
// them, "OpenMenu00" shows the menu, "OpenMenu01_NN" the confirmation of item
// NN (item 0, back to play, has none, so deciding it closes the menu),
// "BackMenu00" hides the confirmations and "CloseMenu" everything.
void AddSatanControlDesign(UIDesignTableWriter& table) {
  table.AddRoot(kSatanControl);
  table.AddChild(kSatanControl, "OpenWindow", kUIKindEvent, {"Open", kSatanMenu, kSatanRetry, kSatanTitle});
  table.AddChild(kSatanControl, "OpenWindow", kUIKindEvent, {"Down", kSatanMenu, kSatanRetry, kSatanTitle});
  table.AddChild(kSatanControl, "OpenMenu00", kUIKindEvent, {"Up", kSatanMenu});
  table.AddChild(kSatanControl, "OpenMenu01_01", kUIKindEvent, {"Up", kSatanRetry});
  table.AddChild(kSatanControl, "OpenMenu01_02", kUIKindEvent, {"Up", kSatanTitle});
  table.AddChild(kSatanControl, "BackMenu00", kUIKindEvent, {"Down", kSatanRetry, kSatanTitle});
  table.AddChild(kSatanControl, "CloseMenu", kUIKindEvent, {"Down", kSatanMenu, kSatanRetry, kSatanTitle});
}

// The menu: a frame with the items "Column00".. (each naming in its work
// number the confirmation it opens) and the cursor the battle moves over them.
void AddSatanMenuDesign(UIDesignTableWriter& table) {
  table.AddRoot(kSatanMenu);
  // The frame sits in the middle of the 480 x 270 view; the nodes after it
  // are placed from its inside corner.
  table.AddChild(kSatanMenu, "Frame", kUIKindWindow, {"0", "128|80|80", "14", "4", kWhiteField});
  const char* const items[] = {"Back to the battle", "Retry", "Stage select"};
  for (int item = 0; item < 3; ++item) {
    const std::string at = "24|" + std::to_string(8 + 16 * item) + "|1";
    table.AddChild(kSatanMenu, "Column0" + std::to_string(item), kUIKindFont,
                   {at, "100", kWhiteField, items[item], "-"}, item);
  }
  table.AddChild(kSatanMenu, "Cursor", kUIKindTex,
                 {kSatanMenuSheet, "8|8|2", kSatanCursorPlace, kSatanCursorCell, kWhiteField});
}

// A yes/no question: the prompt "NULL", the answers and the cursor.
void AddSatanConfirmDesign(UIDesignTableWriter& table, const char* design, const char* question) {
  table.AddRoot(design);
  table.AddChild(design, "Frame", kUIKindWindow, {"0", "128|96|90", "14", "4", kWhiteField});
  table.AddChild(design, "NULL", kUIKindFont, {"8|4|1", "100", kWhiteField, question, "-"});
  table.AddChild(design, "Yes", kUIKindFont, {"32|22|1", "100", kWhiteField, "Yes", "-"});
  table.AddChild(design, "No", kUIKindFont, {"32|38|1", "100", kWhiteField, "No", "-"});
  table.AddChild(design, "Cursor", kUIKindTex, {kSatanMenuSheet, "16|22|2", kSatanCursorPlace, kSatanCursorCell, kWhiteField});
}

}  // namespace

std::vector<uint8_t> SampleSatanBattleDesigns() {
  UIDesignTableWriter table;
  AddSatanControlDesign(table);
  AddSatanMenuDesign(table);
  AddSatanConfirmDesign(table, kSatanRetry, "Retry this stage?");
  AddSatanConfirmDesign(table, kSatanTitle, "Leave for the stage select?");
  return table.Bytes();
}

void BuildSampleSatanBattleDesigns(SampleTree& tree) {
  tree.AddGlobalTable(kSampleSatanBattleDesignFile, SampleSatanBattleDesigns());
}

}  // namespace hgtools
