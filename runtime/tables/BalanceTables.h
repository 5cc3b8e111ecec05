// BalanceTables: loading and lookups of the balance, texture-coordinate and animation tables every mode shares.
#pragma once

#include <cstdint>

#include "runtime/data/CCscvTable.h"
#include "runtime/tables/TableRecords.h"

struct BalanceTables {
  // A table's file, record size and the structure tag of its refusal line.
  struct Source {
    const char* file;
    uint32_t recordSize;
    const char* structTag;
  };
  static constexpr Source kHero{"doriBallance.dat", sizeof(tagCscvBallance), "tagCscvBallance"};
  static constexpr Source kHeroHard{"doriBallance_hard.dat", sizeof(tagCscvBallance), "tagCscvBallance"};
  static constexpr Source kSatan{"SatanBallance.dat", kModeBalanceRowSize, "SATAN_BALLANCE"};
  static constexpr Source kSatanHard{"SatanBallanceHard.dat", kModeBalanceRowSize, "SATAN_BALLANCE"};
  static constexpr Source kPrincess{"PrincessBallance.dat", kModeBalanceRowSize, "PRINCESS_BALLANCE"};
  static constexpr Source kKnight{"KnightBallance.dat", kModeBalanceRowSize, "KNIGHT_BALLANCE"};
  static constexpr Source kKnightHard{"KnightBallanceHard.dat", kModeBalanceRowSize, "KNIGHT_BALLANCE"};
  static constexpr Source kTexUV{"texUV.dat", sizeof(tagCscvBallance), "tagCscvBallance"};
  static constexpr Source kCommonAnim{"commonAnimTbl.dat", kAnimationRowSize, "tagAnimationTable"};
  static constexpr Source kHeroAnim{"HeroanimTbl.dat", kAnimationRowSize, "tagAnimationTable"};

  // Loads a table from its source; a table whose records are of another size
  // is refused with a log line and left empty.
  static bool Load(CCscvTable* table, const Source& source);
  // The hero, evil-lord and knight balance tables again, the hard variants
  // when hard is set.
  static void Reload(CCscvTable* hero, CCscvTable* satan, CCscvTable* knight, bool hard);
  // Frees the table, makes a new one and loads the common animations into it.
  static void LoadCommonAnim(CCscvTable*& table);

  // Row i of a table of tagCscvBallance rows; null outside it.
  static const tagCscvBallance* BallanceRow(const CCscvTable* table, int i);
  // Column 1-4 of row i; 0 outside the table.
  static float BallanceValue(const CCscvTable* table, int i, int column);
  // The first row whose name equals name exactly, or null.
  static const uint8_t* FindByName(const CCscvTable* table, const char* name);

  // The evil-lord, princess and knight rows: a 32-byte name, then eight floats.
  static constexpr int kModeRowValues = 8;
  // Value k (0-7) of such a row; 0 for no row or k outside.
  static float ModeRowValue(const uint8_t* row, int k);
  // The row n places after the first row named name (n 0: that row), or null
  // when the table has no such row or it would lie past the table's end.
  static const uint8_t* FindModeRowAfter(const CCscvTable* table, const char* name, int n);
};
