// The princess battle scene's lookup.
#include "modes/princess/battle/CPrincessBattle.h"

#include "runtime/scene/SceneRequests.h"

namespace {
constexpr int kBattleLayer = 2;
}  // namespace

CPrincessBattle* CPrincessBattle::GetCurrent() {
  return dynamic_cast<CPrincessBattle*>(scenes::SceneOn(kBattleLayer, kSceneId));
}
