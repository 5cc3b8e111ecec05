// CUICall: a design node that carries a text for its design's users.
#pragma once

#include "runtime/ui/design/CBaseUI.h"

class CUICall : public CBaseUI {
 public:
  explicit CUICall(bool unscaled) : CBaseUI(unscaled) {}
  // Keeps parameter 0 of the record as the node's text.
  void Parse(UI_DESIGN& record, CTextSplitter&, char*, char*, int, int) override { text_ = record.param[0]; }
  void Update() override {}

  const char* Text() const { return text_; }

 private:
  const char* text_ = "";
};
