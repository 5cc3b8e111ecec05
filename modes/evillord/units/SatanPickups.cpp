// The point pick-ups defeated enemies drop: scattering, homing in on the commander, collection and drawing.
#include <cstdlib>

#include "compat/win32/Random.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/units/SatanSummon.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/Geometry.h"
#include "world/action/CToviActionEngine.h"

namespace {

// Splits a dropped value into pick-ups of 1000, 100 and 10 and runs each until the commander
// touches it. Dropping fills free records in the battle's fixed pool and starts their scatter. The
// step moves the active ones, counts their hop down, then draws them towards the commander and
// adds a touched one's value to the collected points. Drawing reads the hop and age counters that
// the step advances.
constexpr int32_t kPickupHop = 30;         // frames a pick-up hops out before it may be collected
constexpr int32_t kPickupHomeFrames = 20;  // frames to reach the commander once in range
constexpr int kPickupScatter = 64;         // pick-ups after the first land -32..31 away
constexpr float kPickupHalf = 16.0f;
constexpr int kSeCollect = 33;
// Pick-up values, largest first.
constexpr int32_t kPickupValues[] = {1000, 100, 10};

constexpr int32_t kPickupTexture = 65;
constexpr int32_t kPickupShadowTexture = 70;
constexpr uint32_t kPickupShadowTint = 0x80FFFFFFu;
constexpr float kPickupCell = 16.0f;
constexpr float kPickupDrawn = 32.0f;
constexpr float kPickupDepth = 0.5f;

// Places one pick-up into the first free record from start; the next record to look at, or kPickups when full.
int PlacePickup(CSatanBattle& battle, int start, int32_t value, float x, float y, bool first) {
  for (int i = start; i < CSatanBattle::kPickups; ++i) {
    PickupSprite& p = battle.pickups[i];
    if (p.active != 0) continue;
    float dx = 0.0f;
    float dy = 0.0f;
    if (!first) {
      dx = static_cast<float>(compat::rand() % kPickupScatter - kPickupScatter / 2);
      dy = static_cast<float>(compat::rand() % kPickupScatter - kPickupScatter / 2);
    }
    p.active = 1;
    p.hop = kPickupHop;
    p.age = 0;
    p.value = value;
    p.node.SetPos(x, y);
    // The scatter is given as many frames as the hop, so the two end together.
    p.node.MoveTo(x + dx, y + dy, kPickupHop);
    return i + 1;
  }
  return CSatanBattle::kPickups;
}

// Treats the pick-up as a 32-pixel square centred on its node; the commander's box is relative to
// its position.
bool TouchesCommander(const PickupSprite& p, const ActionActor& commander) {
  const cMovableNode& at = *commander.positionNode;
  const UnitBox box = commander.unit != nullptr ? commander.unit->box : UnitBox{};
  return RectsOverlap(p.node.x - kPickupHalf, p.node.y - kPickupHalf, p.node.x + kPickupHalf, p.node.y + kPickupHalf,
                      at.x + box.left, at.y + box.top, at.x + box.right, at.y + box.bottom);
}

}  // namespace

void CSatanBattle::DropPickups(int32_t value, float x, float y) {
  if (value <= 0) return;
  // 2345 gives 2, 3 and 4 pick-ups; the last 5 points are lost, and a value below 10 drops
  // nothing.
  const int32_t counts[] = {value / 1000, value % 1000 / 100, value % 100 / 10};
  int next = 0;
  bool first = true;
  for (int kind = 0; kind < 3; ++kind) {
    for (int32_t n = 0; n < counts[kind]; ++n) {
      next = PlacePickup(*this, next, kPickupValues[kind], x, y, first);
      // Ends the drop once the pool's end is reached. Larger values were placed first, so what
      // goes missing is the small change.
      if (next >= kPickups) return;
      first = false;
    }
  }
}

void SatanBattle_StepPickups(CSatanBattle& battle) {
  SummonState& s = battle.summon;
  const ActionActor* commander = s.commander;
  for (PickupSprite& p : battle.pickups) {
    if (p.active == 0) continue;
    p.node.Update();
    // A hopping pick-up can be neither drawn in nor collected, even when the commander stands on
    // it.
    if (p.hop > 0) {
      --p.hop;
    } else if (commander != nullptr) {
      const Vec2 at{commander->positionNode->x, commander->positionNode->y};
      if (IsWithinDistance({p.node.x, p.node.y}, at, static_cast<float>(s.levelStats[1]), nullptr)) {
        // Issued again on each step in range, so the target follows a moving commander.
        p.node.MoveTo(at.x, at.y, kPickupHomeFrames);
      }
      // Tested apart from the range, so walking into a pick-up collects it even with a range of 0.
      if (TouchesCommander(p, *commander)) {
        // Also frees the record for the next drop.
        p.active = 0;
        s.collectedPoints += p.value;
        PlaySE(kSeCollect);
      }
    }
    ++p.age;
  }
}

void CSatanBattle::DrawPickups() {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  for (const PickupSprite& p : pickups) {
    if (p.active == 0) continue;
    const float x = p.node.x - kPickupHalf;
    const float y = p.node.y - kPickupHalf;
    if (p.hop > 0) {
      // The shadow stays at ground level, without the lift, and goes once the hop ends.
      graphics->AddQuad(x, y + kPickupHalf, kPickupDrawn, kPickupHalf, kPickupDepth, kPickupShadowTint, 128.0f, 208.0f,
                        32.0f, 16.0f, kPickupShadowTexture, true);
    }
    // The rise runs from 0 at hop 30 up to 15 at hop 15 and back to 0, which squared gives an arc
    // peaking at 225 / 8, about 28 pixels. A landed pick-up has no lift.
    const int32_t rise = kPickupHop / 2 - std::abs(p.hop - kPickupHop / 2);
    const float lift = static_cast<float>(rise * rise) / 8.0f;
    // Cycles through four cells, 8 frames each: age 20 is cell 2, so u = 32.
    const float u = kPickupCell * static_cast<float>(p.age / 8 % 4);
    graphics->AddQuad(x, y - lift, kPickupDrawn, kPickupDrawn, kPickupDepth, 0xFFFFFFFFu, u, 96.0f, kPickupCell,
                      kPickupCell, kPickupTexture, true);
  }
}
