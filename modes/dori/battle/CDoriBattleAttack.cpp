// What a contact in battle settles: damage both ways, criticals, kills, knock-backs and the rewards a won battle pays.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "compat/win32/Random.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/battle/DoriOnlineBattle.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/data/DataContext.h"
#include "runtime/services/QuestServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/GlobalTables.h"
#include "runtime/text/TextTable.h"
#include "runtime/util/Geometry.h"
#include "runtime/util/OneStringFormat.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CCharDori.h"
#include "world/effect/EffectPool.h"

namespace {

// Hero balance rows of the contact's values.
constexpr int kDamageRow = 16;
constexpr int kKnockRow = 18;
constexpr int kCriticalRow = 19;
constexpr int kCurvePointRow = 28;
constexpr int kCurveValueRow = 29;
constexpr int kAngleRow = 30;
constexpr int kStunRow = 34;

// Texts of the language table for the contact's lines.
constexpr int kTextHitFor = 213;   // (name, damage taken)
constexpr int kTextFell = 214;     // (name)
constexpr int kTextDamage = 215;   // (damage, name), or (name, damage) where the name comes first

// Sounds.
constexpr int kSeCritical = 27;
constexpr int kSeHitBase = 25;
constexpr int kSeHitBlunt = 34;
constexpr int kSeHitSharp = 36;
constexpr int kSeFellNeutral = 36;
constexpr int kSeFell = 31;
constexpr int kSeKillSmall = 28;
constexpr int kSeKillLarge = 29;

// Effects: sparks where the contact is, damage numbers over the actors.
constexpr int kEffectSpark = 117;
constexpr int kEffectPlainSpark = 111;
constexpr int kEffectDamageNumber = 107;
constexpr int kEffectBossDown = 23;

// Monsters whose fall the ghost run records, by the event kind it records.
struct GhostKill {
  int kind;
  std::initializer_list<int32_t> ids;
};
const GhostKill kGhostKills[] = {
    {20, {647, 835, 838, 924, 943}},
    {21, {444, 612, 700, 701, 799, 834, 879, 923, 941}},
    {22, {702, 792, 798, 836, 925, 942}},
};

int GhostKillKind(int32_t objectId) {
  for (const GhostKill& kill : kGhostKills) {
    if (std::find(kill.ids.begin(), kill.ids.end(), objectId) != kill.ids.end()) return kill.kind;
  }
  return 0;
}
constexpr int kEffectCamera = 1;
constexpr int kEffectGroup = 1;  // the group the battle draws
constexpr int kSparkLayer = 3;
constexpr int kNumberLayer = 4;
constexpr float kSparkOffsetX = 96.0f;
constexpr float kSparkOffsetY = -32.0f;

// A dying actor is thrown up and back at this speed.
constexpr float kDeathThrow = 40.0f;
// Heavier than this an actor is stunned but never pushed.
constexpr int32_t kImmovableWeight = 9999;
// A size from which a killed enemy falls with the heavier sound.
constexpr float kLargeSize = 2.0f;
constexpr int kWeaponPart = kPartRightHand;


// A damage of one side: the base plus what the attack beats the defence by.
int32_t RawDamage(int32_t base, int32_t attack, int32_t defence) {
  return ClampToInt32(int64_t{base} + std::max<int64_t>(0, int64_t{attack} - defence));
}

int32_t Critical(float multiplier, int32_t damage) { return Whole(multiplier * static_cast<float>(damage)); }

void Spark(const BattleActor& a, int type, float value) {
  EffectEntry(kEffectCamera, kSparkLayer, a.x + kSparkOffsetX, a.y + kSparkOffsetY, 1.0f, type, kEffectGroup, value,
              0.0f);
}

const char* NameOf(const BattleActor& actor) {
  const char* name = actor.character != nullptr ? actor.character->GetName() : nullptr;
  return name != nullptr ? name : "";
}

// Japanese and German texts put the name before the damage.
bool NameFirst() {
  const char* language = DataLanguageSuffix();
  return language != nullptr && (std::strcmp(language, "jpn") == 0 || std::strcmp(language, "gmn") == 0);
}

}  // namespace

