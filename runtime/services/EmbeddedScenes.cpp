// The embedded scenes' factory.
#include "runtime/services/EmbeddedScenes.h"

#include "runtime/scene/CSeqMimicry.h"

namespace {
// Asks a replaceable factory for a scene by id; the caller owns the result and must check it for
// null.
EmbeddedSceneFactory g_sceneFactory = nullptr;
}

void SetEmbeddedSceneFactory(EmbeddedSceneFactory factory) { g_sceneFactory = factory; }

std::unique_ptr<CSeqMimicry> MakeEmbeddedScene(int sceneId) {
  return g_sceneFactory != nullptr ? g_sceneFactory(sceneId) : nullptr;
}
