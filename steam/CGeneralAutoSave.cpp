// The autosave step: fade in, the autosave dialog on layer 3, fade out, then the packed next scene.
#include "steam/CGeneralAutoSave.h"

#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "steam/AutoSaveFile.h"

namespace {

constexpr int kDialogLayer = 3;
constexpr int kMessageLayer = 4;
constexpr int kParameterMask = 0x1FFF;
constexpr int kSceneShift = 14;
constexpr int kSceneMask = 0x3FFF;
constexpr int kLayerCodeShift = 29;

// Layer code c empties layers c + 2 to 4 and requests the next scene on layer c + 1.
constexpr int kLastLayerCode = 3;

}  // namespace

int CGeneralAutoSave::Init(int requestInt, const char*) {
  nextParameter_ = requestInt & kParameterMask;
  nextScene_ = (requestInt >> kSceneShift) & kSceneMask;
  // The top three bits are read as a signed code.
  layerCode_ = requestInt >> kLayerCodeShift;
  scenes::FadeFromBlack(kFadeLength);
  return 0;
}

int CGeneralAutoSave::Update() {
  switch (state_) {
    case kFadingIn:
      StepFadingIn();
      break;
    case kSaving:
      StepSaving();
      break;
    case kFadingOut:
      StepFadingOut();
      break;
    default:
      break;
  }
  return 0;
}

void CGeneralAutoSave::StepFadingIn() {
  if (CPostSeq::FadeRunning()) return;
  scenes::EmptyLayer(kMessageLayer);
  scenes::RequestScene(kDialogLayer, AutoSaveFile::kSceneId);
  state_ = kSaving;
}

void CGeneralAutoSave::StepSaving() {
  if (scenes::LayerHolds(kDialogLayer, AutoSaveFile::kSceneId)) return;
  state_ = kFadingOut;
  scenes::FadeToBlack(kFadeLength);
}

void CGeneralAutoSave::StepFadingOut() {
  if (CPostSeq::FadeRunning()) return;
  if (layerCode_ >= 0 && layerCode_ <= kLastLayerCode) {
    for (int layer = layerCode_ + 2; layer <= kMessageLayer; ++layer) scenes::EmptyLayer(layer);
    scenes::RequestScene(layerCode_ + 1, nextScene_, nextParameter_);
  }
  state_ = kDone;
}
