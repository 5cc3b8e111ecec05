// Conversions between the game's Shift-JIS texts (code page 932), UTF-16 wide text and UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace compat::win32 {

// Bytes that are not valid in the source encoding, and characters the target
// cannot hold, each become one '?'; conversion never fails.
std::u16string SjisToUtf16(std::string_view sjis);
std::string Utf16ToSjis(std::u16string_view text);
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace compat::win32
