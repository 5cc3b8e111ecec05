// The evil-lord commander's own units each step: their life loss, the range they stand in, their matchup mark and colours, and the assault order.
#include "modes/evillord/units/SatanActorCallbacks.h"

#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/SatanRecords.h"
#include "modes/evillord/units/SatanActorSupport.h"
#include "modes/evillord/battle/SatanBalance.h"
#include "platform/graphics/Colours.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"

using satanactor::Position;

namespace {

constexpr uint32_t kAsleepColour = 0xFF8080FFu;
constexpr uint32_t kHealingColour = 0xFFFFFF00u;
constexpr int kCureForms = 4;

// The mark over a unit whose target is one it beats.
bool BeatsTarget(int32_t kind, int32_t targetKind) {
  switch (kind) {
    case satankind::kPower: return (targetKind & (satankind::kESpeed | satankind::kBSpeed)) != 0;
    case satankind::kShot: return (targetKind & (satankind::kEPower | satankind::kBPower)) != 0;
    case satankind::kSpeed: return (targetKind & (satankind::kEShot | satankind::kBShot)) != 0;
    default: return false;
  }
}

void DrawMatchupMark(CSatanBattle& battle, const ActionActor& actor) {
  const ActionActor* target = satanactor::ActiveSlot(*battle.engine, actor.lastTargetIndex);
  if (target == nullptr || target->hp <= 0 || !BeatsTarget(actor.unit->kind, target->unit->kind)) return;
  DrawQuad({0.0f, 0.0f, 32.0f, 32.0f}, {240.0f, 64.0f, 16.0f, 16.0f}, colour::kWhite, 3, 17,
           {actor.positionNode->x, actor.positionNode->y - 2.0f * static_cast<float>(actor.unit->cellSize), 10.0f},
           DrawPacket::kWorldSprite);
}

// The healing row and the summon row of a summon kind (the shot units read the
// row named for speed and the speed units the one named for shot, as the table has them).
struct KindRows {
  const uint8_t* cure = nullptr;
  const uint8_t* summon = nullptr;
};
KindRows RowsOf(const CSatanBattle& battle, int32_t kind) {
  switch (kind) {
    case satankind::kPower: return {battle.curePower, battle.summonPowerRow};
    case satankind::kShot: return {battle.cureSpeed, battle.summonShootRow};
    case satankind::kSpeed: return {battle.cureShot, battle.summonSpeedRow};
    default: return {};
  }
}

// In range and awake the unit pulses; on its form's healing beat, while hurt, it shows yellow.
void ColourSummon(const CSatanBattle& battle, ActionActor& actor) {
  const KindRows rows = RowsOf(battle, actor.unit->kind);
  if (rows.cure == nullptr || actor.drawable == nullptr) return;
  DrawPacket& sprite = actor.drawable->packet;
  if ((actor.signalWord & kSatanOutOfRange) != 0) {
    sprite.SetColour(colour::kWhite);
    return;
  }
  if ((actor.signalWord & kSatanAsleep) != 0) {
    sprite.SetColour(kAsleepColour);
    return;
  }
  const int f = battle.frameCount;
  const auto e = static_cast<uint32_t>(((f % 64) + 64) % 64);
  sprite.SetColour(0xFFFF0000u | ((255u - 2u * e) << 8) | (255u - 3u * e));
  const int form = actor.unit->id - static_cast<int32_t>(satanbalance::ValueOf(rows.summon, 0));
  if (form < 0 || form >= kCureForms) return;
  const auto beat = static_cast<int32_t>(satanbalance::ValueOf(rows.cure, form));
  if (beat > 0 && f % beat == 0 && actor.hp < actor.unit->maxHp) sprite.SetColour(kHealingColour);
}

}  // namespace

void SatanActor_OwnStep(CSatanBattle& battle, ActionActor& actor) {
  if (actor.unit->kind == satankind::kMao) return;
  SummonState& summon = battle.summon;
  if (summon.lifeLossPhase == 0) actor.pendingDamage += summon.lifeLossAmount;

  const ActionActor* commander = satanactor::Commander(battle);
  const bool inRange = commander != nullptr && IsWithinDistance(Position(actor), Position(*commander),
                                                                static_cast<float>(summon.levelStats[1]), nullptr);
  if (inRange) {
    actor.signalWord &= ~kSatanOutOfRange;
  } else {
    actor.signalWord |= kSatanOutOfRange;
  }
  DrawMatchupMark(battle, actor);
  ColourSummon(battle, actor);
  SatanActor_AssaultOrder(battle, actor);
}
