// The staff roll in the credits framing: the veil fading in and out around the roll, without wallpaper, music or records.
#include "frontend/CreditRoll.h"

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/system/OperateExpl.h"

namespace {

// Runs the inherited staff roll between two fades of a dark veil. OnUpdate moves the veil and
// starts the roll once it is in, OnCue stops the roll at its end, and UpdateUI then lets decide
// start the fade out. Two counters work together: state_ follows the veil, step_ the roll.
constexpr int kVeilLayer = 4;
constexpr int kVeilKind = 3;

}  // namespace

CreditRoll::CreditRoll(uint8_t embedded) : CStaffroll(embedded) {
  // The roll waits until the veil is in.
  SetSpeed(0.0f);
}

int CreditRoll::OnOpen(int, const char*, CBaseUI*) {
  if (CDoriZemra* root = HeroRoot()) root->ResetMessages(false);
  AttachRoll();
  CBaseUI* roll = FindUIWindow(kRollDesign);
  CBaseUI::SetChildActive(roll, 0, kPictureNode);
  CBaseUI::SetChildActive(roll, 0, kWallpaperNode);
  if (guide_ != nullptr) guide_->SetDepth(kTextDepth);
  return 0;
}

void CreditRoll::UpdateUI() {
  if (step_ == kStepRolling) {
    if (state_ == kVeilIn) {
      SetSpeed(0.0f);
    } else if (state_ == kRollOn) {
      // Fast forward is read only with the veil in, so it cannot start the roll early.
      ReadFastForward();
    }
  } else if (step_ == kStepWaitDecide && state_ == kRollOn && DecidePressed()) {
    PlaySE(kSoundDecide);
    state_ = kVeilOut;
  }
  if (guide_ != nullptr) guide_->Activate();
}

// Each fade takes six updates: five steps give 159.375, and the sixth would give 191.25 and is
// clamped to 178.5.
void CreditRoll::OnUpdate(bool, bool) {
  if (state_ == kVeilIn) {
    veil_ += kVeilStep;
    if (veil_ >= kVeilMax) {
      veil_ = kVeilMax;
      state_ = kRollOn;
      SetSpeed(kNormalSpeed);
    }
  } else if (state_ == kVeilOut) {
    veil_ -= kVeilStep;
    if (veil_ <= 0.0f) {
      veil_ = 0.0f;
      RequestNextScene();
    }
  }
}

void CreditRoll::OnCue(UITimelineNode* link) {
  // The step test lets the end of the roll count once.
  if (link->counter < link->period || step_ != kStepRolling) return;
  link->running = 0;
  step_ = kStepWaitDecide;
  SetGuideKind(kGuideContinue);
}

void CreditRoll::RequestNextScene() {
  if (state_ == kFinished) return;
  if (option == 0) {
    scenes::EmptyLayer(3);
    scenes::EmptyLayer(4);
  }
  CBaseUI::FireChild(GetRootNode(), "Close");
  state_ = kFinished;
}

void CreditRoll::DrawVeil() const {
  // The fraction is dropped, so the full veil of 178.5 draws with alpha 178.
  const auto alpha = static_cast<uint32_t>(veil_) & 0xFFu;
  DrawRect(kVeilLayer, 0.0f, 0.0f, 1280.0f, 720.0f, kVeilDepth, kVeilKind, alpha << 24);
}
