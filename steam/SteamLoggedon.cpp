// The logged-on notice.
#include "steam/SteamLoggedon.h"

#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"

namespace {
constexpr int kFirstLayer = 1;
constexpr int kLastLayer = 4;
}  // namespace

int SteamLoggedon::Init(int requestInt, const char*) {
  mode_ = requestInt == 1 || requestInt == 2 ? requestInt : 0;
  return 0;
}

int SteamLoggedon::Update() {
  if (done_) return 0;
  done_ = true;
  // The menu that asked for Steam and everything it opened above it end.
  for (int layer = kFirstLayer; layer <= kLastLayer; ++layer) {
    if (!scenes::LayerHolds(layer, kSceneId)) continue;
    for (int above = layer; above <= kLastLayer; ++above) scenes::RequestScene(above, kSceneEmpty);
    break;
  }
  return 0;
}
