// The escort's formation: the slot geometry of the inner pair, the inner eight and the four rings, and closing ranks after losses.
#include <cmath>
#include <utility>

#include "modes/princess/knights/CPrincessKnightSet.h"

namespace {

// Offsets are given as they stand before SetSlot turns them for the stage. The h pair serves when
// Vertical() is false, the v pair when it is true. inert picks the entry of params_.inert: 0 for
// the inner pair, 1 for the other six.
struct KnightSlotOffset {
  float hx, hy, vx, vy;
  int inert;
};
constexpr KnightSlotOffset kKnightInnerSlots[8] = {
    {-28.0f, 0.0f, -18.0f, 0.0f, 0},  {28.0f, 0.0f, 18.0f, 0.0f, 0},    {0.0f, 20.0f, 0.0f, 30.0f, 1},
    {0.0f, -20.0f, 0.0f, -30.0f, 1},  {-24.0f, 15.0f, -14.0f, 25.0f, 1}, {-24.0f, -15.0f, -14.0f, -25.0f, 1},
    {24.0f, 15.0f, 14.0f, 25.0f, 1},  {24.0f, -15.0f, 14.0f, -25.0f, 1}};

// Ring 1's slots 10-17 by formation size: the angle each slot takes, 0 for
// a slot the size leaves unset (slot 8 at 180 and slot 9 at 0 always).
constexpr float kKnightA180 = 3.1415927f;
constexpr float kKnightA140 = 2.4434612f;
constexpr float kKnightA150 = 2.617994f;
constexpr float kKnightA120 = 2.0943952f;
constexpr float kKnightA90 = 1.5707964f;
constexpr float kKnightA60 = 1.0471976f;
constexpr float kKnightA40 = 0.69813174f;
constexpr float kKnightA30 = 0.5235988f;

struct KnightRingAngle {
  int slot;
  float angle;
};

Vec2 KnightDirOf(float angle) { return {std::cos(angle), std::sin(angle)}; }

}  // namespace

Vec2 CPrincessKnightSet::SlotPoint(const PrincessKnight& knight) const {
  const Vec2 p = links_->PrincessPosition();
  return {p.x + knight.slotDirection.x * knight.slotRadii.x, p.y + knight.slotDirection.y * knight.slotRadii.y};
}

// Turns the direction for the stage but leaves the radii on the screen's axes, so callers choose
// radii to suit a vertical stage. Direction (-1, 0) becomes (1, 0) for stage direction 0, stays as
// it is for 1, and becomes (0, 1) for 2 and (0, -1) for 3. Without snap only the target changes;
// the sprite stays where it is.
void CPrincessKnightSet::SetSlot(int slot, const Vec2& direction, const Vec2& radii, float inertia, bool snap) {
  PrincessKnight* knight = SlotKnight(slot);
  if (knight == nullptr) return;
  const int d = links_->StageDirection();
  Vec2 turned = direction;
  switch (d) {
    case 0: turned = {-direction.x, direction.y}; break;
    case 2: turned = {direction.y, -direction.x}; break;
    case 3: turned = {-direction.y, direction.x}; break;
    default: break;
  }
  knight->slotDirection = turned;
  knight->slotRadii = radii;
  knight->inertia = inertia;
  if (snap) {
    knight->sprite.facingCode = static_cast<uint8_t>((d ^ 1) + 1);
    const Vec2 point = SlotPoint(*knight);
    knight->sprite.x = point.x;
    knight->sprite.y = point.y;
  }
}

void CPrincessKnightSet::SetSlotOffset(int slot, float x, float y, float inertia, bool snap) {
  const float length = std::sqrt(x * x + y * y);
  // A zero offset has no direction, so it gets a fixed one instead of a division by zero; its
  // radii are 0, which puts the slot on the princess herself.
  const Vec2 direction = length > 0.0f ? Vec2{x / length, y / length} : Vec2{1.0f, 0.0f};
  SetSlot(slot, direction, {length, length}, inertia, snap);
}

// Fills a ring evenly from start, alternating sides: odd slots turn a by minus one step before
// placing, even slots place b and then turn it by plus one step. Four knights from slot 20
// therefore stand at 0, -90, +90 and -180 degrees from start.
void CPrincessKnightSet::SpreadRing(int first, int limit, int count, const Vec2& start, const Vec2& radii,
                                    float inertia, bool snap) {
  const int end = count < limit ? count : limit;
  // At least 1, so the step never divides by zero when the ring is empty.
  const int m = end - first > 0 ? end - first : 1;
  const float step = 6.2831855f / static_cast<float>(m);
  const float c = std::cos(step);
  const float s = std::sin(step);
  Vec2 a = start;
  Vec2 b = start;
  for (int k = first; k < end; ++k) {
    if ((k & 1) != 0) {
      a = {a.x * c + a.y * s, a.y * c - a.x * s};
      SetSlot(k, a, radii, inertia, snap);
    } else {
      SetSlot(k, b, radii, inertia, snap);
      b = {b.x * c - b.y * s, b.y * c + b.x * s};
    }
  }
}

