// The evil-lord battle's event designs: its message windows, the eleven event images, the stop-row cursor and the two-answer choice window, laid out at full resolution.
#include <string>

#include "tools/sample/SampleColours.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kCursorSheet = "SystemUI_base.bmp";

std::string Numbered(const char* prefix, int n) { return prefix + std::string(n < 10 ? "0" : "") + std::to_string(n); }

// Two windows of three lines: a wide one along the bottom and a narrow one at the top.
void AddEventWindows(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "UIWindow_Offset";
  struct Place {
    const char* at;
    const char* width;
    const char* height;
  };
  constexpr Place kPlaces[] = {{"64|520|50", "1152", "176"}, {"64|32|50", "1152", "176"}};
  table.AddRoot(kDesign);
  for (int n = 1; n <= 2; ++n) {
    const Place& place = kPlaces[n - 1];
    table.AddChild(kDesign, Numbered("UIWindow", n), kUIKindWindow,
                   {"0", place.at, place.width, place.height, kWhiteField});
    for (int line = 1; line <= 3; ++line) {
      table.AddChild(kDesign, "font" + std::to_string(line), kUIKindFont,
                     {"32|" + std::to_string(8 + 48 * (line - 1)) + "|1", "100", kWhiteField, "", "-"});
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
                 {kCursorSheet, "1200|664|90", "0|0|32|32", "32|0|16|16", kWhiteField});
}

// The choice window: its frame "Window", the prompt "NULL", the answers and the cursor.
void AddChoiceWindow(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "UIISelectWindow";
  table.AddRoot(kDesign);
  table.AddChild(kDesign, "Window", kUIKindWindow, {"3", "880|300|80", "288", "160", kWhiteField});
  // Lines 48 pixels apart: the prompt, then the two answers with their texts.
  constexpr const char* kLines[][2] = {{"NULL", ""}, {"Yes", "Yes"}, {"No", "No"}};
  int y = 316;
  for (const auto& [node, text] : kLines) {
    table.AddChild(kDesign, node, kUIKindFont, {"944|" + std::to_string(y) + "|81", "100", kWhiteField, text, "-"});
    y += 48;
  }
  table.AddChild(kDesign, "Cursor", kUIKindTex, {kCursorSheet, "904|316|82", "0|0|32|32", "32|0|16|16", kWhiteField});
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
