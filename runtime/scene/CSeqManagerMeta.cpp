// The six scene layers and their frame phases.
#include "runtime/scene/CSeqManagerMeta.h"

#include "runtime/scene/CSeqSkeleton.h"

// Takes six layers through each frame: Update ends the scenes being replaced, creates their
// successors and runs three update passes, and Draw runs three draw passes. RunPass makes the
// per-frame scene calls, while Exit is called directly and Init is reached through ChangeSeq.
// phase and currentLayer are written before a scene is called, so it can tell where the frame
// stands.
CSeqManagerMeta::CSeqManagerMeta() {
  for (int i = 0; i < kLayers; ++i) layers[i] = new CSeqManager(i);
}

CSeqManagerMeta::~CSeqManagerMeta() {
  phase = kDestroyExit;
  // Every scene ends while all six layers still exist, so an Exit can still look at another layer;
  // deletion waits for the second loop.
  for (int i = kLayers - 1; i >= 0; --i) {
    currentLayer = i;
    if (layers[i]->scene != nullptr) layers[i]->scene->Exit();
  }
  phase = kDestroyDelete;
  for (int i = kLayers - 1; i >= 0; --i) {
    currentLayer = i;
    delete layers[i];
    layers[i] = nullptr;
  }
  currentLayer = -1;
  phase = kIdle;
}

void CSeqManagerMeta::SetFactory(SeqFactory factory) {
  for (CSeqManager* layer : layers) layer->factory = factory;
}

CSeqSkeleton* CSeqManagerMeta::SceneOf(int index) const {
  if (index < 0 || index >= kLayers) return nullptr;
  return layers[index]->scene;
}

void CSeqManagerMeta::RunPass(int passPhase, uint32_t bit, int (CSeqSkeleton::*op)()) {
  phase = passPhase;
  for (int i = 0; i < kLayers; ++i) {
    currentLayer = i;
    CSeqManager& layer = *layers[i];
    if (layer.scene == nullptr) continue;
    // A scene's frame count rises before its first pass, whether or not that pass may run.
    if (passPhase == kPreUpdating) ++layer.scene->frameCount;
    // The bits are read when the layer's turn comes, so a scene that changes a higher layer's bits
    // affects it within this same pass.
    if ((layer.enableBits & bit) != 0) (layer.scene->*op)();
  }
}

void CSeqManagerMeta::Update() {
  if (preUpdateHook) preUpdateHook(*this);

  phase = kEnding;
  for (int i = kLayers - 1; i >= 0; --i) {
    currentLayer = i;
    CSeqManager& layer = *layers[i];
    layer.enableBits |= layer.bitsToSet;
    layer.bitsToSet = 0;
    // Clearing comes second, so a bit in both masks ends up off: 0x02 in each stops the update
    // pass, unless ChangeSeq then resets the bits for a new scene.
    layer.enableBits &= ~layer.bitsToClear;
    layer.bitsToClear = 0;
    if (layer.requestedSceneId != 0 && layer.scene != nullptr) {
      layer.scene->Exit();
      delete layer.scene;
      layer.scene = nullptr;
    }
  }

  phase = kCreating;
  // Going upward, a request that an Init makes for a higher layer is carried out in this same
  // loop; one for its own or a lower layer waits for the next update.
  for (int i = 0; i < kLayers; ++i) {
    currentLayer = i;
    layers[i]->ChangeSeq();
  }

  RunPass(kPreUpdating, kSeqPreUpdate, &CSeqSkeleton::PreUpdate);
  RunPass(kUpdating, kSeqUpdate, &CSeqSkeleton::Update);
  RunPass(kPostUpdating, kSeqPostUpdate, &CSeqSkeleton::PostUpdate);
  currentLayer = -1;
  phase = kIdle;
}

void CSeqManagerMeta::Draw() {
  RunPass(kPreDrawing, kSeqPreDraw, &CSeqSkeleton::PreDraw);
  RunPass(kDrawing, kSeqDraw, &CSeqSkeleton::Draw);
  RunPass(kPostDrawing, kSeqPostDraw, &CSeqSkeleton::PostDraw);
  currentLayer = -1;
  phase = kIdle;
}
