// CCharDori: experience and levels, the status computation, HP and the temporary modifiers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/TextTable.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CCharDori.h"
#include "world/chars/CRideObject.h"
#include "world/chars/DoriPorts.h"
#include "world/effect/EffectPool.h"

namespace {

constexpr int kRowExpCurve = 20;
constexpr int kRowGrowthFirst = 21;   // MAXHP, ATK, DEF
constexpr int kRowGrowthSecond = 22;  // SPEED, HIT, DODGE
constexpr int kRowMoveA = 32;
constexpr int kRowMoveB = 33;
constexpr int32_t kMaxLevel = 99;
// The gauge takes a thirteenth of the distance a frame, but at least a
// hundred-and-twentieth of the level's EXP, and never less than this.
constexpr float kGaugeDivisor = 13.0f;
constexpr float kGaugeLeastDivisor = 120.0f;
constexpr float kGaugeLeastStep = 0.1f;
// The level-up banner.
constexpr int kLevelUpText = 219;
constexpr int kLevelUpSound = 21;
constexpr int kEffectLevelBanner = 102;
constexpr int kEffectLevelOld = 104;
constexpr float kBannerX = 1024.0f / 0.375f;
constexpr float kBannerY = 104.0f / 0.375f;
constexpr int kBannerLayer = 4;
// The dust and sound of a hit.
constexpr int kEffectDust = 5;
constexpr int kDustLayer = 3;
constexpr float kDustOffset = 32.0f;
constexpr int32_t kHitFlashFrames = 32;
// Ride kinds that spare the hero: 1 spares the HP, 3 spares everything.
constexpr int32_t kRideSparesHp = 1;
constexpr int32_t kRideSparesAll = 3;

}  // namespace

// The balance values are cut to whole numbers, so 2.9 grows by 2. Weight has no growth and stays
// the same across levels. LevelUp relies on these values being loaded.
void CCharDori::LoadGrowth() {
  growth[kStatHp] = static_cast<int32_t>(Balance(kRowGrowthFirst, 1));
  growth[kStatAtk] = static_cast<int32_t>(Balance(kRowGrowthFirst, 2));
  growth[kStatDef] = static_cast<int32_t>(Balance(kRowGrowthFirst, 3));
  growth[kStatWeight] = 0;
  growth[kStatSpeed] = static_cast<int32_t>(Balance(kRowGrowthSecond, 1));
  growth[kStatHit] = static_cast<int32_t>(Balance(kRowGrowthSecond, 2));
  growth[kStatDodge] = static_cast<int32_t>(Balance(kRowGrowthSecond, 3));
}

void CCharDori::LoadExpCurve() {
  expBase = static_cast<int32_t>(Balance(kRowExpCurve, 1));
  expStep = static_cast<int32_t>(Balance(kRowExpCurve, 2));
  // Comes after the two values it is computed from. It is the total at which level 99 begins, and
  // AddExpCapped holds EXP there.
  expMax = GetExpForLevel(kMaxLevel - 1);
}

// --- Experience and levels ---

int32_t CCharDori::GetExpForLevel(int32_t n) {
  const int64_t steps = n;
  // Total EXP for completing n levels, each costing expStep more than the one before. With base
  // 100 and step 50, three levels cost 300 + 150 = 450, that is 100 + 150 + 200.
  return ClampToInt32(steps * expBase + int64_t{expStep} * steps * (steps - 1) / 2);
}

// What the current level alone costs: level 3 with base 100 and step 50 needs 200.
int32_t CCharDori::LevelNeed() const {
  return ClampToInt32(int64_t{expStep} * (level - 1) + expBase);
}

// Counts up while the total covers the level. With base 100 and step 50, 300 EXP covers 100 and
// 250 but not 450, so it is level 3; exactly 250 is level 3 as well.
int32_t CCharDori::LevelForExp() {
  // Levels stop at 99, also when a flat curve would let every level fit.
  int32_t result = 1;
  while (result < kMaxLevel && GetExpForLevel(result) <= exp) ++result;
  return result;
}

