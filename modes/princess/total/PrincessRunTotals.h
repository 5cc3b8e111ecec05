// PrincessRunTotals: the princess run's sums over its 30 stage records, the final class they give, the unlock bit of the top class, and the texts the total result shows.
#pragma once

#include <cstdint>

struct PrincessSaveRecord;
struct SaveData;

struct PrincessRunTotals {
  static constexpr int kStages = 30;
  static constexpr int32_t kTopClass = 5;
  static constexpr int32_t kLowestClass = 1;

  int32_t classTotal = 0;  // 30 (nothing cleared) to 150 (every stage at the top class)
  int32_t cleared = 0;
  int32_t finalClass = kLowestClass;
  // 64 bits: thirty 32-bit records cannot overflow them.
  uint64_t scoreSum = 0;
  uint64_t timeSum = 0;  // the best times as stored, 60ths of a second
  uint64_t knightsSum = 0;
};

// A cleared stage (event flag 50 + s) adds its best class (classes above the
// top count as the top), its best score, time and fewest knights lost; any
// other stage adds 1 to the class total and nothing else. A damaged save's
// negative score counts 0, as do the markers of a record never written
// (fewest lost 0xFF, best time 0xFFFFFFFF).
PrincessRunTotals SumPrincessRun(const PrincessSaveRecord& record);

// 5 from a class total of 121, 4 from 91, 3 from 61, 2 from 31, else 1.
int32_t PrincessFinalClass(int32_t classTotal);

// The save block's bit for a run finished at the top class: bit 5 of the
// final stages reached on normal, bit 6 on hard; the bits 0-2 the hero's
// final stages set are never touched.
inline constexpr int32_t kPrincessTopClassBit = 0x20;
inline constexpr int32_t kPrincessTopClassHardBit = 0x40;
// Sets the bit of the save's difficulty when the run reached the top class;
// true when it did.
bool StorePrincessTopClass(const PrincessRunTotals& totals, SaveData& save);

// The window's numbers: the clear ratio in percent, the summed time as
// minutes, seconds and hundredths, the score sum x 100 and the knights lost.
struct PrincessTotalTexts {
  char ratio[16] = {};
  char time[48] = {};
  char score[32] = {};
  char knights[24] = {};
};
void FormatPrincessTotals(const PrincessRunTotals& totals, PrincessTotalTexts& texts);
