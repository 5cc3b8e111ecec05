// The game's text encoding from UTF-8: Shift-JIS as the text layout reads it, with the accented European letters under their JIS X 0213 codes.
#pragma once

#include <string>
#include <string_view>

// UTF-8 to a game text: ASCII stays as it is (the layout widens it), every
// character of the glyph table takes its code there, any other one its code
// page 932 code; a character neither knows becomes '?'.
std::string GameTextFromUtf8(std::string_view utf8);
