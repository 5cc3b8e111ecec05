// Text line nodes of the designs.
#include "runtime/ui/design/CUIFont.h"

#include <cstring>

#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/ui/design/UIText.h"
#include "runtime/util/StringUtil.h"

void CUIFont::Parse(UI_DESIGN&, CTextSplitter&, char*, char*, int, int) {
  position_ = ParsePosition(0);
  ScalePosition(position_);
  scale = static_cast<float>(ParseInt32(Param(1))) / 100.0f;
  colour = ParseColour(2);
  // The text is shown as written; only a doubled percent sign, meant for the
  // formatted print that once stored it, becomes one.
  CopyPercentLiteral(text_, sizeof text_, Param(3));
  const char* numberText = NullIfDash(Param(4));
  number = numberText == nullptr ? 1 : ParseInt32(numberText);
}

void CUIFont::SetText(const char* text) {
  if (text == nullptr) text = "";
  std::strncpy(text_, text, sizeof text_ - 1);
  text_[sizeof text_ - 1] = '\0';
}

float CUIFont::CentredX(int textWidth) const {
  return ((unscaled_ != 0 ? kUnscaledLine : kScaledLine) - static_cast<float>(textWidth)) / 2.0f;
}

void CUIFont::Update() {
  const Vec3 run = RunOffset();
  float x = run.x + position_.x + offset_.x;
  const float y = run.y + position_.y + offset_.y;
  const float z = run.z + position_.z;
  drawPos_ = {x, y, z};
  // Users may set any slot; only the text device's own slots are drawn.
  if (slot < 0 || slot > kLastSlot) return;
  SetTextSlot(option, GetLabelText(text_), slot, font, layout0, layout1);
  if (centre != 0) x = CentredX(GetTextSlotWidth(slot));
  DrawTextSlotRec(TextSlotDraw{slot, x, y, z, scale, colour});
}
