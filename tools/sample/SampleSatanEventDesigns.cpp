// The evil-lord battle's event designs: its message windows, the eleven event images, the stop-row cursor and the two-answer choice window, laid out on the 480 x 270 view.
#include <string>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kCursorSheet = "SystemUI_base.bmp";

std::string Numbered(const char* prefix, int n) { return prefix + std::string(n < 10 ? "0" : "") + std::to_string(n); }

// Two windows of three lines, 21 cells wide: one along the bottom and one at the top.
// Their lines are placed from the frame's inside corner.
void AddEventWindows(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "UIWindow_Offset";
  struct Place {
    const char* at;
    const char* columns;
    const char* rows;
  };
  constexpr Place kPlaces[] = {{"24|176|50", "21", "3"}, {"24|16|50", "21", "3"}};
  table.AddRoot(kDesign);
  for (int n = 1; n <= 2; ++n) {
    const Place& place = kPlaces[n - 1];
    table.AddChild(kDesign, Numbered("UIWindow", n), kUIKindWindow,
                   {"0", place.at, place.columns, place.rows, kWhiteField});
    for (int line = 1; line <= 3; ++line) {
      table.AddChild(kDesign, "font" + std::to_string(line), kUIKindFont,
                     {"8|" + std::to_string(2 + 14 * (line - 1)) + "|1", "100", kWhiteField, "", "-"});
    }
  }
}

// Images 1 to 11, each its own depth so that later ones lie over earlier ones.
void AddEventImages(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "UIImage_Offset";
  table.AddRoot(kDesign);
  for (int n = 1; n <= 11; ++n) {
    table.AddChild(kDesign, Numbered("UIImage", n), kUIKindTex,
                   {"-", "0|0|" + std::to_string(60 + n), "0|0|128|128", "0|0|128|128", kWhiteField});
  }
}

// The mark at the lower right that a stop row waits for decide.
void AddStopCursor(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "SatanCursorAnime";
  table.AddRoot(kDesign);
  table.AddChild(kDesign, "CursorMark", kUIKindTex,
                 {kCursorSheet, "448|240|90", "0|0|16|16", "192|320|32|32", kWhiteField});
}

// The choice window: its frame "Window", the prompt "NULL", the answers and the cursor.
void AddChoiceWindow(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "UIISelectWindow";
  table.AddRoot(kDesign);
  table.AddChild(kDesign, "Window", kUIKindWindow, {"3", "320|120|80", "8", "4", kWhiteField});
  // Lines 14 pixels apart from the frame's inside corner: the prompt, then the two answers.
  constexpr const char* kLines[][2] = {{"NULL", ""}, {"Yes", "Yes"}, {"No", "No"}};
  int y = 0;
  for (const auto& [node, text] : kLines) {
    table.AddChild(kDesign, node, kUIKindFont, {"24|" + std::to_string(y) + "|1", "100", kWhiteField, text, "-"});
    y += 14;
  }
  table.AddChild(kDesign, "Cursor", kUIKindTex, {kCursorSheet, "24|14|2", "-16|0|16|16", "160|320|32|32", kWhiteField});
}

}  // namespace

std::vector<uint8_t> SampleSatanEventDesigns() {
  UIDesignTableWriter table;
  AddEventWindows(table);
  AddEventImages(table);
  AddStopCursor(table);
  AddChoiceWindow(table);
  return table.Bytes();
}

void BuildSampleSatanEventDesigns(SampleTree& tree) {
  tree.AddGlobalTable(kSampleSatanEventDesignFile, SampleSatanEventDesigns());
}

}  // namespace hgtools
