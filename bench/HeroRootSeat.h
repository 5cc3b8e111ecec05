// The hero mode's root seated by hand in layer 1 of a benchmark's running game.
#pragma once

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"

namespace bench {

// The root after its Init; the layer deletes it with the game state. The
// scenes a root asks for first (the naming for a new save, the world map for
// a returning player) would run in layer 2 under the scene a benchmark drives
// by hand, so they are bound to an empty scene here.
inline CDoriZemra* SeatHeroRoot() {
  RegisterSceneClass<CSeqSkeleton>(CDoriZemra::kNamingSceneId);
  RegisterSceneClass<CSeqSkeleton>(CDoriZemra::kWorldMapSceneId);
  auto* root = new CDoriZemra();
  CSeqManager& rootLayer = Global::Existing()->seqManager->Layer(1);
  rootLayer.scene = root;
  rootLayer.currentSceneId = kDoriRootSceneId;
  root->Init(0, "");
  return root;
}

}  // namespace bench
