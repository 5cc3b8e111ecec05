// The hero quest's root as the fuzz targets hold it: made once with the game state's flags, and seated in layer 1 under a scene of layer 2 when a target runs one.
#pragma once

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "world/chars/DoriPorts.h"

namespace fuzzroot {

inline constexpr int kNoScenes = -1;

// With a scene id for layer 2 the layers are made too, and they own the root.
inline CDoriZemra* MakeRoot(int layer2SceneId = kNoScenes) {
  Global* global = Global::GetInstance();
  global->eventFlags = new FlagSet();
  auto* root = new CDoriZemra();
  if (layer2SceneId != kNoScenes) {
    global->seqManager = new CSeqManagerMeta();
    CSeqManager& layer = global->seqManager->Layer(1);
    layer.scene = root;
    layer.currentSceneId = kDoriRootSceneId;
    global->seqManager->Layer(2).currentSceneId = layer2SceneId;
  }
  return root;
}

}  // namespace fuzzroot
