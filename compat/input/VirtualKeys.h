// Virtual-key codes of the keyboard as the game names them: letters and digits are their upper-case ASCII codes.
#pragma once

namespace compat::input {

// The values match the Win32 virtual-key codes and also serve as table indices, so none may be
// renumbered.
inline constexpr int kVkBack = 8;
inline constexpr int kVkTab = 9;
inline constexpr int kVkReturn = 13;
// Shift, Control and Alt each have a side-neutral code here and separate left and right codes from
// 160 to 165.
inline constexpr int kVkShift = 16;
inline constexpr int kVkControl = 17;
inline constexpr int kVkMenu = 18;  // Alt
inline constexpr int kVkPause = 19;
inline constexpr int kVkCapital = 20;  // Caps Lock
inline constexpr int kVkEscape = 27;
inline constexpr int kVkSpace = 32;
inline constexpr int kVkPrior = 33;  // Page Up
inline constexpr int kVkNext = 34;   // Page Down
inline constexpr int kVkEnd = 35;
inline constexpr int kVkHome = 36;
inline constexpr int kVkLeft = 37;
inline constexpr int kVkUp = 38;
inline constexpr int kVkRight = 39;
inline constexpr int kVkDown = 40;
inline constexpr int kVkInsert = 45;
inline constexpr int kVkDelete = 46;
// Numpad digit n is kVkNumpad0 + n, so the 7 is 103.
inline constexpr int kVkNumpad0 = 96;  // to 105
inline constexpr int kVkMultiply = 106;
inline constexpr int kVkAdd = 107;
// Code 108 lies unnamed between add and subtract, so the operators cannot be counted up from
// kVkMultiply.
inline constexpr int kVkSubtract = 109;
inline constexpr int kVkDecimal = 110;
inline constexpr int kVkDivide = 111;
// The function keys run without gaps: Fn is kVkF1 + n - 1, which makes F5 116.
inline constexpr int kVkF1 = 112;  // to F12 = 123
inline constexpr int kVkF2 = 113;
inline constexpr int kVkF3 = 114;
inline constexpr int kVkF4 = 115;
inline constexpr int kVkNumLock = 144;
inline constexpr int kVkScroll = 145;
inline constexpr int kVkLeftShift = 160;
inline constexpr int kVkRightShift = 161;
inline constexpr int kVkLeftControl = 162;
inline constexpr int kVkRightControl = 163;
inline constexpr int kVkLeftMenu = 164;
inline constexpr int kVkRightMenu = 165;
// These punctuation codes follow the US layout; another layout may print other characters on the
// same codes.
inline constexpr int kVkOemSemicolon = 186;
inline constexpr int kVkOemPlus = 187;
inline constexpr int kVkOemComma = 188;
inline constexpr int kVkOemMinus = 189;
inline constexpr int kVkOemPeriod = 190;
inline constexpr int kVkOemSlash = 191;
inline constexpr int kVkOemBackquote = 192;
inline constexpr int kVkOemOpenBracket = 219;
inline constexpr int kVkOemBackslash = 220;
inline constexpr int kVkOemCloseBracket = 221;
inline constexpr int kVkOemQuote = 222;

// One more than the highest code, 255, and the length of the table GetKeyboardState fills.
inline constexpr int kKeyCount = 256;

}  // namespace compat::input
