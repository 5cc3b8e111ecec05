// CCharKnight: the knight played inside the hero quest's root scene, a hero of kind 3.
#pragma once

#include <cstdint>

#include "world/chars/CCharDori.h"

class CCharKnight final : public CCharDori {
 public:
  // playerNumber: the root's player number.
  CCharKnight(CCscvTable* itemTable, int32_t playerNumber);
  ~CCharKnight() override;

  void AnimateSpecial() override;                                                // 97
  void UpdateExpGauge() override;                                                // 101
  bool EquipItem(int32_t item) override;                                         // 106
  bool SetEquip(int part, int32_t item) override;                                // 107
  void UpdateSpeedClass() override;                                              // 110
  float GetWalkSpeed() override;                                                 // 119
  int32_t GetPortrait(Vec2* out, int player) override;                           // 149
};
