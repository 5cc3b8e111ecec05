// CPrincessGroupSet: enemy formations, their rings, and what a wiped-out one pays.
#include "modes/princess/sets/CPrincessGroupSet.h"

#include <cmath>
#include <numbers>

#include "modes/princess/root/CPrincessZemra.h"
#include "world/unit/CUnitTblReader.h"

namespace {

// Formations live in a fixed pool of records. Spawn takes a free one, asks the links for a leader
// and a ring of members, and makes it active. Leave takes an enemy out of its group and keeps the
// place where it stood. Update then finds the active groups with nobody left, pays their bonus,
// puts any reward at that last place and frees the records. Group and enemy point at each other,
// so both sides must be changed together.
constexpr float kHundredthDegree = std::numbers::pi_v<float> / 18000.0f;

// One shared object replaces a null links pointer, which lets the set call links_ without a check.
PrincessGroupLinks& DefaultGroupLinks() {
  static PrincessGroupLinks links;
  return links;
}

// The box [point + delta, point + delta + size], its y raised by the lift,
// moved inside the view: left and top edges first, then the right and bottom
// ones measured before those moves.
inline Vec2 GroupClampBoxToView(const Vec2& delta, const Vec2& point, const RectF& view, const Vec2& size,
                                float lift) {
  const float left = point.x + delta.x;
  const float top = point.y + delta.y - lift;
  const float right = left + size.x;
  const float bottom = top + size.y;
  Vec2 out = point;
  if (left < view.left) out.x += view.left - left;
  if (top < view.top) out.y += view.top - top;
  // With a view from 0 to 480 and a 16-pixel box, x 470 gives a right edge of 486 and is moved
  // back by 6 to 464.
  if (right > view.right) out.x -= right - view.right;
  if (bottom > view.bottom) out.y -= bottom - view.bottom;
  return out;
}

}  // namespace

CPrincessGroupSet::CPrincessGroupSet(PrincessGroupLinks* links)
    : links_(links != nullptr ? links : &DefaultGroupLinks()) {
  pool_.Reset();
  EnterPrincessRegistry(&PrincessRegistry::groups, this);
}

CPrincessGroupSet::~CPrincessGroupSet() {
  LeavePrincessRegistry(&PrincessRegistry::groups, this);
  // Enemies outliving the set must not point into it.
  for (PrincessGroup& group : pool_.records) {
    if (group.leader != nullptr) group.leader->group = nullptr;
    for (PrincessGroupLink* m = group.members.oldest; m != nullptr; m = m->next) m->group = nullptr;
  }
}

void CPrincessGroupSet::SetLinks(PrincessGroupLinks* links) {
  links_ = links != nullptr ? links : &DefaultGroupLinks();
}

PrincessGroup* CPrincessGroupSet::Spawn(const UnitRecord& unit, const Vec2& position) {
  namespace f = princessgroupunit;
  PrincessGroup* group = pool_.TakeFree();
  if (group == nullptr) return nullptr;
  group->leader = nullptr;
  group->members = {};
  group->lastPos = {};
  group->bonus = UnitInt(unit, f::kBonus);
  group->rewardUnit = UnitInt(unit, f::kRewardUnitId);

  const int32_t leaderId = UnitInt(unit, f::kLeaderUnitId);
  if (leaderId > 0) {
    group->leader = links_->SpawnLeader(leaderId, position);
    if (group->leader != nullptr) {
      group->leader->group = group;
      group->lastPos = position;
    }
  }

  const int32_t count = UnitInt(unit, f::kMemberCount);
  if (UnitInt(unit, f::kNoRing) == 0 && count > 0) {
    const int32_t memberId = UnitInt(unit, f::kMemberUnitId);
    const float radius = static_cast<float>(UnitInt(unit, f::kRingRadius));
    const float start = static_cast<float>(UnitInt(unit, f::kStartAngle)) * kHundredthDegree;
    // The spacing uses the requested count, which the test above keeps from being zero. Four
    // members with a start angle of 9000 stand at 90, 180, 270 and 360 degrees.
    const float turn = 2.0f * std::numbers::pi_v<float> / static_cast<float>(count);
    for (int32_t i = 0; i < count; ++i) {
      const float angle = start + turn * static_cast<float>(i);
      const Vec2 at{position.x + radius * std::cos(angle), position.y + radius * std::sin(angle)};
      PrincessGroupLink* member = links_->SpawnMember(memberId, at);
      // The first failure ends the ring. Members already placed stay at their angles, leaving a
      // gap instead of being spread out again.
      if (member == nullptr) break;
      member->group = group;
      group->members.Append(member);
    }
  }
  pool_.Activate(group);
  return group;
}

void CPrincessGroupSet::Update() {
  PrincessGroup* done[kGroups];
  int doneCount = 0;
  // Only the groups active when the frame began; a reward that starts a new
  // group leaves that one for the next frame.
  PrincessGroup* last = pool_.active.newest;
  for (PrincessGroup* group = pool_.active.oldest; group != nullptr; group = group->next) {
    if (group->leader == nullptr && group->members.count <= 0) {
      links_->AddGroupBonus(group->bonus);
      const Vec2 at = GroupClampBoxToView({}, group->lastPos, links_->ViewRect(), {kRewardBox, kRewardBox}, 0.0f);
      if (group->rewardUnit > 0) links_->SpawnUnit(group->rewardUnit, at);
      done[doneCount++] = group;
    }
    if (group == last) break;
  }
  // Releasing waits until the walk is over because the walk follows the groups' own next links.
  for (int i = 0; i < doneCount; ++i) pool_.Release(done[i]);
}

void CPrincessGroupSet::Leave(PrincessGroupLink* enemy, const Vec2& position) {
  if (enemy == nullptr || enemy->group == nullptr) return;
  PrincessGroup* group = enemy->group;
  group->lastPos = position;
  // The leader is held apart from the member list, so only a member may be unlinked from it.
  if (group->leader == enemy) {
    group->leader = nullptr;
  } else {
    group->members.Unlink(enemy);
  }
  // Clearing the link makes a second Leave for the same enemy return at once, without unlinking it
  // twice.
  enemy->group = nullptr;
}
