// Window nodes of the designs.
#include "runtime/ui/design/CUIWindow.h"

#include <algorithm>

#include "runtime/Global.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/util/StringUtil.h"

namespace {

// Turns a window record into a frame drawn by the system UI, whose returned origin becomes the
// running offset. Parse stores the authored values; Layout passes them to LayOut, and PlaceCells
// passes others, so a later Reparse can restore the design. LayOut sets position, size and offset
// together, and Update draws in cells or pixels according to the unscaled flag.
int Cells(const char* text) { return std::clamp(ParseInt32(text), 0, CUIWindow::kMaxCells); }

}  // namespace

void CUIWindow::Parse(UI_DESIGN&, CTextSplitter&, char*, char*, int, int) {
  Global* global = Global::Existing();
  systemUI_ = global != nullptr ? global->systemUI : nullptr;
  style_ = ParseInt32(Param(0));
  if (style_ < 0) style_ = kFramelessStyle;
  position_ = ParsePosition(1);
  colour_ = ParseColour(4);
  authored_ = position_;
  authoredWidth_ = static_cast<float>(Cells(Param(2)));
  authoredHeight_ = static_cast<float>(Cells(Param(3)));
  Layout();
  visible_ = 1;
}

void CUIWindow::Layout() { LayOut(authored_, authoredWidth_, authoredHeight_); }

void CUIWindow::PlaceCells(float x, float y, float columns, float rows) {
  const float limit = static_cast<float>(kMaxCells);
  // Depth stays the authored one; 600 columns are cut to 512 and negative counts become 0.
  LayOut({x, y, authored_.z}, std::clamp(columns, 0.0f, limit), std::clamp(rows, 0.0f, limit));
}

void CUIWindow::LayOut(const Vec3& at, float columns, float rows) {
  position_ = at;
  width_ = columns;
  height_ = rows;
  offset_ = {};
  // Unscaled sizes stay in cells, because Update passes them to DrawWindowCells.
  if (unscaled_ != 0) return;
  ScalePosition(position_);
  // A cell of 16 authored pixels; frames of more than one cell get 10 more.
  const float cellsWidth = columns * 16.0f / kLayoutScale;
  const float cellsHeight = rows * 16.0f / kLayoutScale;
  const float pixelWidth = columns > 1.0f ? cellsWidth + 10.0f : cellsWidth;
  const float pixelHeight = rows > 1.0f ? cellsHeight + 10.0f : cellsHeight;
  width_ = static_cast<float>(static_cast<int>(pixelWidth));
  height_ = static_cast<float>(static_cast<int>(pixelHeight));
  // The frame is centred on a height of 32 pixels per row: at 10 rows, a height_ of 436 gives (436
  // - 320) / 2 = 58. That is added to position_.y, and offset_ holds its negative.
  const float rise = (height_ - rows * 32.0f) / 2.0f;
  offset_ = {0.0f, -rise};
  // Splits the extra 10 pixels evenly, moving x back by 5; a frame of one column does not move.
  position_.x -= (pixelWidth - cellsWidth) / 2.0f;
  position_.y += rise;
}

void CUIWindow::Reparse() {
  colour_ = ParseColour(4);
  Layout();
}

void CUIWindow::SetRect(float x, float y, float width, float height) {
  position_.x = x;
  position_.y = y;
  width_ = width;
  height_ = height;
}

void CUIWindow::Update() {
  if (visible_ != 0 && systemUI_ != nullptr && run_ != nullptr) {
    Vec3 origin;
    if (unscaled_ != 0) {
      origin = systemUI_->DrawWindowCells(style_, colour_, position_, static_cast<int>(width_),
                                          static_cast<int>(height_));
    } else {
      origin = systemUI_->DrawWindowRect(style_, position_.x, position_.y, position_.z + 1.0f, width_, height_,
                                         colour_);
    }
    run_->x = origin.x;
    run_->y = origin.y;
    run_->z = origin.z;
  }
  drawPos_ = position_;
  // Also runs when no frame was drawn, so a hidden window sets gate1 to 0 while the running offset
  // keeps the value earlier nodes left.
  if (run_ != nullptr) run_->gate1 = visible_;
}
