// Waiting in a running game until the hero root has chosen its first sub-scene, so a test's own scene on layer 2 comes after it.
#pragma once

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/support/HeadlessGame.h"
#include "world/chars/DoriPorts.h"

namespace hgtest {

// The root on layer 1 plays, layer 2 shows what it asked for after its
// loading scene (the naming, the world map or the field) and that scene's
// fade-in is over; false when that takes more than maxFrames.
inline bool RunUntilQuestEntered(HeadlessGame& game, int maxFrames = 600) {
  return game.RunUntil(
      [&game] {
        DoriQuestRoot* root = DoriQuestRoot::Find();
        const CSeqManager& layer = game.State()->seqManager->Layer(2);
        return root != nullptr && root->State().questState >= CDoriZemra::kQuestPlay && layer.requestedSceneId == 0 &&
               layer.currentSceneId != CDoriZemra::kLoadSceneId && !CPostSeq::FadeRunning();
      },
      maxFrames);
}

}  // namespace hgtest
