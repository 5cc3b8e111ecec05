// Which scene a layer runs, as the characters ask it of the hero mode's scenes.
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "world/chars/DoriPorts.h"

bool DoriLayerRuns(int layer, int sceneId) {
  const Global* global = Global::Existing();
  if (global == nullptr || global->seqManager == nullptr || layer < 0 || layer >= CSeqManagerMeta::kLayers) {
    return false;
  }
  return global->seqManager->Layer(layer).currentSceneId == sceneId;
}
