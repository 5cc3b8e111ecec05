// Seating a mode's root scene in layer 1 as the game does it, for the roots' tests.
#pragma once

#include "runtime/scene/CSeqManagerMeta.h"

namespace hgtest {

// A root made and started in layer 1 of the layers (which delete it with
// themselves), with layer 2 showing layer2SceneId.
template <class Root>
Root* SeatRootInLayerOne(CSeqManagerMeta& layers, int layer2SceneId) {
  auto* root = new Root();
  CSeqManager& layer = layers.Layer(1);
  layer.scene = root;
  layer.currentSceneId = Root::kSceneId;
  root->Init(0, "");
  layers.Layer(2).currentSceneId = layer2SceneId;
  return root;
}

}  // namespace hgtest
