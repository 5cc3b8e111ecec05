// CCharFriend: a companion of the hero root, a general character that keeps its own copy of the status block.
#pragma once

#include <cstdint>

#include "world/chars/CGeneralChar.h"

class CCharFriend : public CGeneralChar {
 public:
  CCharFriend();
  ~CCharFriend() override;

  // Slot 0: sets the companion up from its character-table row.
  void Init(int32_t a, uint32_t b, const OBJECT_TBL* row, CCscvTable* characterTable) override;

  int32_t status[kStatCount] = {};
};
