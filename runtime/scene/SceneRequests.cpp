// The shared scene requests on the running game's layers.
#include "runtime/scene/SceneRequests.h"

#include <cstdint>

#include "platform/graphics/Colours.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"

namespace scenes {
namespace {

// Turns scene changes asked for by game code into requests on the running game's layers. LayerOf
// returns null for a missing game state or a bad index, and its callers then do nothing or answer
// null or false. Scene requests are merely stored in the layer until its ChangeSeq runs, while
// pass switches take effect directly.
constexpr int kMainSceneLayer = 1;
constexpr int kSubSceneLayer = 2;
constexpr int kOverlayLayer = 3;
constexpr int kMessageLayer = 4;

CSeqManager* LayerOf(int layer) {
  CSeqManagerMeta* layers = Layers();
  if (layers == nullptr || layer < 0 || layer >= CSeqManagerMeta::kLayers) return nullptr;
  return layers->layers[layer];
}

}  // namespace

CSeqManagerMeta* Layers() {
  Global* global = Global::Existing();
  return global != nullptr ? global->seqManager : nullptr;
}

void RequestScene(int layer, int sceneId, int integer, const char* text) {
  if (CSeqManager* manager = LayerOf(layer)) manager->SetNextSeq(integer, sceneId, text);
}

void EmptyLayer(int layer) { RequestScene(layer, kSceneEmpty); }

void SetLayerPasses(int layer, uint32_t passes, bool on) {
  CSeqManager* manager = LayerOf(layer);
  if (manager == nullptr) return;
  // This bypasses bitsToSet and bitsToClear, which wait for the next update. Carrying out a scene
  // request on the layer turns all bits on again.
  manager->enableBits = on ? (manager->enableBits | passes) : (manager->enableBits & ~passes);
}

void RequestSubScene(int sceneId, int integer, const char* text) {
  // A layer holds one request and the last one wins, so a scene wanted on layer 3 or 4 must be
  // requested after this call, not before it.
  EmptyLayer(kOverlayLayer);
  EmptyLayer(kMessageLayer);
  RequestScene(kSubSceneLayer, sceneId, integer, text);
}

void RequestMainScene(int sceneId, int integer, const char* text) {
  EmptyLayer(kSubSceneLayer);
  EmptyLayer(kOverlayLayer);
  EmptyLayer(kMessageLayer);
  RequestScene(kMainSceneLayer, sceneId, integer, text);
}

CSeqSkeleton* SceneOn(int layer, int sceneId) {
  CSeqManager* manager = LayerOf(layer);
  // The current id changes when a request is carried out, so a scene that is only requested is not
  // found yet.
  if (manager == nullptr || manager->currentSceneId != sceneId) return nullptr;
  return manager->scene;
}

// This can be true with no scene present, because ChangeSeq records the id even when the factory
// returns null.
bool LayerHolds(int layer, int sceneId) {
  const CSeqManager* manager = LayerOf(layer);
  return manager != nullptr && manager->currentSceneId == sceneId;
}

void FadeFromBlack(int frames) { CPostSeq::SetFade(colour::kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), frames); }
void FadeToBlack(int frames) { CPostSeq::SetFade(colour::kBlack, CPostSeq::kFadeOut, CPostSeq::Current(), frames); }

}  // namespace scenes
