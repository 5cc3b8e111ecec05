// CSystemUI: the shared sprite set of the system graphics (window frames, timer digits, cursors, button glyphs), cut from one sheet.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"

class CCscvTable;
class CDrawMgr;
class CDrawTex;

class CSystemUI {
 public:
  static constexpr int kParts = 134;
  // Drawn in place of a part index outside the set.
  static constexpr int kFallbackPart = 121;
  static constexpr uint32_t kOwnerId = 0xE0000000u;
  static constexpr int kDrawGroup = 4;
  static constexpr int kSheetSlot = 64;
  static constexpr int kLargeSheetSlot = 98;
  static constexpr int kSeparatorPart = 20;
  // The first of the nine parts of each framed window style.
  static constexpr int kStyleFirstPart[4] = {49, 58, 67, 76};
  static constexpr int kFramedStyles = 4;
  static constexpr float kNumberDepth = 800.0f;
  static constexpr uint32_t kWhite = 0xFFFFFFFFu;
  static constexpr uint32_t kTimerRed = 0xFFFF0000u;
  enum Set : int { kSwitchable = 0, kLarge = 1 };

  // Both sets from the texture coordinate table (the game state's draw
  // manager and table when none are given), then the large size.
  explicit CSystemUI(CDrawMgr* manager = nullptr, const CCscvTable* texCoords = nullptr);
  // Deletes its parts (before the draw manager goes).
  virtual ~CSystemUI();
  CSystemUI(const CSystemUI&) = delete;
  CSystemUI& operator=(const CSystemUI&) = delete;

  // The game state's system UI; null before the game state or its UI exists.
  static CSystemUI* Current();

  // Sizes the switchable set for the small (16-pixel cells) or large size.
  void SetSmall(bool small);
  bool IsSmall() const { return small_ != 0; }
  // The cell size of window frames: 16 small, 32 large.
  float CellSize() const { return small_ != 0 ? 16.0f : 32.0f; }
  // Gives back the set's own parts; the design nodes keep theirs (they share
  // the owner id, so nothing is released by it).
  void Destruct();

  // The drawable of part i of a set (an index outside the set gives the
  // fallback part); null only when the pool had no room for it.
  CDrawTex* Part(int set, int i) const;

  // Switchable part i in colour at (x, y, z), scaled; its scale returns to 1 afterwards.
  void DrawPart(int i, uint32_t colour, float x, float y, float scaleX, float scaleY, float z);
  // Part i of a set in colour at its own size and scale.
  void DrawPartAt(int i, uint32_t colour, int set, float x, float y, float z);
  void DrawLargePartWhite(int i, float x, float y, float z);
  // Any region of the sheet on slot 64 (the large sheet on slot 98).
  void DrawSheetRect(float x, float y, float z, const TexRect& src, const TexRect& dest, uint32_t colour);
  void DrawSheetRectBlend(float x, float y, float z, const TexRect& src, const TexRect& dest, uint32_t colour,
                          int blend);
  void DrawSheetRectLarge(float x, float y, float z, const TexRect& src, const TexRect& dest, uint32_t colour);

  // The position plus the style's content offset for the current size
  // (styles without a frame share one offset).
  Vec3 GetContentOrigin(int style, float x, float y) const;
  // A frame of whole cells around columns x rows content cells at the
  // position's depth; returns the content origin. Styles without a frame draw
  // nothing and return the origin one deeper.
  Vec3 DrawWindowCells(int style, uint32_t colour, const Vec3& position, int columns, int rows);
  Vec3 DrawWindowCellsAt(int style, float x, float y, float z, int columns, int rows);
  // A frame of cells of a set's nine parts from firstPart around the content
  // rectangle (x, y, width, height); cells past the content are squeezed.
  void DrawWindow(int set, int firstPart, float x, float y, float z, float width, float height, uint32_t colour);
  Vec3 DrawWindowRect(int style, float x, float y, float z, float width, float height, uint32_t colour);
  Vec3 DrawWindowRectAt(const Vec3& position, int style, float width, float height, uint32_t colour);
  Vec3 DrawLargeWindow(uint32_t colour, float x, float y, float z, float width, float height);

  // A time in milliseconds as timer digits, white from 10 s up, red below.
  void DrawNumber(int value, float x, float y);
  void DrawNumberCentred(int value, float x, float y);

 private:
  CDrawMgr* Manager() const;
  const CCscvTable* TexCoords() const;
  CDrawTex* const* SetOf(int set) const { return set == kLarge ? largeParts_ : parts_; }
  // Size and source of a part from its row: the row's half-size pixels, doubled unless small.
  void SizeFromRow(CDrawTex* part, int i, bool small, int textureSlot) const;
  // A window style's frame offset; any style outside 0-3 has none.
  static bool Framed(int style) { return style >= 0 && style < kFramedStyles; }
  Vec2 ContentOffset(int style) const;

  CDrawMgr* manager_ = nullptr;
  const CCscvTable* texCoords_ = nullptr;
  CDrawTex* parts_[kParts] = {};
  CDrawTex* largeParts_[kParts] = {};
  uint8_t small_ = 0;
};

// Draws a temporary copy of a drawable with the given rectangles, blend and
// colour; the drawable itself is left as it was.
void DrawTexRect(CDrawTex* drawable, uint32_t colour, float x, float y, float z, int blend, const TexRect& src,
                 const TexRect& dest);
