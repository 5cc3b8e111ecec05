// CSystemUI: the shared sprite set of the system graphics (window frames, timer digits, cursors, button glyphs), cut from one sheet.
#pragma once

#include <cstdint>

#include "runtime/draw/DrawPacket.h"
#include "runtime/util/Geometry.h"

class CDrawMgr;
class CDrawTex;

class CSystemUI {
 public:
  static constexpr int kParts = 134;
  // Drawn in place of a part index past the set.
  static constexpr int kFallbackPart = 121;
  static constexpr uint32_t kOwnerId = 0xE0000000u;
  static constexpr int kSheetSlot = 64;
  static constexpr int kLargeSheetSlot = 98;
  static constexpr int kSeparatorPart = 20;
  enum Set : int { kSwitchable = 0, kLarge = 1 };

  // Both sets from the texture coordinate table, then the large size.
  explicit CSystemUI(CDrawMgr* manager = nullptr);
  virtual ~CSystemUI();
  CSystemUI(const CSystemUI&) = delete;
  CSystemUI& operator=(const CSystemUI&) = delete;

  // Sizes the switchable set for the small (16-pixel cells) or large size.
  void SetSmall(bool small);
  bool IsSmall() const { return small_ != 0; }
  // Releases every drawable of the system UI owner (UI nodes' drawables too).
  void Destruct();

  // The drawable of part i of a set (a part past the set gives the fallback part).
  CDrawTex* Part(int set, int i) const;

  void DrawPart(int i, uint32_t colour, float x, float y, float scaleX, float scaleY, float z);
  void DrawPartAt(int i, uint32_t colour, int set, float x, float y, float z);
  void DrawLargePartWhite(int i, float x, float y, float z);
  // Any region of the sheet on slot 64 (the large sheet on slot 98).
  void DrawSheetRect(float x, float y, float z, const TexRect& src, const TexRect& dest, uint32_t colour);
  void DrawSheetRectBlend(float x, float y, float z, const TexRect& src, const TexRect& dest, uint32_t colour,
                          int blend);
  void DrawSheetRectLarge(float x, float y, float z, const TexRect& src, const TexRect& dest, uint32_t colour);

  // The position plus the style's content offset for the current size.
  Vec3 GetContentOrigin(int style, float x, float y) const;
  // A frame of whole cells around columns x rows content cells; returns the content origin.
  Vec3 DrawWindowCells(int style, uint32_t colour, const Vec3& position, int columns, int rows);
  Vec3 DrawWindowCellsAt(int style, float x, float y, float z, int columns, int rows);
  // A frame of cells around the content rectangle (x, y, width, height).
  void DrawWindow(int set, int firstPart, float x, float y, float z, float width, float height, uint32_t colour);
  Vec3 DrawWindowRect(int style, float x, float y, float z, float width, float height, uint32_t colour);
  Vec3 DrawWindowRectAt(const Vec3& position, int style, float width, float height, uint32_t colour);
  Vec3 DrawLargeWindow(uint32_t colour, float x, float y, float z, float width, float height);

  // A time in milliseconds as timer digits, white from 10 s up, red below.
  void DrawNumber(int value, float x, float y);
  void DrawNumberCentred(int value, float x, float y);

 private:
  CDrawMgr* Manager() const;

  CDrawMgr* manager_ = nullptr;
  CDrawTex* parts_[kParts] = {};
  CDrawTex* largeParts_[kParts] = {};
  uint8_t small_ = 0;
};

// Draws a temporary copy of a drawable with the given rectangles, blend and
// colour; the drawable itself is left as it was.
void DrawTexRect(CDrawTex* drawable, uint32_t colour, float x, float y, float z, int blend, const TexRect& src,
                 const TexRect& dest);
