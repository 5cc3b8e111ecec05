// The option pages' shared opening, leaving and autosave.
#include "frontend/EmbeddablePage.h"

#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/EmbeddedAutoSave.h"

EmbeddablePage::EmbeddablePage(uint8_t embedded) : embedded_(embedded) {}

EmbeddablePage::~EmbeddablePage() { EndAutoSave(); }

bool EmbeddablePage::IsSaving() { return autoSave_ != nullptr; }

bool EmbeddablePage::StepOpening() {
  if (frame_ < kOpenFrames) ++frame_;
  return frame_ >= kOpenFrames;
}

bool EmbeddablePage::StepClosing() {
  if (frame_ > 0) --frame_;
  return frame_ <= 0;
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
