// The hero quest's shared designs: its message windows, its event pictures, the page cursor, the two-answer select window and the battle's escape hint.
#include <string>

#include "tools/sample/SampleTree.h"
#include "tools/sample/SampleColours.h"
#include "tools/writers/UIDesignWriter.h"

namespace hgtools {
namespace {

constexpr const char* kSheet = "SystemUI_base.bmp";
// Frames the text lines of a message window take to fade in.
constexpr int32_t kFontFadeFrames = 8;

std::string TwoDigits(int n) { return std::string(n < 10 ? "0" : "").append(std::to_string(n)); }

// Three message windows for the 480-wide layout (talk at the bottom, notes at
// the top, a narrower one in the middle), each with its three text lines.
void AddWindowDesign(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "UIWindow_Offset";
  struct Window {
    const char* at;
    const char* columns;
    const char* rows;
  };
  constexpr Window kWindows[] = {{"24|176|50", "21", "3"}, {"24|16|50", "21", "3"}, {"120|96|50", "15", "3"}};
  table.AddRoot(kDesign);
  int number = 1;
  for (const Window& window : kWindows) {
    table.AddChild(kDesign, "UIWindow" + TwoDigits(number++), kUIKindWindow,
                   {"0", window.at, window.columns, window.rows, kWhiteField});
    for (int line = 0; line < 3; ++line) {
      const std::string at = "8|" + std::to_string(2 + 14 * line) + "|1";
      table.AddChild(kDesign, "font" + std::to_string(line + 1), kUIKindFont, {at, "100", kWhiteField, "", "-"},
                     kFontFadeFrames);
    }
  }
}

// Eleven picture nodes the event script fills with its pictures.
void AddImageDesign(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "UIImage_Offset";
  table.AddRoot(kDesign);
  for (int n = 1; n <= 11; ++n) {
    table.AddChild(kDesign, "UIImage" + TwoDigits(n), kUIKindTex,
                   {"-", "0|0|" + std::to_string(60 + n), "0|0|64|64", "0|0|64|64", kWhiteField});
  }
}

// The mark that the player may turn the page: a cursor picture under its own offset.
void AddCursorDesign(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "CursorAnime";
  table.AddRoot(kDesign);
  table.AddChild(kDesign, "CursorPlace", kUIKindOffset, {"440|240|0", "1", "1"});
  table.AddChild(kDesign, "CursorMark", kUIKindTex, {kSheet, "0|0|90", "0|0|16|16", "32|0|16|16", kWhiteField});
}

// A frame with the prompt line "NULL" and the answers "Yes" and "No", and the
// cursor beside them. The game sizes and places the frame.
void AddSelectDesign(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "UIISelectWindow";
  table.AddRoot(kDesign);
  table.AddChild(kDesign, "Frame", kUIKindWindow, {"0", "300|150|80", "8", "4", kWhiteField});
  table.AddChild(kDesign, "NULL", kUIKindFont, {"16|0|1", "100", kWhiteField, "Choose", "-"});
  table.AddChild(kDesign, "Yes", kUIKindFont, {"16|12|1", "100", kWhiteField, "Yes", "-"});
  table.AddChild(kDesign, "No", kUIKindFont, {"16|24|1", "100", kWhiteField, "No", "-"});
  table.AddChild(kDesign, "Cursor", kUIKindTex, {kSheet, "4|0|2", "0|0|16|16", "32|0|16|16", kWhiteField});
}

// The battle's escape hint: one text line at the bottom left, which the
// battle fills with the "DoriEscape" text and the HUD shows with itself.
void AddBattleDesign(UIDesignTableWriter& table) {
  constexpr const char* kDesign = "DoriBattleUI";
  table.AddRoot(kDesign);
  table.AddChild(kDesign, "font", kUIKindFont, {"8|252|1", "100", kWhiteField, "", "-"});
}

}  // namespace

std::vector<uint8_t> SampleDoriDesigns() {
  UIDesignTableWriter table;
  AddWindowDesign(table);
  AddImageDesign(table);
  AddCursorDesign(table);
  AddSelectDesign(table);
  AddBattleDesign(table);
  return table.Bytes();
}

}  // namespace hgtools
