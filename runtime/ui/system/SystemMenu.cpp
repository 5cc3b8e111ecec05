// The pop-up system menu's shared helpers.
#include "runtime/ui/system/SystemMenu.h"

#include "platform/graphics/LookFlag.h"
#include "runtime/Global.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/scene/CSeqManager.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/CGeneralWindow.h"
#include "runtime/ui/system/SystemLayers.h"

namespace {

constexpr int kTitleParameter = 7;
constexpr int kTitleLayer = 1;
constexpr float kHalfWidth = 640.0f;
constexpr float kHalfHeight = 360.0f;
constexpr uint32_t kClassicBackdrop = 0x7F000000u;
constexpr float kCornerAlpha = 127.0f;
constexpr float kEdgeAlpha = 38.0f;

int g_saveMenuSelection = -1;

// Black with the alpha in the top byte, fraction dropped: 63.5 becomes 0x3F000000. The alpha has
// to stay within 0 to 255.
uint32_t Black(float alpha) { return static_cast<uint32_t>(alpha) << 24; }

}  // namespace

void RequestReturnToTitle() {
  for (int layer = 2; layer <= 4; ++layer) scenes::EmptyLayer(layer);
  scenes::RequestScene(kTitleLayer, kSceneTitleControl, kTitleParameter);
}

bool IsSaveMenuOpen() {
  return scenes::LayerHolds(system_layer::kDialog, kSceneSaveMenu) ||
         scenes::LayerHolds(system_layer::kDialog, kSceneAutosave);
}

void RequestSaveMenu() {
  scenes::EmptyLayer(system_layer::kBackdrop);
  scenes::RequestScene(system_layer::kDialog, kSceneSaveMenu, 0);
}

// Looks at the scene on the layer first, then at the one requested for it, so a caller can tell
// that a save scene is already on its way. Without a layer manager nothing can have been asked
// for.
bool SaveMenuOpenOrAsked() {
  if (IsSaveMenuOpen()) return true;
  CSeqManagerMeta* layers = scenes::Layers();
  if (layers == nullptr) return false;
  const int asked = layers->Layer(system_layer::kDialog).requestedSceneId;
  return asked == kSceneSaveMenu || asked == kSceneAutosave;
}

void DrawMenuBackdrop(const CGeneralWindow& window) {
  const float depth = window.depth - 1.0f;
  // The classic look uses one even rectangle at a fixed alpha, which does not follow the window's
  // opening.
  if (IsClassicLook()) {
    DrawRect(system_layer::kBackdrop, 0.0f, 0.0f, 2 * kHalfWidth, 2 * kHalfHeight, depth, DrawPacket::kScreenSprite,
             kClassicBackdrop);
    return;
  }
  // Four quarters, each darkest in its screen corner.
  const float open = window.Openness();
  // Both alphas grow with the window: half open, the corner has 127 * 0.5, cut to 63, and the edge
  // 38 * 0.5 = 19.
  const uint32_t corner = Black(kCornerAlpha * open);
  const uint32_t edge = Black(kEdgeAlpha * open);
  // The four colours run top left, top right, bottom left, bottom right. Each quarter has the edge
  // colour at its three inner corners, so neighbours meet in the same shade and no seam shows
  // along the middle lines.
  DrawRectGradient(system_layer::kBackdrop, 0.0f, 0.0f, kHalfWidth, kHalfHeight, depth, corner, edge, edge, edge);
  DrawRectGradient(system_layer::kBackdrop, kHalfWidth, 0.0f, kHalfWidth, kHalfHeight, depth, edge, corner, edge, edge);
  DrawRectGradient(system_layer::kBackdrop, 0.0f, kHalfHeight, kHalfWidth, kHalfHeight, depth, edge, edge, corner,
                   edge);
  DrawRectGradient(system_layer::kBackdrop, kHalfWidth, kHalfHeight, kHalfWidth, kHalfHeight, depth, edge, edge, edge,
                   corner);
}

int SaveMenuSelection() { return g_saveMenuSelection; }
// Stored as given, without a range check; the value outlives the menu that set it, until the next
// call.
void SetSaveMenuSelection(int value) { g_saveMenuSelection = value; }
