// The knight menus' button prompts and direction-pad glyph.
#include "modes/knight/root/KnightPrompts.h"

#include <cstdint>
#include <cstdio>

#include "runtime/draw/DrawPacket.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/TextTable.h"

namespace knightprompts {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Above the menus' windows, as the texts are.
constexpr int kGlyphLayer = 4;
constexpr int32_t kGlyphSheet = 64;
constexpr float kGlyphCell = 16.0f;
constexpr float kGlyphRow = 160.0f;
constexpr float kPadU = 128.0f;

const char* TextOr(int id) {
  const char* text = GetTextById(id);
  return text != nullptr ? text : "";
}

// The pad and its marks are 16 by 16 cells in the same row of one sheet, so u alone picks the
// picture.
void DrawGlyphPiece(float x, float u, float depth) {
  DrawSprite(kGlyphLayer, kGlyphSheet, x, kY, depth, 0.0f, 0.0f, kGlyphCell, kGlyphCell, u, kGlyphRow, kGlyphCell,
             kGlyphCell, kWhite, DrawPacket::kScreenSpriteCopy);
}

}  // namespace

float DrawPrompt(const char* text, float right) {
  SetTextSlot(0, text, kSlot, 0, 0.0f, 0);
  // The width can be read only after the text is in the slot. With right at 400 and a text 90
  // wide, x is 310, and that is what the caller gets back to place the next prompt.
  const float x = right - static_cast<float>(GetTextSlotWidth(kSlot));
  DrawTextSlot(kSlot, x, kY, kDepth, 1.0f, kWhite);
  return x;
}

float DrawKeyPrompt(const char* mark, int textId, float right) {
  char line[128];
  // A full-width space in the game's code page.
  std::snprintf(line, sizeof line, "%s\x81\x40%s", mark, TextOr(textId));
  return DrawPrompt(line, right);
}

float DrawTextPrompt(int textId, float right) { return DrawPrompt(TextOr(textId), right); }

void DrawPadGlyph(float x, const float (&marks)[2], bool raised) {
  DrawGlyphPiece(x, kPadU, kDepth);
  // The pad stays at depth 20 in both cases; only the marks move, to 21 when raised.
  const float markDepth = raised ? kDepth + 1.0f : kDepth;
  for (const float u : marks) DrawGlyphPiece(x, u, markDepth);
}

}  // namespace knightprompts
