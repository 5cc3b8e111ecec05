// The option pages' shared opening, leaving and autosave.
#include "frontend/EmbeddablePage.h"

#include "frontend/TitleMenuParts.h"
#include "runtime/Global.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/EmbeddedAutoSave.h"
#include "runtime/ui/system/CSystemUI.h"

namespace {

// Carries a page through opening, an optional save and leaving. The counter frame_ moves in
// StepOpening and StepClosing and gives the window its size, while a non-null autoSave_ is the
// whole record that a dialog runs. A page that called StartAutoSave steps the dialog each frame
// until StepAutoSave answers true, with the two draw passes in between.
constexpr int kClassicStyle = 0;
constexpr int kStandardStyle = 2;
constexpr int kCentreY = 360;

}  // namespace

EmbeddablePage::EmbeddablePage(uint8_t embedded) : embedded_(embedded) {}

// Deleting the dialog alone would skip its Exit, so a page destroyed in mid-save still goes
// through EndAutoSave.
EmbeddablePage::~EmbeddablePage() { EndAutoSave(); }

bool EmbeddablePage::IsSaving() { return autoSave_ != nullptr; }

bool EmbeddablePage::StepOpening() { return titlemenu::StepOpen(frame_); }

bool EmbeddablePage::StepClosing() { return titlemenu::StepClose(frame_); }

void EmbeddablePage::DrawOpeningWindow(int fullWidth, int fullHeight, int yOffset) const {
  // Half open, at counter 4, a 600 x 400 window is 300 x 200 with its top at 360 - 100 + yOffset,
  // so it grows evenly from its centre.
  const int w = OpenedSize(fullWidth);
  const int h = OpenedSize(fullHeight);
  Global* global = Global::Existing();
  if ((w == 0 && h == 0) || global == nullptr || global->systemUI == nullptr) return;
  global->systemUI->DrawWindowRect(LookFlag() ? kClassicStyle : kStandardStyle,
                                   static_cast<float>(titlemenu::kCentreX - w / 2),
                                   static_cast<float>(kCentreY - h / 2 + yOffset), kWindowDepth, static_cast<float>(w),
                                   static_cast<float>(h), kChosenColour);
}

void EmbeddablePage::LeaveAsScene(int sceneId, int integer, const char* text) {
  if (IsEmbedded()) return;
  scenes::RequestScene(kMessageLayer, kSceneEmpty);
  scenes::RequestScene(kOverlayLayer, sceneId, integer, text);
}

bool EmbeddablePage::StartAutoSave() {
  EndAutoSave();
  autoSave_ = MakeEmbeddedAutoSave();
  if (autoSave_ == nullptr) return false;
  autoSave_->Init(0, "");
  return true;
}

bool EmbeddablePage::StepAutoSave() {
  // True without a dialog lets a page go on when StartAutoSave found none to run.
  if (autoSave_ == nullptr) return true;
  autoSave_->Update();
  if (!autoSave_->IsFinished()) return false;
  EndAutoSave();
  return true;
}

void EmbeddablePage::DrawAutoSave() {
  if (autoSave_ != nullptr) autoSave_->Draw();
}

void EmbeddablePage::PostDrawAutoSave() {
  if (autoSave_ != nullptr) autoSave_->PostDraw();
}

void EmbeddablePage::EndAutoSave() {
  if (autoSave_ == nullptr) return;
  autoSave_->Exit();
  autoSave_.reset();
}