float CDoriBattle::ResistCurve::At(float position) const {
  if (position >= x1) return v1;
  if (position <= x2) return v2;
  // Only reached with x2 < position < x1, so the span is never zero.
  return v1 + (v2 - v1) * (1.0f - (position - x2) / (x1 - x2));
}

void CDoriBattle::ReadAttackTuning() {
  const Global* global = Global::Existing();
  if (global == nullptr) return;
  AttackTuning& t = attack_;
  t.baseDamage = Whole(global->GetDoriBallanceValue1(kDamageRow));
  t.knockBase = global->GetDoriBallanceValue1(kKnockRow);
  t.knockBonus = global->GetDoriBallanceValue2(kKnockRow);
  t.knockCap = global->GetDoriBallanceValue3(kKnockRow);
  t.critChance = Whole(global->GetDoriBallanceValue1(kCriticalRow));
  t.critMultiplier = global->GetDoriBallanceValue2(kCriticalRow);
  t.attackerCurve = {global->GetDoriBallanceValue1(kCurvePointRow), global->GetDoriBallanceValue2(kCurvePointRow),
                     global->GetDoriBallanceValue1(kCurveValueRow), global->GetDoriBallanceValue2(kCurveValueRow)};
  t.defenderCurve = {global->GetDoriBallanceValue3(kCurvePointRow), global->GetDoriBallanceValue4(kCurvePointRow),
                     global->GetDoriBallanceValue3(kCurveValueRow), global->GetDoriBallanceValue4(kCurveValueRow)};
  t.knockAngle = global->GetDoriBallanceValue1(kAngleRow) / 180.0f * 3.1415927f;
  t.knockFloor = -global->GetDoriBallanceValue2(kAngleRow);
  t.stunMin = Whole(global->GetDoriBallanceValue1(kStunRow));
  t.stunMax = Whole(global->GetDoriBallanceValue2(kStunRow));
}

int32_t CDoriBattle::KindOf(const BattleActor& actor) {
  const OBJECT_TBL* row = actor.character != nullptr ? actor.character->GetRow() : nullptr;
  return row != nullptr ? row->category : actor.status[kStatSide];
}

bool CDoriBattle::HasRow(const BattleActor& actor) {
  return actor.character != nullptr && actor.character->GetRow() != nullptr;
}

bool CDoriBattle::IsOwnHero(const BattleActor& actor) const {
  return root_ != nullptr && root_->IsOwnHero(actor.character);
}

int CDoriBattle::CritRoll(const BattleActor& a, const BattleActor& b) {
  if (root_ != nullptr && root_->State().online) return 0;
  const int64_t chanceA = int64_t{attack_.critChance} + a.status[kStatHit] - b.status[kStatDodge];
  const int64_t chanceB = int64_t{attack_.critChance} + b.status[kStatHit] - a.status[kStatDodge];
  const int64_t rollA = compat::rand() % 100;
  const int64_t rollB = compat::rand() % 100;
  const bool aWins = rollA <= chanceA;
  const bool bWins = rollB <= chanceB;
  if (aWins && bWins) return rollA + chanceA < rollB + chanceB ? 2 : 1;
  if (aWins) return 1;
  return bWins ? 2 : 0;
}

void CDoriBattle::DamageNumber(const BattleActor& actor, int32_t damage, float drift) {
  EffectEntry(kEffectCamera, kNumberLayer, actor.x, actor.y, 0.0f, kEffectDamageNumber, kEffectGroup,
              static_cast<float>(damage), drift);
}

