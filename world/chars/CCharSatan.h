// CCharSatan: the evil lord played inside the hero quest's root scene, a hero of kind 1.
#pragma once

#include <cstdint>

#include "world/chars/CCharDori.h"

class CCharSatan final : public CCharDori {
 public:
  // playerNumber: the root's player number.
  CCharSatan(CCscvTable* itemTable, int32_t playerNumber);
  ~CCharSatan() override;

  // Skipped while facing down or left.
  void ActRepeat(int recordIndex, DoriBattleObject* object, DoriBattleObject* other, DoriBattlePort* battle,
                 int slot) override;                                             // 82
  void AnimateSpecial() override;                                                // 97
  void UpdateExpGauge() override;                                                // 101
  void SetActionTable(CCscvTable* table) override;                               // 102
  bool EquipItem(int32_t item) override;                                         // 106
  bool SetEquip(int part, int32_t item) override;                                // 107
  void UpdateSpeedClass() override;                                              // 110
  float GetWalkSpeed() override;                                                 // 119
  void StartRobbedEvent() override;                                              // 145
  int32_t GetPortrait(Vec2* out, int player) override;                           // 149
};