// Rebuilds the character from level 1: base values are reloaded and all growth is added in one go,
// which keeps growth from being counted twice. The gauge jumps to the new total instead of running
// up to it.
void CCharDori::SetExp(int32_t total) {
  level = 1;
  exp = 0;
  expShown = 0.0f;
  expLevelStart = 0;
  LoadBaseStatus();
  AddExpCapped(total);
  const int32_t reached = LevelForExp();
  if (reached > 1) LevelUp(reached - 1);
  expShown = static_cast<float>(exp);
  expLevelStart = GetExpForLevel(level - 1);
}

// A gain does not raise the level here; that waits for RunExpGauge. A loss goes through SetExp,
// which rebuilds the lower level. SetExp then calls back with a total of zero or more, so the
// recursion ends.
void CCharDori::AddExpCapped(int32_t n) {
  exp = ClampToInt32(int64_t{exp} + n);
  if (exp > expMax) exp = expMax;
  if (n < 0) {
    if (exp < 0) exp = 0;
    SetExp(exp);
  }
}

// Returns the amount asked for, even if the cap let less of it in.
int32_t CCharDori::AddExp(int32_t n) {
  AddExpCapped(n);
  return n;
}

void CCharDori::SetLevel(int32_t n) { SetExp(GetExpForLevel(n)); }

void CCharDori::LevelUp(int32_t k) {
  // Only the base values grow. CalcStatus keeps the current HP, so a higher maximum does not heal.
  for (int i = 0; i < kDoriStatValues; ++i) base[i] = ClampToInt32(int64_t{base[i]} + int64_t{k} * growth[i]);
  base[kStatAttribute] = 0;
  CalcStatus();
  level = static_cast<uint8_t>(level + k);
  expLevelStart = GetExpForLevel(level - 1);
}

// May climb several levels at once. It returns the old level so that the caller can tell from
// level whether anything changed.
int32_t CCharDori::CatchUpLevels() {
  const int32_t before = level;
  const int32_t reached = LevelForExp();
  if (reached > before) LevelUp(reached - before);
  return before;
}

void CCharDori::AnnounceLevelUp(int32_t oldLevel, int32_t newLevel, int32_t firstValue, int32_t secondValue) {
  (void)oldLevel;
  DoriQuestRoot* root = DoriQuestRoot::Find();
  // Without the quest there is no message, sound or banner, though the level itself has already
  // been raised.
  if (root == nullptr) return;
  root->AddMessage(GetTextById(kLevelUpText), 0);
  root->AddMessage("　", 0);
  PlaySE(kLevelUpSound);
  char label[16];
  // Only the level reached gets its label; levels passed in the same jump start none.
  std::snprintf(label, sizeof label, "Lv%d", static_cast<int>(newLevel));
  root->StartLabel(label);
  EffectEntry(0, kBannerLayer, kBannerX, kBannerY, 0.0f, kEffectLevelBanner, 0, static_cast<float>(firstValue),
              static_cast<float>(newLevel));
  EffectEntry(0, kBannerLayer, kBannerX, kBannerY, 0.0f, kEffectLevelOld, 0, static_cast<float>(secondValue), 0.0f);
}

