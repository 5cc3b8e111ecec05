// CDrawFixedDori: the base of the per-mode drawers, whose look is one fixed texture set rather than the worn parts: no part sprites, and the part setters ignore what they are given (the mount excepted).
#pragma once

#include "world/draw/CDrawDori.h"

class CDrawFixedDori : public CDrawDori {
 public:
  using CDrawDori::CDrawDori;

  void SetSheetFrame(CDrawTex*, int32_t, int, float, float) override {}
  void SetSheetFrameCentred(CDrawTex*, int32_t, int) override {}
  void SetBattleSheetFrame(CDrawTex*, int32_t, float, float) override {}
  void ApplyPartDepths() override {}
  void UpdateHeadSprite() override {}
  void UpdateBodySprite() override {}
  void UpdateFootSprite() override {}
  void PartHook8() override {}
  void PartHook9() override {}
  void UpdatePartSprite(CDrawTex*, int32_t, float, float) override {}
  void SetHeadFor(int, int32_t) override {}
  void SetBodyFor(int, int32_t) override {}
  void SetFootFor(int, int32_t) override {}
  void SetRightHandFor(int, int32_t) override {}
  void SetLeftHandFor(int, int32_t) override {}
};