void CPrincessKnightSet::ArrangeFormation(bool snap) {
  const int n = FormationCount();
  if (n <= 0) return;
  const int d = links_->StageDirection();
  if (n == 1) {
    // One knight stands just below her whatever the stage's direction.
    PrincessKnight* knight = slots_[0];
    if (knight == nullptr) return;
    // Set directly because SetSlot would turn the direction with the stage. The sprite is also
    // moved at once here, even when snap is false.
    knight->slotDirection = {0.0f, 1.0f};
    knight->slotRadii = {0.0f, 12.0f};
    knight->inertia = 0.0f;
    knight->sprite.facingCode = static_cast<uint8_t>((d ^ 1) + 1);
    const Vec2 point = SlotPoint(*knight);
    knight->sprite.x = point.x;
    knight->sprite.y = point.y;
    return;
  }
  const bool vertical = Vertical();
  for (int i = 0; i < 8 && i < n; ++i) {
    const KnightSlotOffset& o = kKnightInnerSlots[i];
    SetSlotOffset(i, vertical ? o.vx : o.hx, vertical ? o.vy : o.hy, params_.inert[o.inert], snap);
  }
  if (n > 8) {
    float s1 = 1.0f, s2 = 1.0f;
    if (n <= 20) s1 = 1.2f, s2 = 1.18f;
    else if (n <= 44) s1 = 1.2f, s2 = 1.15f;
    else if (n <= 68) s1 = 1.1f, s2 = 1.05f;
    const Vec2 radii = vertical ? Vec2{47.0f * s1, 24.0f * s2} : Vec2{44.0f * s1, 28.0f * s2};
    const float inertia = params_.inert[2];
    // Twelve entries are exactly enough: from 20 knights up, slots 8 to 19 are all listed.
    KnightRingAngle angles[12];
    int count = 0;
    angles[count++] = {8, kKnightA180};
    if (n > 9) angles[count++] = {9, 0.0f};
    if (n >= 11 && n <= 14) {
      angles[count++] = {10, kKnightA140};
      if (n >= 12) angles[count++] = {11, -kKnightA140};
      if (n >= 13) angles[count++] = {12, kKnightA40};
      if (n >= 14) angles[count++] = {13, -kKnightA40};
    } else if (n >= 15) {
      // A newcomer shares a side with the knight already there, who moves to make room: at 15,
      // slot 10 goes from 140 to 150 degrees and slot 14 takes 120. Sizes 16 to 18 do the same for
      // slots 11, 12 and 13.
      angles[count++] = {10, kKnightA150};
      angles[count++] = {14, kKnightA120};
      angles[count++] = {11, n >= 16 ? -kKnightA150 : -kKnightA140};
      if (n >= 16) angles[count++] = {15, -kKnightA120};
      angles[count++] = {12, n >= 17 ? kKnightA60 : kKnightA40};
      if (n >= 17) angles[count++] = {16, kKnightA30};
      angles[count++] = {13, n >= 18 ? -kKnightA60 : -kKnightA40};
      if (n >= 18) angles[count++] = {17, -kKnightA30};
      if (n > 18) angles[count++] = {18, kKnightA90};
      if (n > 19) angles[count++] = {19, -kKnightA90};
    }
    for (int i = 0; i < count; ++i) SetSlot(angles[i].slot, KnightDirOf(angles[i].angle), radii, inertia, snap);
  }
  float t1 = 1.0f, t2 = 1.0f;
  if (n <= 44) t1 = 1.3f, t2 = 1.15f;
  else if (n <= 68) t1 = 1.15f, t2 = 1.05f;
  if (n > 20) SpreadRing(20, 44, n, {-1.0f, 0.0f}, {58.0f * t1, 38.0f * t2}, params_.inert[3], snap);
  // This start is 172.5 degrees, half of a full ring's 15-degree step away from 180, so the
  // knights of two full rings stand in each other's gaps.
  if (n > 44) SpreadRing(44, 68, n, KnightDirOf(3.0106928f), {75.0f * t1, 45.0f * t2}, params_.inert[4], snap);
  if (n > 68) SpreadRing(68, kMaxFormation, n, {-1.0f, 0.0f}, {90.0f, 52.0f}, params_.inert[5], snap);
}

// oldCount must be the formation's size from before the losses, since holes at or above it are not
// looked at. Heirs come only from higher slots, so the remaining knights end up packed from slot
// 0.
void CPrincessKnightSet::CloseRanks(int oldCount) {
  if (oldCount > kKnights) oldCount = kKnights;
  for (int i = 0; i < oldCount; ++i) {
    PrincessKnight* departed = slots_[i];
    if (departed != nullptr && departed->state == kKnightInFormation) continue;
    int heir = -1;
    float best = 0.0f;
    const Vec2 di = departed != nullptr ? departed->slotDirection : Vec2{1.0f, 0.0f};
    const Vec2 ri = departed != nullptr ? departed->slotRadii : Vec2{};
    for (int j = i + 1; j < oldCount; ++j) {
      const PrincessKnight* k = slots_[j];
      if (k == nullptr || k->state != kKnightInFormation) continue;
      // The lowest cost wins: an opposite direction adds 100, a quarter turn 50, the same
      // direction nothing. The radius differences are signed, so a knight from a ring further in
      // is preferred; ties keep the lower slot.
      const float cost = (1.0f - (di.x * k->slotDirection.x + di.y * k->slotDirection.y)) * 50.0f +
                         (k->slotRadii.x - ri.x) + (k->slotRadii.y - ri.y);
      if (heir < 0 || cost < best) heir = j, best = cost;
    }
    if (heir < 0) {
      slots_[i] = nullptr;
      continue;
    }
    PrincessKnight* moving = slots_[heir];
    slots_[i] = moving;
    // The departed knight takes the heir's slot and, with the swap below, the heir's geometry.
    // When the loop reaches that slot it is a hole again, and its own heir is judged from the
    // right place.
    slots_[heir] = departed;
    if (departed != nullptr) {
      std::swap(moving->slotDirection, departed->slotDirection);
      std::swap(moving->slotRadii, departed->slotRadii);
    }
  }
  ArrangeFormation(false);
}
