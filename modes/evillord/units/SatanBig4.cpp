// The four Big-4 attacks: the key that starts a collected one's script, its burst of effects, and the launch after the script.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "compat/win32/Random.h"
#include "modes/dori/DoriKeys.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/units/SatanSummon.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/unit/UnitFields.h"

namespace {

// Turns a key press into one of four attacks, in two stages. The press stores the collected kind,
// starts that kind's script label and bursts effects at the commander. A later summon step passes
// the stored kind to the launch, which finds the attack's unit and hands it to one of four
// launchers to spawn around the commander. The launchers dereference the commander and the engine
// without testing them, so they must be entered through SatanBattle_LaunchBig4, which does.
constexpr float kBig4Pi = std::numbers::pi_v<float>;
constexpr int kBig4Camera = 1;
constexpr int kBig4Layer = 3;
constexpr float kBig4EffectHeight = 1.0f;
constexpr int kBig4AiActive = 1;
constexpr int kBig4TeamShots = 5;
constexpr int kBig4TeamSummons = 2;
// A shot that ends on a wall.
constexpr int32_t kBig4WallShot = ActionActor::kDiesOnWall;
constexpr float kBig4ShotFacing = 0.5f;

// The risers' sprites grow out of the ground over 8 frames to 32 pixels.
constexpr int32_t kRiseFrames = 8;
constexpr float kRiseHeight = 32.0f;
constexpr float kRiseFoot = 24.0f;

void Big4Effect(float x, float y, int type, float p1 = 0.0f) {
  EffectEntry(kBig4Camera, kBig4Layer, x, y, kBig4EffectHeight, type, 0, p1, 0.0f);
}

// An attack's unit at (x, y), owned by the commander and acting at once; null when it could not spawn.
ActionActor* SpawnBig4Unit(CSatanBattle& battle, const UnitRecord& unit, float x, float y, int team) {
  ActionActor* actor = battle.engine->Spawn(&unit, x, y, 0.0f, team);
  if (actor == nullptr) return nullptr;
  actor->parent = battle.summon.commander;
  actor->aiState = kBig4AiActive;
  return actor;
}

// A shot flying straight on that the map's edge does not hold back.
void MakeBig4Shot(ActionActor& actor) {
  actor.facingX = kBig4ShotFacing;
  actor.facingY = kBig4ShotFacing;
  // Replaces whatever flags the spawn left, rather than adding one to them.
  actor.kindFlags = kBig4WallShot;
  actor.positionNode->DisableBounds();
}

// Runs as the drawable's callback, with the riser's record as user data, so that record must
// outlive the callback. The growth is paced by calls: each one adds a frame to the record.
void RiseSprite(CDrawTex* drawable, uintptr_t userData) {
  auto* riser = reinterpret_cast<SummonState::Riser*>(userData);
  const int32_t n = riser->frames;
  // Only the first call shakes the screen and shows the burst, as the count is above 0 afterwards.
  if (n == 0) {
    StartScreenShake(5, 32, 1);
    Big4Effect(drawable->packet.x, drawable->packet.y, 117, 2.0f);
  }
  DrawPacket& packet = drawable->packet;
  const float shown = n < kRiseFrames ? static_cast<float>(n) / kRiseFrames * kRiseHeight : kRiseHeight;
  packet.srcH = shown;
  packet.height = shown;
  // Offset and height always add up to 8, so one edge stays put while the other climbs: n = 2
  // shows 8 pixels at offset 0, and from n = 8 on it is 32 pixels at offset -24.
  packet.offsetY = kRiseHeight - shown - kRiseFoot;
  riser->frames = n + 1;
}

void LaunchRing(CSatanBattle& battle, const UnitRecord& unit, float x, float y) {
  PlaySE(36);
  const float speed = UnitFloat(unit, evillordunit::kSpeed);
  for (int i = 0; i < 32; ++i) {
    // 32 steps of pi/16 make one full turn. Shot 0 flies along +y and shot 8, at pi/2, along +x;
    // the sprite's rotation is the same angle less half a turn.
    const float a = static_cast<float>(i) * kBig4Pi / 16.0f;
    ActionActor* actor = SpawnBig4Unit(battle, unit, x, y, kBig4TeamShots);
    // A failed spawn leaves a gap in the ring; the other shots keep their angles.
    if (actor == nullptr) continue;
    actor->positionNode->MoveForever({std::sin(a) * speed, std::cos(a) * speed});
    if (actor->drawable != nullptr) actor->drawable->packet.rotation = a - kBig4Pi;
    MakeBig4Shot(*actor);
  }
}

void LaunchOrbit(CSatanBattle& battle, const UnitRecord& unit, float x, float y) {
  PlaySE(39);
  const ActionActor& commander = *battle.summon.commander;
  for (int i = 0; i < 8; ++i) {
    ActionActor* actor = SpawnBig4Unit(battle, unit, x, y, kBig4TeamSummons);
    if (actor == nullptr) continue;
    const float a = static_cast<float>(i) * kBig4Pi / 4.0f;
    // The eight units share one position and are set apart by their displacement alone, 64 pixels
    // out and 45 degrees from each other; unit 2 sits at (64, 0).
    actor->displacementNode->SetPos(64.0f * std::sin(a), 64.0f * std::cos(a));
    actor->facingX = commander.facingX;
    actor->facingY = commander.facingY;
    if (actor->drawable != nullptr) actor->drawable->packet.blend = DrawPacket::kBlendAdd;
    // Counts the units that did spawn, as SatanBattle_SummonOne does for ordinary summons.
    ++battle.summonsMade;
  }
}

void LaunchQuake(CSatanBattle& battle, const UnitRecord& unit, float x, float y) {
  PlaySE(38);
  ActionActor* actor = SpawnBig4Unit(battle, unit, x, y, kBig4TeamShots);
  if (actor != nullptr) MakeBig4Shot(*actor);
  // The shake comes even when the unit could not spawn.
  StartScreenShake(120, 4, 1);
}

void LaunchRisers(CSatanBattle& battle, const UnitRecord& unit, float x, float y) {
  PlaySE(37);
  SummonState& s = battle.summon;
  const ActionActor& commander = *s.commander;
  for (int i = 0; i < SummonState::kRisers; ++i) {
    // Lines the risers up along the commander's facing, 32 pixels apart: from x = 100 with facing
    // (1, 0) the first stands at 132 and the second near 164.
    float px = x + 32.0f * static_cast<float>(i + 1) * commander.facingX;
    float py = y + 32.0f * static_cast<float>(i + 1) * commander.facingY;
    // The first riser stands exactly on the line; the later ones stray by -16..15 pixels on each
    // axis.
    if (i > 0) {
      px += static_cast<float>(compat::rand() % 32 - 16);
      py += static_cast<float>(compat::rand() % 32 - 16);
    }
    // Spawned directly, not through SpawnBig4Unit, so the AI state stays as the spawn left it.
    ActionActor* actor = battle.engine->Spawn(&unit, px, py, 0.0f, kBig4TeamSummons);
    // Must come before the callback is set: RiseSprite counts from this zero. The record lives in
    // the summon state, so its address stays good after this function returns.
    s.risers[i] = {0, actor};
    if (actor == nullptr) continue;
    actor->parent = s.commander;
    actor->positionNode->DisableBounds();
    if (actor->drawable != nullptr) actor->drawable->SetCallback(&RiseSprite, reinterpret_cast<uintptr_t>(&s.risers[i]));
    Big4Effect(px, py, 33);
    Big4Effect(px, py, 134);
  }
}

}  // namespace