void CCharDori::RunExpGauge(bool heroValues) {
  const float target = static_cast<float>(exp);
  float step = (target - expShown) / kGaugeDivisor;
  const float least = std::max(static_cast<float>(LevelNeed()) / kGaugeLeastDivisor, kGaugeLeastStep);
  // Keeps the end of the run from crawling: with LevelNeed at 600 the least step is 5, so a
  // distance of 130 moves 10 and a distance of 26 moves 5 instead of 2.
  if (step != 0.0f && step < least) step = least;
  expShown += step;
  if ((step > 0.0f && expShown > target) || (step < 0.0f && expShown < target)) expShown = target;

  // The level rises when the shown gauge fills, not when the EXP arrives, so the level can lag
  // behind the total for some frames.
  if (expShown - static_cast<float>(expLevelStart) < static_cast<float>(LevelNeed())) return;
  const int32_t oldLevel = CatchUpLevels();
  const int32_t newLevel = level;
  if (newLevel <= oldLevel) return;
  int32_t first = 0;
  int32_t second = 0;
  if (heroValues) {
    const DoriQuestRoot* root = DoriQuestRoot::Find();
    const int mark = root != nullptr ? const_cast<DoriQuestRoot*>(root)->State().levelMark : 0;
    // 1 only for the jump that crosses the mark: with a mark of 10, going from 9 to 11 sets it,
    // going from 10 to 11 does not.
    first = (oldLevel < mark && newLevel >= mark) ? 1 : 0;
    second = oldLevel;
  }
  AnnounceLevelUp(oldLevel, newLevel, first, second);
}

void CCharDori::UpdateExpGauge() { RunExpGauge(true); }

// --- Status ---

void CCharDori::CalcStatus() {
  // Saved because the copy from base below overwrites the current HP.
  const int32_t hpBefore = attributes[kStatHp];
  std::memcpy(attributes, base, sizeof attributes);
  equipWeight = 0;
  uint32_t bits = 0;

  for (int p = 0; p < kWornParts; ++p) {
    const DoriPart& part = parts[p];
    for (int i = 0; i < kDoriStatValues; ++i) attributes[i] = ClampToInt32(int64_t{attributes[i]} + part.status[i]);
    bits |= AttributeBit(part.attribute);
    equipWeight = ClampToInt32(int64_t{equipWeight} + part.status[kStatWeight]);
  }
  // The mount's values count only while it is ridden.
  if (riding && ride != nullptr) {
    for (int i = 0; i < kDoriStatValues; ++i)
      attributes[i] = ClampToInt32(int64_t{attributes[i]} + ride->attributes[i]);
  }
  for (const DoriBuff& buff : buffs) {
    if (buff.active == 0) continue;
    for (int i = 0; i < kDoriStatValues; ++i) attributes[i] = ClampToInt32(int64_t{attributes[i]} + buff.amounts[i]);
    // A zero amount means the buff brings no element, so it must not reach AttributeBit.
    if (buff.amounts[kStatAttribute] != 0) bits |= AttributeBit(buff.amounts[kStatAttribute]);
    equipWeight = ClampToInt32(int64_t{equipWeight} + buff.amounts[kStatWeight]);
  }
  // Replaces the copied word with the mask gathered from parts and buffs.
  attributes[kStatAttribute] = static_cast<int32_t>(bits);

  // Capped only from above; apart from the maximum HP below, a stat may stay negative.
  for (int i = 0; i < kDoriStatValues; ++i) attributes[i] = std::min(attributes[i], kStatMax);
  // A buff from data may push the maximum below nothing; the hero then has
  // no HP left rather than a negative count.
  maxHp = std::max(attributes[kStatHp], 0);
  // HP is only ever cut here. With 80 HP, a maximum falling to 70 leaves 70, and it stays 70 when
  // the maximum rises again.
  attributes[kStatHp] = hpBefore < maxHp ? hpBefore : maxHp;

  // The mode characters' factors act on the table's values, before they are
  // converted to the frame rate.
  UpdateSpeedClass();
  // The table is written for 60 frames a second.
  const float fps = CurrentGameContext().frameRate == 50 ? 50.0f : 60.0f;
  // At 50 frames moveA grows by 60/50 and moveB shrinks by 50/60: a table value of 6 gives 6 and
  // about 4.17, against 5 and 5 at 60 frames.
  moveA = (moveA - 1.0f) * 60.0f / fps;
  moveB = (moveB - 1.0f) * fps / 60.0f;
  SetEquipLookFacing(direction);
}

void CCharDori::RefreshStatus() {
  CalcStatus();
  if (DoriQuestRoot* root = DoriQuestRoot::Find()) root->RefreshStatusDisplay();
}

