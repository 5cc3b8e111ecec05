// TileWander: a walker's step over the tile map, turning at walls by a coin flip's sense, and the random heading the walkers wander in.
#include "compat/win32/Random.h"
#include "modes/evillord/units/SatanActorSupport.h"
#include "modes/knight/units/KnightEnemyAI.h"
#include "runtime/util/cMovableNode.h"
#include "world/map/CMapChip.h"

namespace tilewander {

constexpr float kStuckShare = 0.2f;

bool Blocked(const CMapChip* map, const ActionActor& actor, const Vec2& step) {
  return map == nullptr || !map->Loaded() || satanactor::BoxBlocked(*map, actor, step, false);
}

}  // namespace tilewander

void TileWander(const Vec2& direction, ActionActor* actor, float distance, int32_t frames, const CMapChip* map) {
  if (actor == nullptr || actor->unit == nullptr || actor->positionNode == nullptr) return;
  Vec2 step{direction.x * distance, direction.y * distance};
  Vec2 facing = direction;
  if (tilewander::Blocked(map, *actor, direction)) {
    // From the cardinal direction it faces, a quarter turn at a time, one way
    // or the other; the first way free of walls for the whole step.
    int tried = GetDirection({actor->facingX, actor->facingY});
    if (tried == kDirNone) tried = kDirUp;
    const int turn = compat::rand() % 2 == 0 ? 3 : 1;
    bool free = false;
    for (int k = 0; k < 4; ++k) {
      if (k > 0) tried = (tried + turn) % 4;
      const Vec2 unit = satanactor::CardinalVector(tried);
      step = {unit.x * distance, unit.y * distance};
      if (!tilewander::Blocked(map, *actor, step)) {
        free = true;
        facing = unit;
        break;
      }
    }
    if (!free) step = {step.x * tilewander::kStuckShare, step.y * tilewander::kStuckShare};
  }
  actor->positionNode->MoveByVec(step, frames);
  actor->facingX = facing.x;
  actor->facingY = facing.y;
}

Vec2 RandomDirection() { return satanactor::RandomHeading(); }
