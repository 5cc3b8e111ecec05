// The how-to-play page: the first picture slides in from the right, Left and Right slide to the neighbouring picture, cancel leaves.
#include "frontend/OptionHowtoMenu.h"

#include "platform/graphics/GraphicsFunctions.h"
#include "platform/input/CWin32Input.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/ui/system/CGeneralWindow.h"
#include "runtime/ui/system/OperateExpl.h"

namespace {

enum PageKey : int { kLeft = 2, kRight = 3 };
// The slide divides by one frame fewer than it lasts, so its last drawn frame
// already shows the new picture in place.
constexpr int kSlideSpan = OptionHowtoMenu::kSlideFrames - 1;

// One frame of a picture sliding from x `from` to x `to`.
int SlidX(int from, int to, int slide) { return from + (to - from) * slide / kSlideSpan; }

}  // namespace

OptionHowtoMenu::OptionHowtoMenu(uint8_t embedded) : OptionPicturePage(embedded) {
  dimmer_ = CreatePicture(kScreenWidth, kScreenHeight, kDimmerColour, kDimmerDepth);
  current_ = CreatePicture(0.0f, 0.0f, kWhite, kPageDepth);
  incoming_ = CreatePicture(0.0f, 0.0f, kWhite, kPageDepth);
}

OptionHowtoMenu::~OptionHowtoMenu() = default;

int OptionHowtoMenu::Init(int, const char*) {
  guide_ = std::make_unique<OperateExpl>(kGuideKind, kGuideDepth);
  return 0;
}

int OptionHowtoMenu::Exit() {
  guide_.reset();
  ReleaseAll();
  dimmer_ = current_ = incoming_ = nullptr;
  // Every picture goes, however many references the paging left, so the
  // next opening builds them again.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) {
    for (int index = 0; index < GetCatCount(kHowtoSlot); ++index) graphics->ForceReleaseCatAt(kHowtoSlot, index);
  }
  return 0;
}

int OptionHowtoMenu::Update() {
  switch (state_) {
    case kFirstPage:
      Place(incoming_, kHowtoSlot, 0);
      slide_ = 0;
      page_ = -1;
      state_ = kSlidingOn;
      break;
    case kShowing:
      if (CGeneralWindow::Repeated(kLeft)) {
        if (page_ > 0) StartSlide(page_ - 1, kSlidingBack);
      } else if (CGeneralWindow::Repeated(kRight)) {
        if (page_ < kPageCount - 1) StartSlide(page_ + 1, kSlidingOn);
      } else {
        TakeCancel(kFinished);
      }
      break;
    case kSlidingBack:
    case kSlidingOn:
      if (++slide_ >= kSlideFrames) EndSlide();
      break;
    case kFinished:
      LeaveWhenFinished();
      break;
    default:
      break;
  }
  return 0;
}

void OptionHowtoMenu::StartSlide(int page, State direction) {
  Place(incoming_, kHowtoSlot, page);
  slide_ = 0;
  state_ = direction;
}

void OptionHowtoMenu::EndSlide() {
  const int previous = page_;
  if (current_ != nullptr && incoming_ != nullptr) {
    DrawPacket::Copy(&current_->packet, &incoming_->packet);
    current_->packet.x = static_cast<float>(CentredX(*current_));
  }
  page_ += state_ == kSlidingBack ? -1 : 1;
  // The first arrival has no page before it.
  if (previous >= 0) Release(kHowtoSlot, previous);
  state_ = kShowing;
}

int OptionHowtoMenu::Draw() {
  if (state_ < kShowing || state_ > kSlidingOn) return 0;
  if (dimmer_ != nullptr) dimmer_->DrawAtXY(0.0f, 0.0f);
  if (guide_ != nullptr) guide_->Activate();
  // Nothing is on screen yet while the first picture comes in.
  CDrawTex* shown = page_ >= 0 ? current_ : nullptr;
  const int outX = shown != nullptr ? CentredX(*shown) : 0;
  const int inX = incoming_ != nullptr ? CentredX(*incoming_) : 0;
  const int inWidth = incoming_ != nullptr ? Width(*incoming_) : 0;
  const int outWidth = shown != nullptr ? Width(*shown) : 0;
  switch (state_) {
    case kShowing:
      DrawAtX(shown, outX);
      break;
    case kSlidingBack:
      DrawAtX(shown, SlidX(outX, kScreenWidth, slide_));
      DrawAtX(incoming_, SlidX(-inWidth, inX, slide_));
      break;
    case kSlidingOn:
      DrawAtX(shown, SlidX(outX, -outWidth, slide_));
      DrawAtX(incoming_, SlidX(kScreenWidth, inX, slide_));
      break;
    default:
      break;
  }
  return 0;
}
