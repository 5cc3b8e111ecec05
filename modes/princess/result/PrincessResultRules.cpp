// The princess stage result's grading, class, knight hiring and records.
#include "modes/princess/result/PrincessResultRules.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "modes/princess/hud/PrincessBalance.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessRecords.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/util/WholeNumber.h"

namespace princessresult {
namespace {

// Turns a finished battle into grades, a class, hired knights and updated records. Settle drives
// the work: it converts the play time with SixtiethsOf, hands it to Grade and ClassOf, lets Hire
// spend the battle's gold, then writes the better records. Leave must come after Settle, because
// Settle measures the gold gained against the save's old amount, which Leave overwrites with what
// hiring left.
constexpr int kFramesPerSecond = 60;
constexpr int kSlowFrameRate = 50;
constexpr const char* kKnightSupplyRow = "KnightSupply";
// The row's fifth to eighth values.
constexpr int kPriceValue = 4;
constexpr int kMostValue = 5;
constexpr int kFewestValue = 6;
constexpr int kAtOnceValue = 7;
// Class 5 from a total of 14 down to class 2 from 5; below that class 1.
constexpr int32_t kClassTotals[] = {14, 11, 8, 5};
constexpr int32_t kClassByTotal = 5;
constexpr int32_t kClassKnights = 8;
constexpr int32_t kClassScore = 7;
constexpr int32_t kClassGold = 6;
// Shift-JIS: the time's separators and the dashes of a missed goal.
constexpr const char* kTimeFormat = "%02u\x81\x66%02u\x81\x66%02u";
constexpr const char* kNoTimeText = "\x81\x7C\x81\x7C\x81\x66\x81\x7C\x81\x7C\x81\x66\x81\x7C\x81\x7C";

}  // namespace

uint32_t SixtiethsOf(int32_t frames, int frameRate) {
  if (frames <= 0) return 0;
  int64_t time = frames;
  // Multiplying first, in 64 bits, avoids overflow and loses less than one 60th: 101 frames give
  // 606 / 5 = 121.
  if (frameRate == kSlowFrameRate) time = time * 6 / 5;
  return static_cast<uint32_t>(std::min<int64_t>(time, kNoTime - 1));
}

PrincessGrades Grade(const PRINCESS_MAPSETTING& stage, uint32_t time60, int32_t knightsLost, int32_t score) {
  PrincessGrades grades;
  // Runs from the last threshold down so the earliest one missed is written last and wins. With
  // time thresholds 120, 90, 60 and 30, a time of 70 seconds sets 4, then 3, and stays 3.
  for (int32_t i = kGrades - 1; i >= 0; --i) {
    // Seconds in 64 bits: a threshold from the file may be any number.
    if (static_cast<int64_t>(stage.timeThresholds[i]) * kFramesPerSecond < static_cast<int64_t>(time60)) {
      grades.time = i + 1;
    }
    if (stage.knightsLostThresholds[i] < knightsLost) grades.knights = i + 1;
    if (score < stage.scoreThresholds[i]) grades.score = i + 1;
  }
  return grades;
}

int32_t ClassOf(const PRINCESS_MAPSETTING& stage, const PrincessGrades& grades, uint32_t time60, int32_t knightsLost,
                int32_t score, int64_t goldGained) {
  // The order matters: the first test that holds decides, so a better class hides the lower ones.
  if (time60 <= kSwiftFrames) return kTopClass;
  if (knightsLost <= stage.knightsLostLimit) return kClassKnights;
  if (score >= stage.scoreLimit) return kClassScore;
  if (goldGained >= stage.goldLimit) return kClassGold;
  const int32_t total = grades.Total();
  // The totals fall as i rises, so the first match is the highest class: 12 misses 14, meets 11 at
  // i = 1 and gives 5 - 1 = 4.
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kClassTotals)); ++i) {
    if (total >= kClassTotals[i]) return kClassByTotal - i;
  }
  return kLowestClass;
}

KnightHiring LoadKnightHiring() {
  float values[princessbalance::kValues] = {};
  KnightHiring rules;
  rules.present = princessbalance::Read(kKnightSupplyRow, values, princessbalance::kValues);
  if (!rules.present) return rules;
  rules.price = Whole(values[kPriceValue]);
  rules.most = Whole(values[kMostValue]);
  rules.fewest = Whole(values[kFewestValue]);
  rules.atOnce = Whole(values[kAtOnceValue]);
  return rules;
}

