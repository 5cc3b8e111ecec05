// TextSlot: one numbered text of the text device, laid out into glyph cells, with its reveal and measures.
#pragma once

#include <cstdint>

class CDrawTex;

// One laid-out character: a glyph, an empty advance, a line break or a run of
// wide text that the text renderer draws.
struct GlyphCell {
  static constexpr int kWideChars = 64;
  static constexpr uint32_t kDrawColour = 0xFFFFFFFFu;  // take the colour given to the draw
  static constexpr uint8_t kWideCode = 255;

  uint8_t used = 0;
  int32_t textureId = -1;  // -1: nothing to submit
  uint8_t code[2] = {};    // full-width code, lead byte first; "\n" first for a line break; 255, 255 wide text
  float glyphSize = 0.0f;
  float srcU = 0.0f, srcV = 0.0f, srcW = 0.0f, srcH = 0.0f;
  float offsetX = 0.0f, offsetY = 0.0f, width = 0.0f, height = 0.0f;
  uint32_t colour = kDrawColour;
  float advance = 0.0f;
  uint8_t wideLength = 0;
  char16_t wide[kWideChars] = {};

  bool IsLineBreak() const { return code[0] == '\n'; }
  bool IsWide() const { return code[0] == kWideCode && code[1] == kWideCode; }
  uint16_t Code() const { return static_cast<uint16_t>(code[0] << 8 | code[1]); }
};

struct TextSlot {
  static constexpr int kCells = 256;
  static constexpr float kRevealAll = 256.0f;
  // Alignment word: low nibble 0 left, 1 centre, 2 right; kAtY draws at y as given.
  static constexpr uint32_t kAlignMask = 0x0F;
  static constexpr uint32_t kAlignCentre = 1;
  static constexpr uint32_t kAlignRight = 2;
  static constexpr uint32_t kAtY = 0x10;

  GlyphCell cells[kCells];
  uint32_t hash = 0;  // of the text last set; 0 lays the next text out whatever it is
  float revealStep = 0.0f;
  float revealCount = kRevealAll;  // cells shown; kRevealAll shows all
  CDrawTex* drawable = nullptr;
  int glyphCount = 0;
  int32_t advanceSum = 0;  // of every cell, all lines
  int lineHeight = 0;
  int widestLine = 0;  // the running line width while laying out
  int totalHeight = 0;
  int32_t lineSpacing = 0;
  uint32_t alignment = 0;
};
