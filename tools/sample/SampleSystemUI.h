// Sample data of the system UI: its sheets and the texts of the button guide, the name-entry keyboard, the loading label and the pop-up menu.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/writers/ImageWriter.h"

namespace hgtools {

// The 512 x 512 system sheet: part i of the texture coordinate table's
// 16 x 16 grid (doubled) drawn as what it is (timer digits, button glyphs,
// the four window styles), the guide's 32 x 32 regions at y 320, and the
// world map's arrows, route dots, stage icons and markers below. Opaque
// black is transparent.
ImageWriter SystemUISheet(uint32_t tint);
// The first language's sheet colour; later languages shift it.
inline constexpr uint32_t kSampleSystemSheetBase = 0xFF204060u;

// The text device's number glyphs on that sheet: digits, minus, comma, L, V,
// H, P, G and slash, as 8 x 10 cells (half-size pixels) in two rows of nine
// from this top edge, below everything else on the sheet.
inline constexpr char kNumberGlyphs[] = "0123456789-,LVHPG/";
inline constexpr int kNumberGlyphTop = 176;
inline constexpr int kNumberGlyphWidth = 8;
inline constexpr int kNumberGlyphHeight = 10;

// The HUD's gold number glyphs on that sheet (sheet pixels): the digits, "G"
// and a blank, side by side from this corner; the texture coordinate row
// "Gold_0" names the first.
inline constexpr int kGoldGlyphLeft = 0;
inline constexpr int kGoldGlyphTop = 400;
inline constexpr int kGoldGlyphWidth = 12;
inline constexpr int kGoldGlyphHeight = 16;

// Text in the sheet's 3 x 5 pixel font (digits, the letters ACDEGHLPQRSVXZ
// and "?:-,/"; any other character leaves a gap), each font pixel scale x
// scale, the characters 4 x scale apart.
void DrawPixelText(ImageWriter& image, std::string_view text, int32_t x, int32_t y, int32_t scale, uint32_t colour);

// The system UI's text of an index in a language (0-5), as a game text; none
// for an index it does not word.
std::optional<std::string> SystemUIText(int index, int language);

}  // namespace hgtools
