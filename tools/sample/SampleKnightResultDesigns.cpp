// The knight result's designs on the 480 x 270 view: the result window, the level-up window and the trap customisation with its five entries and OK button.
#include <string>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kKnightResultSheet = "SystemUI_base.bmp";

std::string KnightResultAt(int x, int y, int z) {
  return std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(z);
}

// A framed window with "font" lines of the given work numbers and the
// "go_to_next" step node; the lines are placed from the window's inside corner.
void AddKnightResultWindow(UIDesignTableWriter& table, const char* design, int firstWork, int lines) {
  table.AddRoot(design);
  table.AddChild(design, "Window", kUIKindWindow, {"3", "96|64|5", "18", "6", kWhiteField});
  for (int line = 0; line < lines; ++line) {
    table.AddChild(design, "font", kUIKindFont, {KnightResultAt(24, 12 + 20 * line, 6), "100", kWhiteField, "", "-"},
                   firstWork + line);
  }
  table.AddChild(design, "go_to_next", kUIKindOffset, {"0|0|0", "1", "0"});
}

// "KnightTrapCustom": per entry n an "IconBase" frame (work n) and its lower band
// (work n + 7), the tool "Icon" and its level "Font", then "OKBTN".
void AddKnightTrapCustom(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "KnightTrapCustom";
  constexpr int kEntries = 5;
  constexpr int kSecondBand = 7;
  table.AddRoot(kDesign);
  for (int n = 0; n < kEntries; ++n) {
    const int x = 40 + 80 * n;
    table.AddChild(kDesign, "IconBase", kUIKindTex,
                   {kKnightResultSheet, KnightResultAt(x, 48, 4), "0|0|64|64", "0|0|32|32", kWhiteField}, n);
    table.AddChild(kDesign, "IconBase", kUIKindTex,
                   {kKnightResultSheet, KnightResultAt(x, 112, 4), "0|0|64|16", "0|32|32|8", kWhiteField},
                   n + kSecondBand);
    table.AddChild(kDesign, "Icon", kUIKindTex,
                   {kKnightResultSheet, KnightResultAt(x + 16, 64, 5), "0|0|32|32", "32|0|32|32", kWhiteField}, n);
    table.AddChild(kDesign, "Font", kUIKindFont, {KnightResultAt(x + 8, 114, 6), "100", kWhiteField, "", "-"}, n);
  }
  table.AddChild(kDesign, "OKBTN", kUIKindTex,
                 {kKnightResultSheet, "400|140|4", "0|0|48|24", "64|0|32|16", kWhiteField});
}

}  // namespace

std::vector<uint8_t> SampleKnightResultDesigns() {
  UIDesignTableWriter table;
  AddKnightResultWindow(table, "KnightResultWindow", 1, 3);
  AddKnightResultWindow(table, "KnightLevelupWindow", 0, 4);
  AddKnightTrapCustom(table);
  return table.Bytes();
}

void BuildSampleKnightResultDesigns(SampleTree& tree) {
  tree.AddGlobalTable(kSampleKnightResultDesignFile, SampleKnightResultDesigns());
}

}  // namespace hgtools
