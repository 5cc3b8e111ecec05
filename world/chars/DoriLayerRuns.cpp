// Which scene a layer runs, as the characters ask it of the hero mode's scenes.
#include "runtime/scene/SceneRequests.h"
#include "world/chars/DoriPorts.h"

bool DoriLayerRuns(int layer, int sceneId) { return scenes::LayerHolds(layer, sceneId); }
