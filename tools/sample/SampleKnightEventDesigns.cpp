// The knight battle's choice window "UIISelectWindow_K" on the 480 x 270 view: its frame, three text lines, the prompt, the two answers and the cursor.
#include <string>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kKnightCursorSheet = "SystemUI_base.bmp";

// The frame "Window" with the question in "font1".."font3", the prompt line
// "NULL", the answers and the cursor beside them.
void AddKnightChoiceWindow(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "UIISelectWindow_K";
  table.AddRoot(kDesign);
  table.AddChild(kDesign, "Window", kUIKindWindow, {"3", "288|112|80", "10", "5", kWhiteField});
  for (int line = 1; line <= 3; ++line) {
    table.AddChild(kDesign, "font" + std::to_string(line), kUIKindFont,
                   {"8|" + std::to_string(14 * (line - 1)) + "|1", "100", kWhiteField, "", "-"});
  }
  constexpr const char* kLines[][2] = {{"NULL", ""}, {"Yes", "Yes"}, {"No", "No"}};
  int y = 0;
  for (const auto& [node, text] : kLines) {
    table.AddChild(kDesign, node, kUIKindFont, {"112|" + std::to_string(y) + "|1", "100", kWhiteField, text, "-"});
    y += 14;
  }
  table.AddChild(kDesign, "Cursor", kUIKindTex,
                 {kKnightCursorSheet, "112|14|2", "-16|0|16|16", "160|320|32|32", kWhiteField});
}

}  // namespace

std::vector<uint8_t> SampleKnightEventDesigns() {
  UIDesignTableWriter table;
  AddKnightChoiceWindow(table);
  return table.Bytes();
}

void BuildSampleKnightEventDesigns(SampleTree& tree) {
  tree.AddGlobalTable(kSampleKnightEventDesignFile, SampleKnightEventDesigns());
}

}  // namespace hgtools
