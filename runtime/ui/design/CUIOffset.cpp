// Offset nodes of the designs.
#include "runtime/ui/design/CUIOffset.h"

#include "runtime/util/StringUtil.h"

// Changes the running offset that later nodes add to their own positions, so a node's effect
// depends on its place in the update order.
void CUIOffset::Parse(UI_DESIGN& record, CTextSplitter&, char*, char*, int, int) {
  position_ = ParsePosition(0);
  // Copied before scaling, so AuthoredPosition stays in layout units.
  authored_ = position_;
  ScalePosition(position_);
  gate_ = static_cast<uint8_t>(ParseInt32(Param(1)) & 0xFF);
  const int32_t relative = ParseInt32(Param(2));
  relative_ = relative != 0 && relative != -1 && record.parentId != record.id;
}

void CUIOffset::Update() {
  if (run_ == nullptr) return;
  if (!relative_) {
    drawPos_ = position_;
    run_->x = position_.x;
    run_->y = position_.y;
    run_->z = position_.z;
    run_->gate1 = gate_;
    return;
  }
  // From an offset of (100, 50), a position of (10, -5) draws at (110, 45), which is also passed
  // on.
  drawPos_ = {run_->x + position_.x, run_->y + position_.y, run_->z + position_.z};
  run_->x = drawPos_.x;
  run_->y = drawPos_.y;
  run_->z = drawPos_.z;
  run_->gate2 = gate_;
}