HiringOutcome Hire(int32_t supply, int32_t knightsLost, int32_t gold, const KnightHiring& rules) {
  HiringOutcome out;
  out.supply = supply;
  out.goldLeft = gold;
  if (!rules.present) {
    // Without the row no gold is spent and losses stop at 0, not below.
    out.supply = static_cast<int32_t>(std::clamp<int64_t>(int64_t{supply} - knightsLost, 0, INT16_MAX));
    return out;
  }
  // Everything in 64 bits: the save's and the result's numbers may be anything.
  const int64_t have = supply;
  const int64_t lost = knightsLost;
  // The price test also guards the division against 0.
  int64_t hired = rules.price >= 1 && gold > 0 ? gold / rules.price : 0;
  // A negative atOnce counts as 0, since std::clamp needs an upper bound no lower than the lower
  // one.
  hired = std::clamp<int64_t>(hired, 0, std::max(rules.atOnce, 0));
  int64_t free = 0;
  // Free knights fill only the gap left after buying. With 10 knights, 6 lost, 2 bought and a
  // fewest of 8, the supply would be 6, so 2 come free.
  if (have - lost + hired < rules.fewest) free = rules.fewest - have - hired + lost;
  hired += free;
  // This can turn negative, as with 12 knights, none lost and a most of 10, which gives -2; the
  // clamp below brings it back to 0.
  if (hired - lost + have > rules.most) hired = lost - have + rules.most;
  // The supply is a 16-bit count: no more than it holds.
  hired = std::clamp<int64_t>(hired, 0, std::max<int64_t>(0, INT16_MAX - have + lost));
  // A damaged supply or loss count can leave that bound past 32 bits; the
  // counts are told in 32, and the paid ones must stay hired less free.
  hired = std::min<int64_t>(hired, INT32_MAX);
  // Free knights are counted first, so a cut by the caps falls on the paid ones and lowers the
  // cost.
  free = std::min(free, hired);
  const int64_t paid = hired - free;
  out.hired = ClampToInt32(hired);
  out.free = ClampToInt32(free);
  out.paid = ClampToInt32(paid);
  out.supply = static_cast<int32_t>(std::clamp<int64_t>(have + hired - lost, INT16_MIN, INT16_MAX));
  out.goldLeft = ClampToInt32(int64_t{gold} - paid * std::max(rules.price, 0));
  return out;
}

StageOutcome Settle(PrincessSaveRecord& save, PrincessBattleResult& battle, const PRINCESS_MAPSETTING* stage,
                    uint32_t stageNumber, int frameRate, const KnightHiring& rules) {
  static const PRINCESS_MAPSETTING kNoStage{};
  const PRINCESS_MAPSETTING& setting = stage != nullptr ? *stage : kNoStage;
  StageOutcome out;
  out.hasRecords = stageNumber < static_cast<uint32_t>(PrincessSaveRecord::kStages);
  // Index 0 is only a placeholder; each use of s is guarded by hasRecords.
  const uint32_t s = out.hasRecords ? stageNumber : 0;
  const bool goal = battle.goalReached != 0;
  const uint32_t played = SixtiethsOf(battle.playFrames, frameRate);

  out.stageTime = goal ? played : kNoTime;
  out.bestTime = out.hasRecords ? save.bestTime[s] : PrincessSaveRecord::kNoBestTime;
  out.stageScore = goal ? std::max(battle.score, 0) : 0;
  out.bestScore = out.hasRecords ? save.bestScore[s] : 0;
  out.grades = Grade(setting, played, battle.knightsLost, battle.score);
  // Must be taken before battle.gold is lowered below, or the cost of knights would count against
  // the class.
  out.goldGained = int64_t{battle.gold} - save.gold;
  out.rank = ClassOf(setting, out.grades, played, battle.knightsLost, battle.score, out.goldGained);
  out.rankBefore = out.hasRecords ? save.bestClass[s] : 0;

  out.goldCarried = battle.gold;
  out.hiring = Hire(save.knightSupply, battle.knightsLost, battle.gold, rules);
  // Hire keeps the supply within 16 bits on both of its paths, so the cast loses nothing.
  save.knightSupply = static_cast<int16_t>(out.hiring.supply);
  battle.gold = out.hiring.goldLeft;

  if (out.hasRecords) {
    if (out.rank > out.rankBefore) save.bestClass[s] = static_cast<uint8_t>(out.rank);
    if (out.stageScore > out.bestScore) save.bestScore[s] = out.stageScore;
    if (out.stageTime < out.bestTime) save.bestTime[s] = out.stageTime;
    // A negative count is refused, as it would wrap in the 8-bit cast.
    if (battle.knightsLost >= 0 && battle.knightsLost < save.fewestLost[s]) {
      save.fewestLost[s] = static_cast<uint8_t>(battle.knightsLost);
    }
  }
  return out;
}

void Leave(PrincessSaveRecord& save, const PrincessBattleResult& battle, uint32_t stageNumber) {
  save.gold = battle.gold;
  if (stageNumber < static_cast<uint32_t>(PrincessSaveRecord::kStages)) {
    save.SetFlag(kClearedFlagBase + static_cast<int>(stageNumber));
  }
}

int32_t AchievementOf(uint32_t stageNumber) {
  // Stage numbers count from 0, so 4 is the fifth stage and 29 the thirtieth.
  constexpr uint32_t kFifthStage = 4;
  constexpr uint32_t kLastStage = 29;
  if (stageNumber == kFifthStage) return 23;
  if (stageNumber == kLastStage) return 24;
  return 0;
}

void FormatTime(uint32_t time60, char* text, int size) {
  if (text == nullptr || size <= 0) return;
  if (time60 >= kNoTime) {
    std::snprintf(text, static_cast<size_t>(size), "%s", kNoTimeText);
    return;
  }
  // 5445 gives 1 minute, 30 seconds and 45 * 100 / 60 = 75 hundredths. Minutes do not wrap into
  // hours, so they may take more than two digits.
  std::snprintf(text, static_cast<size_t>(size), kTimeFormat, time60 / 3600, time60 / 60 % 60, time60 % 60 * 100 / 60);
}

}  // namespace princessresult
