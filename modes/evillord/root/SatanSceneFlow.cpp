// The evil-lord mode's shared scene requests.
#include "modes/evillord/root/SatanSceneFlow.h"

#include "runtime/scene/SceneRequests.h"

namespace satanflow {

void ReturnToModeSelect() {
  for (int layer = kSubSceneLayer; layer <= kMessageLayer; ++layer) scenes::EmptyLayer(layer);
  scenes::RequestScene(kRootLayer, kTitleHostSceneId, kModeSelectEntry, "");
}

}  // namespace satanflow
