// CDrawKnight: the knight's drawer, straight from the "knight" sheets (128-pixel field cells, 256-pixel battle cells).
#pragma once

#include "world/draw/CDrawSheetDori.h"

class CDrawKnight : public CDrawSheetDori {
 public:
  static constexpr uint32_t kOwnerId = 0x20000;
  static constexpr const char* kSetName = "knight";

  CDrawKnight();

  void SetBattlePicture(DrawPacket* packet, float x, float y, float scale, int direction, int frame) override;
};
