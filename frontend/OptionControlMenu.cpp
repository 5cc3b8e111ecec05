// The controls page: its picture fades in, stays until cancel, and fades out.
#include "frontend/OptionControlMenu.h"

#include "runtime/draw/CDrawTex.h"

namespace {

// Shows one picture through a state counter: Update places it, steps its alpha up, waits for
// cancel, steps the alpha down and then asks to leave, while Draw only reads the state and alpha
// that Update left. The picture is made in the constructor and dropped in Exit, so Draw checks it
// for null.
constexpr float kFirstGuideDepth = 5000.0f;
constexpr int kGuideMode = 0;
constexpr int32_t kOpaque = 255;
// The picture's colour before its first fade step.
constexpr uint32_t kUnfadedColour = 0x7F000000u;

}  // namespace

OptionControlMenu::OptionControlMenu(uint8_t embedded)
    : OptionPicturePage(embedded), guide_(kGuideKind, kFirstGuideDepth) {
  picture_ = CreatePicture(0.0f, 0.0f, kUnfadedColour, kPictureDepth);
}

OptionControlMenu::~OptionControlMenu() = default;

int OptionControlMenu::Init(int, const char*) {
  guide_.SetKind(kGuideKind, kGuideMode);
  guide_.SetDepth(kGuideDepth);
  return 0;
}

int OptionControlMenu::Exit() {
  ReleaseAll();
  picture_ = nullptr;
  return 0;
}

int OptionControlMenu::Update() {
  switch (state_) {
    case kSetUp:
      Place(picture_, kControlsSlot, 0);
      alpha_ = 0;
      state_ = kFadingIn;
      break;
    case kFadingIn:
      alpha_ += kFadeStep;
      // The alpha goes 8, 16 and so on to 248, and the 32nd step reaches 256, which no longer fits
      // the colour's top byte, so it is held at 255.
      if (alpha_ > kOpaque - 1) {
        alpha_ = kOpaque;
        state_ = kShown;
      }
      break;
    case kShown:
      // Decide does nothing here; only cancel leaves.
      TakeCancel(kFadingOut);
      break;
    case kFadingOut:
      alpha_ -= kFadeStep;
      if (alpha_ < 1) {
        alpha_ = 0;
        state_ = kFinished;
      }
      break;
    case kFinished:
      LeaveWhenFinished();
      break;
    default:
      break;
  }
  return 0;
}

int OptionControlMenu::Draw() {
  if (state_ < kFadingIn || state_ > kFadingOut) return 0;
  if (picture_ != nullptr) {
    // White with the fade in the top byte, so only the opacity changes.
    picture_->packet.SetColour(static_cast<uint32_t>(alpha_) << 24 | 0x00FFFFFFu);
    picture_->Draw();
  }
  guide_.Activate();
  return 0;
}