void CDoriBattle::ResolveAttack(BattleActor& a, BattleActor& b) {
  if (root_ == nullptr) return;
  // Some objects settle their contacts themselves.
  if ((b.status[kStatAttribute] & kHandOverBit) != 0) {
    RunSlot(b, &a, 1);
    return;
  }
  Contact hit;
  hit.toB = RawDamage(attack_.baseDamage, a.status[kStatAtk], b.status[kStatDef]);
  hit.toA = RawDamage(attack_.baseDamage, b.status[kStatAtk], a.status[kStatDef]);
  const int32_t shared = a.status[kStatAttribute] & b.status[kStatAttribute] & ~(kPlainBit | kHandOverBit | kNeutralBit);
  if (shared != 0) {
    // A weakness: whatever B has left.
    hit.toB = b.status[kStatHp];
    hit.weakness = true;
    PlaySE(kSeCritical);
    Spark(a, kEffectSpark, 2.0f);
  } else {
    switch (CritRoll(a, b)) {
      case 1:
        hit.toB = Critical(attack_.critMultiplier, hit.toB);
        PlaySE(kSeCritical);
        Spark(a, kEffectSpark, 0.0f);
        break;
      case 2:
        hit.toA = Critical(attack_.critMultiplier, hit.toA);
        PlaySE(kSeCritical);
        Spark(a, kEffectSpark, 1.0f);
        break;
      default:
        Spark(a, kEffectPlainSpark, 0.0f);
        break;
    }
  }
  const int32_t kindB = KindOf(b);
  if (kindB != kKindSilent) DamageNumber(b, hit.toB, -8.0f);
  b.status[kStatHp] = ClampToInt32(int64_t{b.status[kStatHp]} - hit.toB);
  // A hero always strikes back; a monster only while it stands.
  if (b.status[kStatHp] > 0 || !HasRow(b)) {
    a.status[kStatHp] = ClampToInt32(int64_t{a.status[kStatHp]} - hit.toA);
    hit.aHit = true;
    if (IsOwnHero(a) || KindOf(a) != kKindSilent) DamageNumber(a, hit.toA, 8.0f);
  }
  // Only the hero finishes a boss.
  if (online_ == nullptr && !IsOwnHero(a) && b.status[kStatHp] < 1 && kindB == kKindBoss && HasRow(b)) {
    b.status[kStatHp] = 1;
  }
  // Online the leader names who may finish a boss or take a treasure.
  if (online_ != nullptr && b.status[kStatHp] < 1) online_->MayKill(a, b);
  WriteContactLines(a, b, hit);
  if (kindB == kKindBoss) {
    int32_t& hits = root_->progressCounts[CDoriZemra::kBossHits];
    if (hits < INT32_MAX) ++hits;
  }
  bool killed = false;
  if (b.status[kStatHp] <= 0) {
    KillDefender(a, b, hit);
    killed = true;
  }
  if (a.status[kStatHp] > 0 || (killed && HasRow(b))) {
    if (!killed) ExchangeKnockBack(a, b, hit);
  } else {
    StartDying(a, &b, -kDeathThrow);
  }
  // A neutral object is spent by its contact.
  if ((a.status[kStatAttribute] & kNeutralBit) != 0) a.state = kActorRemoved;
}

void CDoriBattle::WriteAttackerLine(BattleActor& a, const Contact& hit) {
  char line[CDoriZemra::kLogTextSize];
  if (hit.aHit && hit.toA > 0) {
    FormatDataText(line, sizeof line, GetTextById(kTextHitFor), {NameOf(a), hit.toA});
  } else {
    FormatDataText(line, sizeof line, GetTextById(kTextFell), {NameOf(a)});
  }
  root_->AddMessage(line, 10);
}

void CDoriBattle::WriteDefenderLine(BattleActor& b, const Contact& hit) {
  char line[CDoriZemra::kLogTextSize];
  if (NameFirst()) {
    FormatDataText(line, sizeof line, GetTextById(kTextDamage), {NameOf(b), hit.toB});
  } else {
    FormatDataText(line, sizeof line, GetTextById(kTextDamage), {hit.toB, NameOf(b)});
  }
  root_->AddMessage(line, 10);
}

