// Effect nodes of the designs.
#include "runtime/ui/design/CUIEffect.h"

#include "runtime/util/StringUtil.h"

void CUIEffect::Parse(UI_DESIGN&, CTextSplitter&, char*, char*, int, int) {
  position_ = ParsePosition(0);
  ScalePosition(position_);
  effect_ = ParseInt32(Param(1));
}
