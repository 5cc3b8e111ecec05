// CDrawSatan: the evil lord's drawer, its one sprite "satan" composed with the mount into the player's render targets.
#pragma once

#include "world/draw/CDrawFixedDori.h"

// The inherited part setters do nothing, so the look varies by mount alone. Both composed pictures
// live in per-player targets, and the Set*Picture methods only choose a cell from them.
class CDrawSatan : public CDrawFixedDori {
 public:
  static constexpr uint32_t kOwnerId = 0x40000;
  static constexpr const char* kSetName = "satan";

  CDrawSatan();
  ~CDrawSatan() override;

  void SetFieldPicture(DrawPacket* packet, float x, float y, float scale, int direction, int frame) override;
  void SetBattlePicture(DrawPacket* packet, float x, float y, float scale, int direction, int frame) override;
  void SwapFieldTextures() override;
  // Both mismatch handlers accept the current mount into the cache only when its bit is clear.
  void OnFieldMismatch(uint32_t bits) override;
  uint32_t LoadBattleTextures() override;
  void OnBattleMismatch(uint32_t bits) override;
  uint32_t ComposeField(const DoriParts& parts) override;
  uint32_t ComposeFieldClassic(const DoriParts& parts) override;
  uint32_t ComposeBattle(const DoriParts& parts) override;
  uint32_t ComposeBattleClassic(const DoriParts& parts) override;
  // The numbers are unused, because his sprite has no variants.
  bool SwapFieldTexture(int slot, int32_t oldNumber, int32_t newNumber, const char* name) override;
};
