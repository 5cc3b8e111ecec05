// The knight mode's closing page: one text from the language table until decide.
#include "modes/knight/ending/CKnightEnding.h"

#include "modes/evillord/root/SatanSceneFlow.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/TextTable.h"

// Shows one page of text and leaves it on a key press: Init fills the text slot and starts a white
// fade-in, Draw puts that slot on screen, and Update empties the sub-scene, overlay and message
// layers before it requests the title host on the root layer.
int CKnightEnding::Init(int, const char*) {
  SetTextSlotF(GetTextById(kText), 0, kTextSlot, 0.0f, 0);
  CPostSeq::SetFade(satanflow::kWhite, CPostSeq::kFadeIn, CPostSeq::Current(), kFadeFrames);
  return 0;
}

int CKnightEnding::Update() {
  // Only a fresh press counts, so a decide key still held from the scene before does not close the
  // page.
  if (CWin32Input::Instance().GetKeyState(logical_key::kDecide) != kKeyPressed) return 0;
  scenes::EmptyLayer(satanflow::kSubSceneLayer);
  scenes::EmptyLayer(satanflow::kOverlayLayer);
  scenes::EmptyLayer(satanflow::kMessageLayer);
  scenes::RequestScene(satanflow::kRootLayer, kTitleHostSceneId, kStartMenuEntry);
  return 0;
}

int CKnightEnding::Draw() {
  DrawTextSlot(kTextSlot, kTextX, kTextY, kTextDepth, 1.0f, satanflow::kWhite);
  return 0;
}
