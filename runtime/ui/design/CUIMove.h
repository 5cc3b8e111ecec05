// CUIMove: a design node that only marks a step of its design for the design's users; it reads no parameter and does nothing itself.
#pragma once

#include "runtime/ui/design/CBaseUI.h"

class CUIMove : public CBaseUI {
 public:
  explicit CUIMove(bool unscaled) : CBaseUI(unscaled) {}
  void Parse(UI_DESIGN&, CTextSplitter&, char*, char*, int, int) override {}
  void Update() override {}
};
