// The princess spawn hooks by unit category and the enemy set's port.
#include "modes/princess/units/PrincessSpawnHooks.h"

#include <array>

#include "modes/princess/geometry/PrincessGeometry.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/sets/CPrincessGroupSet.h"
#include "modes/princess/sets/CPrincessTreasureSet.h"
#include "modes/princess/units/CPrincessAML.h"
#include "world/unit/CUnitTblReader.h"

namespace {

// Puts a unit into play at a point, with one hook per category behind a shared signature. The
// effect, treasure, group and blast hooks look up their set through the running root's registry on
// each call, and do nothing with a set that is absent. Enemies go through this pointer instead,
// which is not owned and must be registered before an enemy unit can spawn. The gold ring uses
// both: the treasure set for the coins and the port, if there is one, for the start direction.
PrincessEnemySpawnPort* g_enemyPort = nullptr;

// Asked for afresh on each call, so the hooks follow whichever root is current and hold no pointer
// to an earlier one.
PrincessRegistry* RunningRegistry() {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  return root != nullptr ? &root->registry : nullptr;
}

// The unit's effect from the effect set, placed at the point.
void SpawnUnitEffect(const UnitRecord& unit, float x, float y) {
  PrincessRegistry* registry = RunningRegistry();
  if (registry == nullptr || registry->effects == nullptr) return;
  // The set may return no record, so the point is written only to one that was made.
  if (PrincessEffect* effect = registry->effects->SpawnUnit(&unit)) {
    effect->x = x;
    effect->y = y;
  }
}

// The position in the list is the category number, so the order must not change: 1 to 4 are
// effects, 5 and 11 treasures, 6 enemies, 8 the ring, 9 the blast and 12 groups. A row inserted in
// the middle would shift every later category.
constexpr std::array<PrincessCategoryHandler, CPrincessMapCtr::kCategories> kHooks = {
    nullptr,
    &PrincessSpawnHook_Effect,
    &PrincessSpawnHook_Effect,
    &PrincessSpawnHook_Effect,
    &PrincessSpawnHook_Effect,
    &PrincessSpawnHook_Treasure,
    &PrincessSpawnHook_Enemy,
    &PrincessSpawnHook_Nothing,
    &PrincessSpawnHook_TreasureRing,
    &PrincessSpawnHook_Blast,
    nullptr,
    &PrincessSpawnHook_Treasure,
    &PrincessSpawnHook_Group,
};

}  // namespace

PrincessEnemySpawnPort* GetPrincessEnemySpawnPort() { return g_enemyPort; }

void SetPrincessEnemySpawnPort(PrincessEnemySpawnPort* port) { g_enemyPort = port; }

void ClearPrincessEnemySpawnPort(const PrincessEnemySpawnPort* port) {
  // The comparison matters when a new port is registered before the old one clears itself: after
  // setting A and then B, a clear by A leaves B in place.
  if (g_enemyPort == port) g_enemyPort = nullptr;
}

std::span<const PrincessCategoryHandler, CPrincessMapCtr::kCategories> PrincessSpawnHooks() { return kHooks; }

bool PrincessSpawnHook_Effect(CPrincessBattle* /*battle*/, const UnitRecord& unit, float x, float y) {
  SpawnUnitEffect(unit, x, y);
  return false;
}

bool PrincessSpawnHook_Treasure(CPrincessBattle* /*battle*/, const UnitRecord& unit, float x, float y) {
  PrincessRegistry* registry = RunningRegistry();
  if (registry == nullptr || registry->treasures == nullptr) return false;
  if (PrincessTreasure* treasure = registry->treasures->Make(unit, 0.0f)) {
    treasure->sprite.x = x;
    treasure->sprite.y = y;
  }
  return false;
}

bool PrincessSpawnHook_Enemy(CPrincessBattle* /*battle*/, const UnitRecord& unit, float x, float y) {
  // The port's answer is dropped, so a spawn that found no free record looks the same to the
  // caller as one that worked.
  if (g_enemyPort != nullptr) g_enemyPort->SpawnEnemy(unit, {x, y});
  return false;
}

bool PrincessSpawnHook_Nothing(CPrincessBattle* /*battle*/, const UnitRecord& /*unit*/, float /*x*/, float /*y*/) {
  return false;
}

bool PrincessSpawnHook_TreasureRing(CPrincessBattle* /*battle*/, const UnitRecord& unit, float x, float y) {
  PrincessRegistry* registry = RunningRegistry();
  if (registry == nullptr || registry->treasures == nullptr) return false;
  CPrincessTreasureSet& treasures = *registry->treasures;
  const Vec2 at{x, y};
  const int32_t pieces = UnitInt(unit, princessspawnunit::kPieceCount);
  const int32_t gold = UnitInt(unit, princessspawnunit::kGoldAmount);
  // The sign of the piece count picks the form: 0 makes one resting coin, -1 drops a hopping one,
  // and 8 asks for a ring of 8.
  if (pieces == 0) {
    treasures.MakeGold(at, gold, 0.0f, 0.0f);
  } else if (pieces < 0) {
    // The amount comes first here and the point second, the reverse of MakeGold.
    treasures.DropGold(gold, at);
  } else {
    const int32_t angle = UnitInt(unit, princessspawnunit::kStartAngle);
    // The port takes the raw hundredths, while the fallback needs radians: 9000 times the constant
    // is pi / 2, a quarter turn.
    const Vec2 start = g_enemyPort != nullptr
                           ? g_enemyPort->HeadingOfAngle(angle)
                           : princessgeometry::DirFromAngle(static_cast<float>(angle) * kPrincessHundredthDegree);
    // The set refuses coins once its reserve is reached, which ends the ring.
    treasures.MakeGoldRing(at, pieces, gold, UnitFloat(unit, princessspawnunit::kFlingSpeed), start);
  }
  return false;
}

bool PrincessSpawnHook_Blast(CPrincessBattle* /*battle*/, const UnitRecord& unit, float x, float y) {
  PrincessRegistry* registry = RunningRegistry();
  if (registry != nullptr && registry->effects != nullptr) {
    // Without a world only the area damage is skipped; the effect below is still attempted.
    if (PrincessEffectWorld* world = registry->effects->World()) {
      const Vec2 at{x, y};
      // One radius serves both the enemies' damage and the knights' strike, while the attack value
      // goes to the enemies' call alone.
      const float radius = UnitFloat(unit, princessspawnunit::kHalfWidth);
      world->DamageEnemiesAround(at, UnitInt(unit, princessspawnunit::kAttack), radius);
      world->StrikeKnightsAround(at, radius);
    }
  }
  // This stands outside the tests above because SpawnUnitEffect does its own lookup of the
  // registry and the effect set.
  SpawnUnitEffect(unit, x, y);
  return false;
}

bool PrincessSpawnHook_Group(CPrincessBattle* /*battle*/, const UnitRecord& unit, float x, float y) {
  PrincessRegistry* registry = RunningRegistry();
  if (registry != nullptr && registry->groups != nullptr) registry->groups->Spawn(unit, {x, y});
  return false;
}
