// The closing caption page: a white window with two lines until the decide key.
#include "modes/dori/ending/CDoriEnding.h"

#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriKeys.h"
#include "modes/dori/DoriLayers.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/CSystemUI.h"

namespace {

using dori::kRootLayer;
using dori::kSubSceneLayer;
using dori::kOverlayLayer;
using dori::kMessageLayer;
// Init fills only the closing slot, so this caption must already be in its slot when the page
// opens.
constexpr int kEndingCaptionSlot = 1;
constexpr int kClosingSlot = 2;
// "めでたし　めでたし"
constexpr const char* kClosingLine = "\x82\xDF\x82\xC5\x82\xBD\x82\xB5\x81\x40\x82\xDF\x82\xC5\x82\xBD\x82\xB5";
using dori::kWhite;
using dori::kBlack;
constexpr int kEndingFadeFrames = 60;
constexpr float kEndingTextDepth = 10000.0f;
constexpr int kEndingWindowStyle = 2;
constexpr int kWindowColumns = 24;
constexpr int kWindowRows = 11;

}  // namespace

int CDoriEnding::Init(int, const char*) {
  SetTextSlot(0, kClosingLine, kClosingSlot, 0, 0.0f, 0);
  CPostSeq::SetFade(kWhite, CPostSeq::kFadeIn, CPostSeq::Current(), kEndingFadeFrames);
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(0.0f, 0.0f);
  return 0;
}

// Draws the two text lines here, every frame, while Draw adds only the window. The lines are still
// drawn on the frame the key is pressed.
int CDoriEnding::Update() {
  if (CWin32Input::Instance().GetKeyState(logical_key::kDecide) == kKeyPressed) {
    const Global* global = Global::Existing();
    // Outside the hero mode the page returns to the title. The hero mode, or a missing Global,
    // goes on to the total result.
    if (global != nullptr && global->gameMode != Global::kModeHero) {
      // The layers above the root are emptied as well, because the title request replaces only the
      // root layer's scene.
      scenes::EmptyLayer(kSubSceneLayer);
      scenes::EmptyLayer(kOverlayLayer);
      scenes::EmptyLayer(kMessageLayer);
      scenes::RequestScene(kRootLayer, kTitleSceneId, kTitleRequest);
      CPostSeq::SetFade(kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), kEndingFadeFrames);
    } else {
      scenes::RequestSubScene(kTotalResultSceneId, 0, "");
    }
  }
  DrawTextSlot(kEndingCaptionSlot, 112.0f, 108.0f, kEndingTextDepth, 1.0f, kWhite);
  DrawTextSlot(kClosingSlot, 112.0f, 128.0f, kEndingTextDepth, 1.0f, kWhite);
  return 0;
}

int CDoriEnding::Draw() {
  // Without a system UI the window is left out, but Update's text still appears.
  if (const Global* global = Global::Existing(); global != nullptr && global->systemUI != nullptr) {
    global->systemUI->DrawWindowCells(kEndingWindowStyle, kWhite, {32.0f, 32.0f, 200.0f}, kWindowColumns, kWindowRows);
  }
  return 0;
}

int CDoriEnding::Exit() {
  // Empties the caption this page did not write, so it does not stay in the slot for a later
  // scene.
  SetTextSlot(0, "", kEndingCaptionSlot, 0, 0.0f, 0);
  return 0;
}