void SatanBattle_Big4Key(CSatanBattle& battle) {
  SummonState& s = battle.summon;
  if (s.big4Ready == 0 || !dori::Pressed(satansummon::kBig4Key)) return;
  s.big4ToLaunch = s.big4Collected;
  // Cleared so that the key does nothing more until the flag is raised again.
  s.big4Ready = 0;
  char label[16];
  // Kind 2 starts the label "Big4_02".
  std::snprintf(label, sizeof(label), "Big4_%02d", static_cast<int>(s.big4Collected));
  battle.StartLabel(label);
  PlaySE(20);
  PlaySE(35);
  battle.events.skipArmed = 0;
  SatanBattle_Big4Effects(battle);
}

void SatanBattle_Big4Effects(CSatanBattle& battle) {
  const ActionActor* commander = battle.summon.commander;
  if (commander == nullptr) return;
  const float x = commander->positionNode->x;
  const float y = commander->positionNode->y;
  Big4Effect(x, y, 109, 20.0f);
  Big4Effect(x, y, 135);
  Big4Effect(x, y, 131);
  for (int i = 0; i < 3; ++i) Big4Effect(x, y, 30);
}

void SatanBattle_LaunchBig4(CSatanBattle& battle, int kind) {
  const ActionActor* commander = battle.summon.commander;
  // Covers what the launchers rely on. When a check fails nothing is launched, and
  // SatanBattle_StepSummon still clears the stored kind, so the attack is not tried again.
  if (kind < 0 || kind >= satansummon::kBig4Kinds || commander == nullptr || commander->unit == nullptr ||
      battle.engine == nullptr ||
      battle.unitTable == nullptr) {
    return;
  }
  const UnitRecord* unit = battle.unitTable->FindUnit(satansummon::kBig4Units[kind]);
  if (unit == nullptr) return;
  const UnitRecord& own = *commander->unit;
  const float x = commander->positionNode->x + UnitFloat(own, evillordunit::kSpawnOffsetX);
  const float y = commander->positionNode->y + UnitFloat(own, evillordunit::kSpawnOffsetY);
  switch (kind) {
    case 0: LaunchRing(battle, *unit, x, y); break;
    case 1: LaunchOrbit(battle, *unit, x, y); break;
    case 2: LaunchQuake(battle, *unit, x, y); break;
    // Can only be kind 3, since the range was checked above.
    default: LaunchRisers(battle, *unit, x, y); break;
  }
}
