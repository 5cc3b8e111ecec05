// The slide-in panels' animation clock, backdrop and menu input.
#include "modes/dori/menu/SlideInfoBase.h"

#include "modes/dori/DoriKeys.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"

namespace {

// Pages of other parts of the game that cover the whole screen in layer 3,
// and the message box of layer 4.
constexpr int kCoveringPages[] = {11, 79, 80, 90, 91, 92, 96};
constexpr int kMessageBoxScene = 108;

}  // namespace

SlideInfoBase::~SlideInfoBase() = default;

bool SlideInfoBase::StepWait() {
  if (pendingWait == 0) return true;
  ++frameCounter;
  if (frameCounter <= frameCount) return false;
  pendingWait = 0;
  frameCounter = 0;
  return true;
}

void SlideInfoBase::BeginOpening() {
  slideState = kOpening;
  frameCounter = 0;
  pendingWait = 1;
}

void SlideInfoBase::BeginClosing() {
  pendingWait = 1;
  slideState = kClosing;
}

SlideInfoBase::Step SlideInfoBase::Animate() {
  if (slideState != kOpening && slideState != kClosing) return Step::kAtRest;
  if (!StepWait()) return Step::kMoving;
  if (slideState == kClosing) return Step::kClosed;
  slideState = kOpen;
  return Step::kOpened;
}

int32_t SlideInfoBase::Scaled(int32_t full) const {
  // A frame count of 0 would divide by zero; the panel is then simply full.
  if (pendingWait == 0 || frameCount <= 0) return slideState == kClosing ? 0 : full;
  const int32_t share = full * frameCounter / frameCount;
  return slideState == kOpening ? share : full - share;
}

void SlideInfoBase::DrawBackdrop() const {
  if (LookFlag()) {
    DrawRect(0, 0.0f, 0.0f, 1280.0f, 720.0f, kBackdropDepth, 0, 0x7F000000u);
    return;
  }
  const uint32_t corner = static_cast<uint32_t>(Scaled(127)) << 24;
  const uint32_t other = static_cast<uint32_t>(Scaled(38)) << 24;
  // Each quarter is anchored at its screen corner, darkest there.
  DrawRectGradient(0, 0.0f, 0.0f, 640.0f, 360.0f, kBackdropDepth, corner, other, other, other);
  DrawRectGradient(0, 1280.0f, 0.0f, -640.0f, 360.0f, kBackdropDepth, corner, other, other, other);
  DrawRectGradient(0, 0.0f, 720.0f, 640.0f, -360.0f, kBackdropDepth, corner, other, other, other);
  DrawRectGradient(0, 1280.0f, 720.0f, -640.0f, -360.0f, kBackdropDepth, corner, other, other, other);
}

SlideInfoBase::MenuKeys SlideInfoBase::ReadMenuKeys() {
  CWin32Input& input = CWin32Input::Instance();
  // The cursor keys repeat without restarting their frame count: the first
  // repeat comes 21 frames after the press, then one every 6.
  MenuKeys keys;
  keys.up = input.GetButton(logical_key::kUp, false, true) < kKeyReleased;
  keys.down = input.GetButton(logical_key::kDown, false, true) < kKeyReleased;
  keys.decide = input.GetKeyState(logical_key::kDecide) == kKeyPressed;
  keys.cancel = input.GetKeyState(logical_key::kCancel) == kKeyPressed;
  keys.pause = input.GetKeyState(logical_key::kPause) == kKeyPressed;
  return keys;
}

bool SlideInfoBase::MoveCursor(int32_t* cursor, int32_t rows, const MenuKeys& keys) {
  if (rows <= 0) return false;
  if (keys.up) {
    *cursor = *cursor <= 0 ? rows - 1 : *cursor - 1;
  } else if (keys.down) {
    *cursor = *cursor >= rows - 1 ? 0 : *cursor + 1;
  } else {
    return false;
  }
  PlaySE(CSoundMgr::kCursor);
  return true;
}

bool SlideInfoBase::OverlayShowing() {
  for (int scene : kCoveringPages) {
    if (scenes::LayerHolds(3, scene)) return true;
  }
  return scenes::LayerHolds(4, kMessageBoxScene);
}

int32_t SlideInfoBase::TextMargin() { return LookFlag() ? 96 : 128; }
