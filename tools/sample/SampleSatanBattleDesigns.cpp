// The evil-lord battle's pause menu designs, and the pause menu layout the classic battles share: the control design whose events show and hide the menu, the menu's three items and the two yes/no confirmations.
#include <string>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SamplePauseMenu.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kPauseMenuSheet = "SystemUI_base.bmp";
// The battle puts the cursor where the chosen line starts: the sheet's right
// arrow is drawn a cell to the left of that, so it points at the line.
constexpr const char* kPauseCursorPlace = "-16|0|16|16";
constexpr const char* kPauseCursorCell = "160|320|32|32";

void AddPauseControlDesign(UIDesignTableWriter& table, const SamplePauseMenu& names) {
  const char* const control = names.control;
  const char* const menu = names.menu;
  const char* const retry = names.retry;
  const char* const title = names.title;
  table.AddRoot(control);
  table.AddChild(control, "OpenWindow", kUIKindEvent, {"Open", menu, retry, title});
  table.AddChild(control, "OpenWindow", kUIKindEvent, {"Down", menu, retry, title});
  table.AddChild(control, "OpenMenu00", kUIKindEvent, {"Up", menu});
  table.AddChild(control, "OpenMenu01_01", kUIKindEvent, {"Up", retry});
  table.AddChild(control, "OpenMenu01_02", kUIKindEvent, {"Up", title});
  table.AddChild(control, "BackMenu00", kUIKindEvent, {"Down", retry, title});
  table.AddChild(control, "CloseMenu", kUIKindEvent, {"Down", menu, retry, title});
}

void AddPauseItemsDesign(UIDesignTableWriter& table, const SamplePauseMenu& names) {
  const char* const menu = names.menu;
  table.AddRoot(menu);
  // The frame sits in the middle of the 480 x 270 view; the nodes after it
  // are placed from its inside corner.
  table.AddChild(menu, "Frame", kUIKindWindow, {"0", "128|80|80", "14", "4", kWhiteField});
  const char* const* items = names.items;
  for (int item = 0; item < 3; ++item) {
    const std::string at = "24|" + std::to_string(8 + 16 * item) + "|1";
    table.AddChild(menu, "Column0" + std::to_string(item), kUIKindFont,
                   {at, "100", kWhiteField, items[item], "-"}, item);
  }
  table.AddChild(menu, "Cursor", kUIKindTex,
                 {kPauseMenuSheet, "8|8|2", kPauseCursorPlace, kPauseCursorCell, kWhiteField});
}

// A yes/no question: the prompt "NULL", the answers and the cursor.
void AddPauseConfirmDesign(UIDesignTableWriter& table, const char* design, const char* question) {
  table.AddRoot(design);
  table.AddChild(design, "Frame", kUIKindWindow, {"0", "128|96|90", "14", "4", kWhiteField});
  table.AddChild(design, "NULL", kUIKindFont, {"8|4|1", "100", kWhiteField, question, "-"});
  table.AddChild(design, "Yes", kUIKindFont, {"32|22|1", "100", kWhiteField, "Yes", "-"});
  table.AddChild(design, "No", kUIKindFont, {"32|38|1", "100", kWhiteField, "No", "-"});
  table.AddChild(design, "Cursor", kUIKindTex, {kPauseMenuSheet, "16|22|2", kPauseCursorPlace, kPauseCursorCell, kWhiteField});
}

}  // namespace

void AddSamplePauseMenu(UIDesignTableWriter& table, const SamplePauseMenu& names) {
  AddPauseControlDesign(table, names);
  AddPauseItemsDesign(table, names);
  AddPauseConfirmDesign(table, names.retry, names.retryQuestion);
  AddPauseConfirmDesign(table, names.title, names.titleQuestion);
}

std::vector<uint8_t> SampleSatanBattleDesigns() {
  UIDesignTableWriter table;
  AddSamplePauseMenu(table, {"SatanPauseMenu_Control",
                             "SatanPauseMenu",
                             "SatanPauseMenu_Retri",
                             "SatanPauseMenu_Title",
                             {"Back to the battle", "Retry", "Stage select"},
                             "Retry this stage?",
                             "Leave for the stage select?"});
  return table.Bytes();
}

void BuildSampleSatanBattleDesigns(SampleTree& tree) {
  tree.AddGlobalTable(kSampleSatanBattleDesignFile, SampleSatanBattleDesigns());
}

}  // namespace hgtools