// Reads the finished speed and weight totals and leaves raw table values in moveA and moveB.
// CalcStatus converts them right afterwards, so calling this alone would leave them unconverted.
void CCharDori::UpdateSpeedClass() {
  const int32_t margin = attributes[kStatSpeed] - attributes[kStatWeight];
  int column = 2;
  if (static_cast<float>(margin) >= Balance(CCharDori::kRowSpeedLimits, 1)) {
    column = 1;
  } else if (static_cast<float>(margin) < Balance(CCharDori::kRowSpeedLimits, 2)) {
    column = 3;
  }
  moveA = Balance(kRowMoveA, column);
  moveB = Balance(kRowMoveB, column);
}

int32_t CCharDori::GetMaxHp() { return maxHp; }

void CCharDori::Heal(int32_t n) {
  attributes[kStatHp] = std::min(ClampToInt32(int64_t{attributes[kStatHp]} + n), GetMaxHp());
}

// Returns false when the hit cannot be absorbed. Each hit costs 2 but stops at 1, so a counter of
// 5 goes 3, 1 and the next hit fails. Ride kind 1 keeps the counter but still shows dust and
// sound; kind 3 skips everything and returns true.
bool CCharDori::OnHit(int32_t* hpCounter, int32_t rideKind, int32_t large) {
  const bool sparesHp = rideKind == kRideSparesHp || rideKind == kRideSparesAll;
  if (!sparesHp) {
    if (hpCounter == nullptr || *hpCounter <= 1) {
      hitFlash = 0;
      return false;
    }
    *hpCounter = std::max(*hpCounter - 2, 1);
  }
  if (rideKind != kRideSparesAll) {
    const float offset = large != 0 ? kDustOffset : 0.0f;
    EffectEntry(0, kDustLayer, GetX() + offset, GetY() + offset, 0.0f, kEffectDust, large != 0 ? 2 : 1, 0.0f, 0.0f);
    PlaySE(CGeneralChar::kHitSound);
  }
  if (!sparesHp) hitFlash = kHitFlashFrames;
  return true;
}

// --- Modifiers ---

void CCharDori::AddBuff(int stat, int32_t duration, int32_t amount) {
  if (stat < 0 || stat >= DoriBuff::kAmounts) return;
  for (DoriBuff& buff : buffs) {
    // Compares the time left, not the original length. Amounts that will end together share one
    // slot, which is why this search comes before taking a free one.
    if (buff.active != 0 && buff.duration == duration) {
      buff.amounts[stat] = ClampToInt32(int64_t{buff.amounts[stat]} + amount);
      CalcStatus();
      return;
    }
  }
  // With all slots active and none matching, the new modifier is dropped.
  for (DoriBuff& buff : buffs) {
    if (buff.active != 0) continue;
    buff = DoriBuff{};
    buff.active = 1;
    buff.duration = duration;
    buff.amounts[stat] = amount;
    CalcStatus();
    return;
  }
}

// Does not recompute: the old amounts stay in the totals until the next CalcStatus.
void CCharDori::ClearBuffs() {
  for (DoriBuff& buff : buffs) buff = DoriBuff{};
}

void CCharDori::TickBuffs() {
  if (DoriQuestRoot* root = DoriQuestRoot::Find()) {
    const CGameTimer* timer = root->State().questTimer;
    // A quest timer with either flag at 0 freezes the countdown. With no quest or no timer the
    // buffs keep running.
    if (timer != nullptr && (timer->running == 0 || timer->running2 == 0)) return;
  }
  bool ended = false;
  for (DoriBuff& buff : buffs) {
    // A duration of -1 does not run out; ClearBuffs removes it.
    if (buff.active == 0 || buff.duration == -1) continue;
    // Tested before counting down, so a duration of 2 goes 1, 0 and is removed on the third tick.
    if (buff.duration <= 0) {
      buff = DoriBuff{};
      ended = true;
    } else {
      --buff.duration;
    }
  }
  // Once after the loop is enough, however many buffs ended in this tick.
  if (ended) CalcStatus();
}
