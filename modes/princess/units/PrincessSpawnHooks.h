// PrincessSpawnHooks: what putting a princess unit into play does by its category (effects, treasures, enemies, groups, gold rings, blasts), and the narrow port the enemy set gives the hooks.
#pragma once

#include <cstdint>
#include <span>

#include "modes/princess/map/CPrincessMapCtr.h"
#include "runtime/util/Geometry.h"
#include "world/unit/UnitFields.h"

class CPrincessBattle;
struct UnitRecord;

// The fields the gold-ring and blast units are read by.
namespace princessspawnunit {
inline constexpr int32_t kEffectFirst = 1;
inline constexpr int32_t kEffectLast = 4;
inline constexpr int32_t kTreasure = 5;
inline constexpr int32_t kEnemy = 6;
inline constexpr int32_t kNothing = 7;
inline constexpr int32_t kTreasureRing = 8;
inline constexpr int32_t kBlast = 9;
inline constexpr int32_t kPowerUpTreasure = 11;
inline constexpr int32_t kGroup = 12;

inline constexpr UnitField kAttack{"attack", 19, UnitFieldType::kInt};
inline constexpr UnitField kPieceCount{"piece count", 20, UnitFieldType::kInt};
inline constexpr UnitField kFlingSpeed{"fling speed", 21, UnitFieldType::kFloat};
inline constexpr UnitField kGoldAmount{"gold amount", 22, UnitFieldType::kInt};
inline constexpr UnitField kStartAngle{"start angle", 23, UnitFieldType::kInt};  // hundredths of a degree
inline constexpr UnitField kHalfWidth{"hit-box half width", 50, UnitFieldType::kFloat};
}  // namespace princessspawnunit

// What the hooks need of the enemy set. The enemy set implements it and
// registers itself while it lives; without one no enemy is made and a ring's
// start direction is the plain direction of its angle.
class PrincessEnemySpawnPort {
 public:
  virtual ~PrincessEnemySpawnPort() = default;
  // The oldest free enemy record initialised from the unit, made active and
  // placed at the point; false when no record is free.
  virtual bool SpawnEnemy(const UnitRecord& unit, const Vec2& at) = 0;
  // The start direction of an angle (hundredths of a degree) by the stage's heading rule.
  virtual Vec2 HeadingOfAngle(int32_t hundredths) const = 0;
};

// The registered port, or null. A clear by another port than the registered one is ignored.
PrincessEnemySpawnPort* GetPrincessEnemySpawnPort();
void SetPrincessEnemySpawnPort(PrincessEnemySpawnPort* port);
void ClearPrincessEnemySpawnPort(const PrincessEnemySpawnPort* port);

// The table by category 0-12 (0 and 10 empty: those always become actors);
// every hook makes its object itself and answers false. The battle hands it
// to the map controller's categoryHandlers.
std::span<const PrincessCategoryHandler, CPrincessMapCtr::kCategories> PrincessSpawnHooks();

// The hooks, each (battle, unit, x, y). They reach the sets through the
// running root's registry; a set that is missing makes that part nothing.
bool PrincessSpawnHook_Effect(CPrincessBattle* battle, const UnitRecord& unit, float x, float y);
bool PrincessSpawnHook_Treasure(CPrincessBattle* battle, const UnitRecord& unit, float x, float y);
bool PrincessSpawnHook_Enemy(CPrincessBattle* battle, const UnitRecord& unit, float x, float y);
bool PrincessSpawnHook_Nothing(CPrincessBattle* battle, const UnitRecord& unit, float x, float y);
// Gold flung from the point: one coin resting (no pieces) or hopping (fewer
// than none), else the unit's piece count of coins on a ring.
bool PrincessSpawnHook_TreasureRing(CPrincessBattle* battle, const UnitRecord& unit, float x, float y);
// The enemies' area damage and the knights' area strike around the point
// (through the effect set's world), then the unit's effect.
bool PrincessSpawnHook_Blast(CPrincessBattle* battle, const UnitRecord& unit, float x, float y);
bool PrincessSpawnHook_Group(CPrincessBattle* battle, const UnitRecord& unit, float x, float y);
