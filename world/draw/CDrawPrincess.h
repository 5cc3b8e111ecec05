// CDrawPrincess: the princess's drawer, straight from the "pcess" sheets (192-pixel field cells, 384-pixel battle cells).
#pragma once

#include "world/draw/CDrawSheetDori.h"

class CDrawPrincess : public CDrawSheetDori {
 public:
  static constexpr uint32_t kOwnerId = 0x30000;
  static constexpr const char* kSetName = "pcess";

  CDrawPrincess();

  void SetBattlePicture(DrawPacket* packet, float x, float y, float scale, int direction, int frame) override;
};
