// UTF-8 to game texts through the glyph table.
#include "runtime/text/GameText.h"

#include "compat/win32/ShiftJis.h"
#include "runtime/text/GlyphTable.h"

// Turns the text into UTF-16 and writes each unit by the first rule that fits: surrogate pair,
// ASCII, glyph table, then code page 932. The glyph table is asked before the code page, so a
// character listed there gets the code the layout can find again.
std::string GameTextFromUtf8(std::string_view utf8) {
  const std::u16string wide = compat::win32::Utf8ToUtf16(utf8);
  std::string out;
  out.reserve(wide.size() * 2);
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t character = wide[i];
    if (character >= 0xD800 && character <= 0xDBFF && i + 1 < wide.size()) {
      // A character beyond the 16-bit range: code page 932 has none of them.
      out += compat::win32::Utf16ToSjis(std::u16string_view(&wide[i], 2));
      ++i;
      continue;
    }
    if (character < 0x80) {
      out.push_back(static_cast<char>(character));
      continue;
    }
    uint16_t code = 0;
    for (const GlyphEntry& entry : glyphs::Table()) {
      // Empty cells carry code 0 and are passed over; of several matching entries the first wins.
      if (entry.code != 0 && entry.unicode == character) {
        code = entry.code;
        break;
      }
    }
    if (code != 0) {
      // Lead byte first: 0x8260 goes out as 0x82, 0x60.
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    } else {
      out += compat::win32::Utf16ToSjis(std::u16string_view(&character, 1));
    }
  }
  return out;
}
