// The evil-lord retry relay.
#include "modes/evillord/retry/CSatanRetry.h"

#include <cstring>

#include "runtime/scene/SceneRequests.h"

int CSatanRetry::Update() {
  // A name filling the whole request field has no end and is not passed on.
  const bool fits = strnlen(requestText, kRequestTextSize) < kRequestTextSize;
  scenes::RequestSubScene(battleSceneId_, requestInt, fits ? requestText : "");
  return 0;
}
