// Anchor nodes of the designs.
#include "runtime/ui/design/CUINode.h"

// Parse starts the movable point at the scaled design position; Update steps that point, then
// copies x and y back, leaving position_.z as parsed.
void CUINode::Parse(UI_DESIGN&, CTextSplitter&, char*, char*, int, int) {
  position_ = ParsePosition(0);
  ScalePosition(position_);
  movable_->SetPos(position_.x, position_.y);
}

void CUINode::Update() {
  movable_->Update();
  position_.x = movable_->x;
  position_.y = movable_->y;
  const Vec3 run = RunOffset();
  drawPos_ = {run.x + position_.x, run.y + position_.y, run.z + position_.z};
}
