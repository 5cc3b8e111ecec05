// CUIEffect: a design node that names an effect and where it goes; the design's users start it.
#pragma once

#include <cstdint>

#include "runtime/ui/design/CBaseUI.h"

class CUIEffect : public CBaseUI {
 public:
  explicit CUIEffect(bool unscaled) : CBaseUI(unscaled) {}
  // Position (scaled), effect number.
  void Parse(UI_DESIGN& record, CTextSplitter& splitter, char* buffer1, char* buffer2, int size1,
             int size2) override;
  void Update() override {}

  int32_t EffectNumber() const { return effect_; }

 private:
  int32_t effect_ = 0;
};
