// The princess stage result's rules: the stage's time in 60ths, its three grades and class, the knights hired with the gold carried, and the per-stage records kept in the save record.
#pragma once

#include <cstdint>

#include "runtime/save/SaveData.h"

struct PRINCESS_MAPSETTING;
struct PrincessBattleResult;
struct PrincessSaveRecord;

namespace princessresult {

inline constexpr int32_t kGrades = 4;        // thresholds per grade; missing them all gives 5
inline constexpr int32_t kWorstGrade = kGrades + 1;
inline constexpr int32_t kTopClass = 9;
inline constexpr int32_t kLowestClass = 1;
inline constexpr uint32_t kSwiftFrames = 1800;  // 30 seconds: the top class whatever else happened
inline constexpr uint32_t kNoTime = 0x7FFFFFFFu;  // a stage without its goal
inline constexpr int32_t kDefaultKnightPrice = 50;
// Event flag 50 + s: stage s cleared, the bits the save block reads as the stage clears.
inline constexpr int32_t kClearedFlagBase = SaveData::kPrincessFirstBit;

// Times are counted in 60ths of a second whatever the frame rate: at 50 Hz a
// frame is 6/5 of a 60th. Frames below 0 count as 0; the result saturates
// below kNoTime so a real time never reads as a missed goal.
uint32_t SixtiethsOf(int32_t frames, int frameRate);

struct PrincessGrades {
  int32_t time = kWorstGrade;
  int32_t knights = kWorstGrade;
  int32_t score = kWorstGrade;
  int32_t Total() const { return time + knights + score; }
};

// Each grade is 1 + the first threshold the stage fell short of, 5 when none:
// a time over t seconds, more knights lost than k, a score under c.
PrincessGrades Grade(const PRINCESS_MAPSETTING& stage, uint32_t time60, int32_t knightsLost, int32_t score);
// 9 within 1800 60ths; else 8, 7, 6 by the stage's limits on knights lost,
// score and gold gained; else by the grades' total.
int32_t ClassOf(const PRINCESS_MAPSETTING& stage, const PrincessGrades& grades, uint32_t time60, int32_t knightsLost,
                int32_t score, int64_t goldGained);

// The "KnightSupply" row's hiring values (its fifth to eighth).
struct KnightHiring {
  bool present = false;  // without the row nobody is hired
  int32_t price = kDefaultKnightPrice;
  int32_t most = 0;      // most knights in supply
  int32_t fewest = 0;    // fewest knights in supply; short of it knights come free
  int32_t atOnce = 0;    // most knights bought at once
};
// The running game's row (absent without a game state or the row).
KnightHiring LoadKnightHiring();

struct HiringOutcome {
  int32_t hired = 0;  // free ones included
  int32_t free = 0;
  int32_t paid = 0;   // hired - free
  int32_t supply = 0;
  int32_t goldLeft = 0;
};
// Buys what the gold allows (nothing at a price below 1), tops the supply up
// to the fewest with free knights and keeps it at the most. Hiring never goes
// below 0, so a supply above the most sells nobody; the supply stays within
// the save record's 16 bits.
HiringOutcome Hire(int32_t supply, int32_t knightsLost, int32_t gold, const KnightHiring& rules);

// What the result shows and what it changed.
struct StageOutcome {
  bool hasRecords = false;  // the stage has a per-stage record (0 to 39)
  uint32_t stageTime = kNoTime;  // 60ths; kNoTime without the goal
  uint32_t bestTime = kNoTime;   // the record before this stage
  int32_t stageScore = 0;
  int32_t bestScore = 0;
  PrincessGrades grades;
  int32_t rank = kLowestClass;   // the class reached
  int32_t rankBefore = 0;
  int64_t goldGained = 0;
  int32_t goldCarried = 0;       // before hiring
  HiringOutcome hiring;
};

// Grades the battle, hires knights and keeps the strictly better records of
// a stage with a record. The knight supply is written here, the result's gold
// lowered by what the knights cost; the save's gold and the cleared flag wait
// for the player to leave (Leave). Without a stage setting every threshold
// and limit counts as 0.
StageOutcome Settle(PrincessSaveRecord& save, PrincessBattleResult& battle, const PRINCESS_MAPSETTING* stage,
                    uint32_t stageNumber, int frameRate, const KnightHiring& rules);
// The player leaves: the gold carried on and the stage marked cleared (only a
// stage with a record).
void Leave(PrincessSaveRecord& save, const PrincessBattleResult& battle, uint32_t stageNumber);

// The achievement a stage's result unlocks, goal or not; 0 for none.
int32_t AchievementOf(uint32_t stageNumber);

// "%02u'%02u'%02u": minutes, seconds and hundredths of 60ths; kNoTime or more
// shows dashes. size at least kTimeTextSize.
inline constexpr int kTimeTextSize = 32;
void FormatTime(uint32_t time60, char* text, int size);

}  // namespace princessresult
