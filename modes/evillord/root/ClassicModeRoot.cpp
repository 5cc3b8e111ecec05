// The classic modes' shared root steps.
#include "modes/evillord/root/ClassicModeRoot.h"

#include <string>

#include "frontend/DoriZemraLoadData.h"
#include "platform/file/DataPackSlots.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"

namespace classicroot {

// Gives a mode's root its set-up, start-up and clean-up steps over the global services. The
// functions keep no state: the caller owns the start-up step, and AdvanceStartUp moves it on by
// reference. The global object and the renderer may not exist yet, and each step that reads them
// directly then skips them.
void EnterSmallLayout(int fadeFrames) {
  if (Global* global = Global::Existing()) global->SetSmallLayout();
  scenes::FadeFromBlack(fadeFrames);
}

void ResetCameraOffset() {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(0.0f, 0.0f);
}

void ResetCamera() {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  graphics->SetCameraOffset(0.0f, 0.0f);
  graphics->SetZoom(0.0f, 0.0f, 1.0f);
}

void LoadModePacks(const char* modePack, const char* languageSheetPrefix) {
  LoadDataPack(0, modePack);
  const std::string sheet = LanguagePackName(languageSheetPrefix);
  // An empty name means no sheet for the language, and slot 1 is then not touched.
  if (!sheet.empty()) LoadDataPack(1, sheet);
}

void ClearLineSlots() {
  for (int slot = kFirstLineSlot; slot < kFirstLineSlot + kLineRows; ++slot) SetTextSlot(0, "", slot, 0, 0.0f, 0);
}

bool AdvanceStartUp(int32_t& step, const StartUpSteps& steps, int loadingSceneId) {
  constexpr int kSubSceneLayer = 2;
  if (step == steps.requestLoading) {
    scenes::RequestSubScene(loadingSceneId, 0, "");
    step = steps.waitLoading;
    return false;
  }
  if (step == steps.waitLoading) {
    if (scenes::LayerHolds(kSubSceneLayer, loadingSceneId)) return false;
    // No return here: the frame that finds the loading scene gone must also pass the load test
    // below.
    step = steps.load;
  }
  if (step != steps.load) return false;
  // Moved on before answering, so the next call finds another step and the root loads once.
  step = steps.loaded;
  return true;
}

void ReleaseModePictures(uint32_t owner) {
  ReleaseDataPacks();
  ReleaseAllTextureSlots();
  ReleaseAllCats();
  ReleaseDrawTex(owner);
}

}  // namespace classicroot
