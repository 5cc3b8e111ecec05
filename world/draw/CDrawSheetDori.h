// CDrawSheetDori: what the knight's and the princess's drawers share; they draw straight from one fixed sheet per mode instead of composing.
#pragma once

#include "world/draw/CDrawFixedDori.h"

class CDrawSheetDori : public CDrawFixedDori {
 public:
  // The measures that tell the two sheets apart.
  struct Layout {
    const char* setName;
    float fieldCell;        // square field cells: 128 or 192
    float fieldHalfWidth;   // the horizontal half of the drawn field cell at scale 1
    float shadowBattleX;    // battle shadow: x - this * packet width
    float shadowFieldLift;  // field shadow: extra lift over 64 * scale y
    float classicShadowY;   // classic shadow: below y by this
    float classicShadowScale;
    int* holders;  // the live drawers of the set
  };

  ~CDrawSheetDori() override;

  void SetFieldPicture(DrawPacket* packet, float x, float y, float scale, int direction, int frame) override;
  bool SwapFieldTexture(int slot, int32_t oldNumber, int32_t newNumber, const char* name) override;
  void RebuildField(int playerIndex, bool force) override;
  void RebuildBattle(int playerIndex, bool force) override;
  // Not even a mount.
  void SetRideFor(int, int32_t) override {}
  void PlacePreview(CDrawTex* drawable, float x, float y, float scale, int direction, int frame,
                    bool battle) override;
  void DrawPictureShadow(float x, float y, uint32_t colour) override;

  // The set's sheet entry in a slot (49 field, 50 battle), as a texture id.
  int32_t SheetId(int slot) const;
  // How many drawers of this set are alive; the battle sheet is freed with the last.
  int LiveDrawers() const { return *layout_.holders; }

 protected:
  CDrawSheetDori(uint32_t owner, const Layout& layout);

  const Layout& layout_;
};
