// The princess objects' sprite setup from a unit record, the per-frame animation step by animation kind, facing, and the drawing of units with a countdown over them.
#pragma once

#include <cstdint>

#include "modes/princess/sprites/PrincessSprite.h"
#include "world/unit/UnitFields.h"

class CDrawMgr;
struct UnitRecord;

// The unit-table words the sprite setup reads besides the reader's own
// fields (texture, cell, shadow percentage, animation kind and interval,
// box): the anchor and the scale, and the value field, which a row shares
// with an enemy's reward.
namespace princesssprite {
inline constexpr UnitField kAnchorX{"anchor x", 31, UnitFieldType::kFloat};
inline constexpr UnitField kAnchorY{"anchor y", 32, UnitFieldType::kFloat};
inline constexpr UnitField kScale{"sprite scale", 57, UnitFieldType::kFloat};
inline constexpr UnitField kValue = princessunit::kReward;
inline constexpr float kDefaultScale = 2.0f;
// Units of this category draw through DrawPrincessUnitKind7.
inline constexpr int32_t kTimedCategory = 7;
}  // namespace princesssprite

// The animation kinds of the unit table.
enum PrincessAnimKind : int32_t {
  kAnimStill = 0,
  kAnimWalk4 = 2,  // 2, 3 and 4 alike
  kAnimOnce1 = 5,
  kAnimLoop2 = 6,
  kAnimOnce2 = 7,
  kAnimLoop3 = 8,
  kAnimOnce3 = 9,
  kAnimLoop4 = 10,
  kAnimOnce4 = 11,
  kAnimSideStep = 12,
  kAnimSpinWalk4 = 13,
  kAnimWalk8 = 14,
  kAnimSpinLeft = 15,  // 15 to 18: spun from the facing, the sheet drawn facing left, right, up, down
  kAnimSpinDown = 18,
};

// What a timed unit's countdown reads of the running battle; the battle sets
// itself as the clock while it runs.
class PrincessBattleClock {
 public:
  virtual ~PrincessBattleClock() = default;
  virtual uint32_t ShownRemainingMs() const = 0;
  virtual uint32_t FrameCounter() const = 0;
  // The number the timed units show.
  virtual uint32_t DisplayValue() const = 0;
};
const PrincessBattleClock* GetPrincessBattleClock();
void SetPrincessBattleClock(const PrincessBattleClock* clock);
void ClearPrincessBattleClock(const PrincessBattleClock* clock);

// With reset the sprite starts over (no texture, scale 2, spin (1, 0)); with
// a record it takes the record's picture, box, scale, shadow and animation.
void SetupPrincessSprite(PrincessSprite* sprite, const UnitRecord* unit, bool reset);
// Reset and set up from the root's unit table; a unit the table lacks (or no
// root) leaves the reset sprite. The record, or null.
const UnitRecord* SetupPrincessSpriteById(PrincessSprite* sprite, int32_t unitId);
// One frame of the sprite's animation by its kind.
void StepPrincessAnime(PrincessSprite* sprite);
// Four-direction facing and the walking toggle; idle column 1 or 2 picks the
// standing cell (first or second) while the sprite stands.
void UpdateFacing4(PrincessSprite* sprite, int idleColumn);
// The sprite as one packet of the template: its cell, scale, turn (when
// flagged) and ground position and depth; true when entered.
bool EntryPrincessSprite(CDrawMgr* manager, const PrincessSprite& sprite, DrawPacket* packet);
// The draw callback of timed units: shadow, sprite, and the countdown over it
// while little time is left.
bool DrawPrincessUnitKind7(CDrawMgr* manager, SpriteObject* sprite, DrawPacket* packet, DrawPacket* shadow);