// One line per contact shows who suffered most: a fallen attacker, a fallen
// defender, or the exchange when both stand.
void CDoriBattle::WriteContactLines(BattleActor& a, BattleActor& b, Contact& hit) {
  const auto neutral = [](const BattleActor& actor) { return (actor.status[kStatAttribute] & kNeutralBit) != 0; };
  const bool silentB = KindOf(b) == kKindSilent;
  if (a.status[kStatHp] <= 0 && !silentB) {
    if (!neutral(a)) WriteAttackerLine(a, hit);
    hit.aLineWritten = true;
  }
  if (b.status[kStatHp] <= 0 && !silentB && !(hit.aLineWritten && HasRow(b))) {
    if (!neutral(b)) WriteDefenderLine(b, hit);
  } else if (!hit.aLineWritten) {
    if (!hit.weakness && !neutral(a)) WriteAttackerLine(a, hit);
    if (IsOwnHero(a) && HasRow(b) && !silentB && !neutral(b)) WriteDefenderLine(b, hit);
  }
}

void CDoriBattle::KillDefender(BattleActor& a, BattleActor& b, const Contact& hit) {
  const bool monster = HasRow(b);
  const int32_t kind = KindOf(b);
  if (monster && root_ != nullptr && !root_->State().online) {
    if (const int ghostKind = GhostKillKind(b.character->GetRow()->id)) {
      AddQuestGhostEvent(Whole(root_->QuestTimer().total), ghostKind, false);
    }
  }
  if (monster) {
    if (Global* global = Global::Existing()) global->SetGalleryFlagByName(NameOf(b));
  }
  b.speed = kDeathThrow;
  b.verticalSpeed = -kDeathThrow;
  b.state = kActorDying;
  b.status[kStatHp] = 0;
  if (b.character != nullptr && b.character->RunActionSlot(&b, &a, this, 2) != 0) {
    // The defeat program struck back at A as it fell.
    const float factor = attack_.attackerCurve.At(a.x / arenaWidth_);
    SetKnockBack(a, KnockSpeed(hit.toA, a, factor), 0.0f);
  }
  if (kind == kKindBoss && monster) {
    // The boss falls in its defeated pose and the hero walks past it; the
    // battle reads no more input.
    root_->questFlags &= ~CDoriZemra::kPauseAllowed;
    if (b.character != nullptr) b.character->SetFrame(1.0f);
    const float widthA = a.character != nullptr ? a.character->hitBox.halfWidth : 0.0f;
    const float widthB = b.character != nullptr ? b.character->hitBox.halfWidth : 0.0f;
    a.x += 2.0f * widthB + 2.0f * widthA;
    PlaySE(kSeCritical);
    EffectEntry(kEffectCamera, kNumberLayer, b.x + 128.0f, b.y - 16.0f, 100.0f, kEffectBossDown, kEffectGroup, 0.0f,
                8.0f);
    StopBGM();
  } else {
    PlaySE(b.size >= kLargeSize ? kSeKillLarge : kSeKillSmall);
  }
  SetLastOpponent(b, &a);
  if (kind != kKindSilent) {
    char line[CDoriZemra::kLogTextSize];
    FormatOneString(line, sizeof line, GetSettingText("KillEnemy"), NameOf(b));
    root_->AddMessage(line, 0);
  }
}

float CDoriBattle::KnockSpeed(int32_t damage, const BattleActor& actor, float factor) const {
  const float push = static_cast<float>(damage) + attack_.knockBonus -
                     static_cast<float>(actor.status[kStatWeight]) * factor;
  const float speed = -(std::max(push, 0.0f) + attack_.knockBase);
  return std::max(speed, attack_.knockFloor);
}

