// UTF-8 to game texts through the glyph table.
#include "runtime/text/GameText.h"

#include "compat/win32/ShiftJis.h"
#include "runtime/text/GlyphTable.h"

std::string GameTextFromUtf8(std::string_view utf8) {
  const std::u16string wide = compat::win32::Utf8ToUtf16(utf8);
  std::string out;
  out.reserve(wide.size() * 2);
  for (char16_t character : wide) {
    if (character < 0x80) {
      out.push_back(static_cast<char>(character));
      continue;
    }
    uint16_t code = 0;
    for (const GlyphEntry& entry : glyphs::Table()) {
      if (entry.code != 0 && entry.unicode == character) {
        code = entry.code;
        break;
      }
    }
    if (code != 0) {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    } else {
      out += compat::win32::Utf16ToSjis(std::u16string_view(&character, 1));
    }
  }
  return out;
}
