// KnightPrompts: the button prompts along the bottom of the knight's menus, laid out leftwards from the right, and the direction-pad glyph that goes with them.
#pragma once

namespace knightprompts {

// Every prompt goes through this text slot, one after the other.
inline constexpr int kSlot = 4;
inline constexpr float kY = 250.0f;
inline constexpr float kDepth = 20.0f;

// The marks drawn over the pad: left and right, or up and down.
inline constexpr float kLeftRightMarks[2] = {80.0f, 112.0f};
inline constexpr float kUpDownMarks[2] = {64.0f, 96.0f};

// The text ending at right; returns its own x, where the next prompt to the
// left ends (less a gap of the caller's).
float DrawPrompt(const char* text, float right);
// A key's mark, a full-width space and a language text (empty when missing).
float DrawKeyPrompt(const char* mark, int textId, float right);
// A language text alone (empty when missing).
float DrawTextPrompt(int textId, float right);
// The direction pad at x with its two marks on it, one depth up when raised.
void DrawPadGlyph(float x, const float (&marks)[2], bool raised);

}  // namespace knightprompts
