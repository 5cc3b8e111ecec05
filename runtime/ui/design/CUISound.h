// CUISound: a design node that only names a sound for its design's users; it reads no parameter and does nothing itself.
#pragma once

#include "runtime/ui/design/CBaseUI.h"

class CUISound : public CBaseUI {
 public:
  explicit CUISound(bool unscaled) : CBaseUI(unscaled) {}
  void Parse(UI_DESIGN&, CTextSplitter&, char*, char*, int, int) override {}
  void Update() override {}
};