void CDoriBattle::KnockAlong(BattleActor& actor, float speed, float angleRadians) {
  actor.state = kActorKnockedBack;
  actor.speed = std::cos(angleRadians) * speed;
  // The stun follows the knock speed and the weight, within the tuning's range.
  const int32_t stun = Whole((-5.0f * speed - static_cast<float>(actor.status[kStatWeight])) * 0.5f);
  actor.stunFrames = std::min(std::max(stun, attack_.stunMin), attack_.stunMax);
  if (actor.status[kStatWeight] > kImmovableWeight) actor.speed = 0.0f;
  // A knock-back only ever pushes back, and never faster than the cap.
  actor.speed = std::min(std::max(actor.speed, -attack_.knockCap), 0.0f);
}

void CDoriBattle::SetKnockBack(BattleActor& actor, float speed, float angleRadians) {
  KnockAlong(actor, speed, angleRadians);
  actor.verticalSpeed = speed * std::sin(angleRadians);
}

void CDoriBattle::PlayHitSound(const BattleActor& a) {
  int base = kSeHitBase;
  if (a.character != nullptr && std::strcmp(NameOf(a), CDoriZemra::kHeroNameTag) == 0) {
    // The offline hero's weapon decides how the blow sounds.
    auto* hero = dynamic_cast<CCharDori*>(a.character);
    const DoriPart* weapon = hero != nullptr ? hero->GetPart(kWeaponPart) : nullptr;
    const DoriItemRow* row = weapon != nullptr ? ItemRowOf(root_->State().itemTable, weapon->item) : nullptr;
    if (row != nullptr && row->hitSound == 1) base = kSeHitBlunt;
    if (row != nullptr && row->hitSound == 2) base = kSeHitSharp;
  }
  PlaySE(base + compat::rand() % 2);
}

void CDoriBattle::ExchangeKnockBack(BattleActor& a, BattleActor& b, const Contact& hit) {
  if (!hit.weakness) PlayHitSound(a);
  // Where on the arena the contact happens decides how much each weight holds.
  const float factorA = attack_.attackerCurve.At(a.x / arenaWidth_);
  const float factorB = attack_.defenderCurve.At((arenaWidth_ - a.x) / arenaWidth_);
  KnockAlong(b, KnockSpeed(hit.toB, b, factorB), attack_.knockAngle);
  KnockAlong(a, KnockSpeed(hit.toA, a, factorA), attack_.knockAngle);
  RunSlot(b, &a, 1);
  RunSlot(a, &b, 1);
}

void CDoriBattle::StartDying(BattleActor& actor, BattleActor* opponent, float speed) {
  actor.speed = speed;
  actor.verticalSpeed = -kDeathThrow;
  actor.state = kActorDying;
  actor.status[kStatHp] = 0;
  RunSlot(actor, &actor, 2);
  if (IsOwnHero(actor)) {
    root_->StartEventLabel("DeadNow");
    if (root_->IsEventRunning()) heroDiedInEvent_ = true;
    actor.flags &= ~kActorDashing;
    actor.dashCounter = 0;
    if (auto* hero = dynamic_cast<CCharDori*>(actor.character)) hero->hitFlash = 0;
  }
  PlaySE((actor.status[kStatAttribute] & kNeutralBit) != 0 ? kSeFellNeutral : kSeFell);
  SetLastOpponent(actor, opponent);
}

void CDoriBattle::SetLastOpponent(BattleActor& actor, BattleActor* opponent) {
  const int index = IndexOf(&actor);
  if (index >= 0) lastOpponent_[index] = opponent;
}

void CDoriBattle::PayRewards(CCharDori* hero) {
  if (root_ == nullptr) return;
  const int32_t gold = halveGold_ ? goldSum_ / 2 : goldSum_;
  if (hero != nullptr) {
    hero->AddExp(expSum_);
    hero->AddGold(gold);
  }
  root_->AddStatBattleGold(gold);
  root_->encounterCountdown = root_->encounterInterval;
  root_->AddMessage(GetLabelText("WinBattle"), 0);
  char line[CDoriZemra::kLogTextSize];
  FormatDataText(line, sizeof line, GetLabelText("GetReward"), {expSum_, gold});
  root_->AddMessage(line, 0);
}
