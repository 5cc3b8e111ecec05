// The embedded scenes' factory.
#include "runtime/services/EmbeddedScenes.h"

#include "runtime/scene/CSeqMimicry.h"

namespace {
EmbeddedSceneFactory g_factory = nullptr;
}

void SetEmbeddedSceneFactory(EmbeddedSceneFactory factory) { g_factory = factory; }

std::unique_ptr<CSeqMimicry> MakeEmbeddedScene(int sceneId) {
  return g_factory != nullptr ? g_factory(sceneId) : nullptr;
}
