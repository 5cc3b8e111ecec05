// One scene layer.
#include "runtime/scene/CSeqManager.h"

#include <cstring>

#include "runtime/scene/CSeqSkeleton.h"
#include "runtime/scene/SceneFactory.h"

CSeqManager::~CSeqManager() {
  delete scene;
  scene = nullptr;
}

void CSeqManager::SetNextSeq(int integer, int sceneId, const char* text) {
  requestInt = integer;
  requestedSceneId = sceneId;
  size_t length = text == nullptr ? kRequestTextSize : strnlen(text, kRequestTextSize);
  if (length >= kRequestTextSize) length = 0;
  if (length > 0) std::memcpy(requestText, text, length);
  requestText[length] = '\0';
}

void CSeqManager::ChangeSeq() {
  if (requestedSceneId == 0) return;
  requestedSceneId = SceneIdCarriedOut(requestedSceneId);
  creatingSceneId = requestedSceneId;
  if (scene != nullptr) {
    // Normally the update's ending phase has removed it already; a direct call
    // must not lose the old scene.
    scene->Exit();
    delete scene;
    scene = nullptr;
  }
  if (factory != nullptr) scene = factory(requestedSceneId, layer);
  previousSceneId = currentSceneId;
  currentSceneId = requestedSceneId;
  requestedSceneId = 0;
  enableBits = 0xFFFFFFFFu;
  if (scene == nullptr) return;
  scene->requestInt = requestInt;
  // Scenes may write the request text directly, so it is cut here as well.
  size_t length = strnlen(requestText, kRequestTextSize - 1);
  std::memcpy(scene->requestText, requestText, length);
  scene->requestText[length] = '\0';
  scene->Init(requestInt, scene->requestText);
}
