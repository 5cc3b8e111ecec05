// CPrincessGroupSet: the enemy formations of the princess battle, a leader and a ring of members that pay a bonus and may leave a reward when all of them are gone.
#pragma once

#include <cstdint>

#include "modes/princess/sets/PrincessObjectPool.h"
#include "runtime/util/Geometry.h"
#include "world/unit/UnitFields.h"

struct PrincessGroup;
struct UnitRecord;

// What each enemy record of the enemy set carries to belong to a group.
struct PrincessGroupLink {
  PrincessGroup* group = nullptr;  // none when it belongs to no group
  PrincessGroupLink* prev = nullptr;
  PrincessGroupLink* next = nullptr;
};

struct PrincessGroup {
  PrincessGroup* prev = nullptr;
  PrincessGroup* next = nullptr;
  PrincessGroupLink* leader = nullptr;
  PrincessList<PrincessGroupLink> members;
  Vec2 lastPos;  // where the last enemy that left the group was
  uint8_t list = 0;
  int32_t rewardUnit = -1;  // put into play when the group is wiped out; -1 none
  int32_t bonus = 0;        // added to the battle's group bonus then
};

// The fields of a group unit's record.
namespace princessgroupunit {
inline constexpr UnitField kLeaderUnitId{"leader unit id", 11, UnitFieldType::kInt};
inline constexpr UnitField kMemberUnitId{"member unit id", 13, UnitFieldType::kInt};
inline constexpr UnitField kMemberCount{"member count", 14, UnitFieldType::kInt};
inline constexpr UnitField kNoRing{"no ring", 20, UnitFieldType::kInt};
inline constexpr UnitField kStartAngle{"start angle", 23, UnitFieldType::kInt};  // hundredths of a degree
inline constexpr UnitField kRingRadius{"ring radius", 29, UnitFieldType::kInt};
inline constexpr UnitField kRewardUnitId{"reward unit id", 42, UnitFieldType::kLow16};
inline constexpr UnitField kBonus{"bonus", 56, UnitFieldType::kFloat};
}  // namespace princessgroupunit

// What the group set asks of the battle: the enemy set makes its enemies, the
// battle keeps the bonus, the map gives the view and the spawner places
// rewards. The defaults stand for a battle with none of them.
class PrincessGroupLinks {
 public:
  virtual ~PrincessGroupLinks() = default;
  // A leader made from the unit id by the enemy set's spawn and placed at the
  // point; its group link, or null when none could be made.
  virtual PrincessGroupLink* SpawnLeader(int32_t unitId, const Vec2& at) {
    (void)unitId;
    (void)at;
    return nullptr;
  }
  // The oldest free enemy record initialised from the unit id, made active
  // and placed; its group link, or null when no record is free.
  virtual PrincessGroupLink* SpawnMember(int32_t unitId, const Vec2& at) {
    (void)unitId;
    (void)at;
    return nullptr;
  }
  virtual void AddGroupBonus(int32_t amount) { (void)amount; }
  // The map's view rectangle in world pixels.
  virtual RectF ViewRect() const { return {0.0f, 0.0f, 480.0f, 270.0f}; }
  // The unit put into play at the point through the princess spawner.
  virtual void SpawnUnit(int32_t unitId, const Vec2& at) {
    (void)unitId;
    (void)at;
  }
};

class CPrincessGroupSet {
 public:
  static constexpr int kGroups = 64;
  static constexpr float kRewardBox = 16.0f;

  // Every node free in storage order; registered in the root when one runs.
  explicit CPrincessGroupSet(PrincessGroupLinks* links = nullptr);
  virtual ~CPrincessGroupSet();
  CPrincessGroupSet(const CPrincessGroupSet&) = delete;
  CPrincessGroupSet& operator=(const CPrincessGroupSet&) = delete;

  void SetLinks(PrincessGroupLinks* links);

  // Starts a group of the unit at the point: its leader, then its ring. The
  // node, or null (and nothing placed) when every node is in use.
  PrincessGroup* Spawn(const UnitRecord& unit, const Vec2& position);
  // One frame: every group with no leader and no member left pays its bonus,
  // places its reward and goes back to the free list.
  void Update();

  // An enemy leaves play (the enemy set calls this): its group remembers the
  // place, loses it as leader or member, and the enemy belongs to none.
  static void Leave(PrincessGroupLink* enemy, const Vec2& position);

  const PrincessList<PrincessGroup>& Active() const { return pool_.active; }
  int32_t FreeCount() const { return pool_.free.count; }

 private:
  PrincessPool<PrincessGroup, kGroups> pool_;
  PrincessGroupLinks* links_;
};
