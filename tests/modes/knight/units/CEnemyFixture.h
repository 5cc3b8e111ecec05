// CEnemyFixture: the knight units fixture with the big foes' animation tables and an animation pool, stepping the engine and the pool together.
#pragma once

#include <cstring>
#include <string>

#include "modes/knight/units/CEnemyBullwood.h"
#include "modes/knight/units/CEnemyGreard.h"
#include "modes/knight/units/CEnemyRosea.h"
#include "runtime/anim/CAnimePool.h"
#include "runtime/anim/CAnimeSlot.h"
#include "runtime/tables/TableRecords.h"
#include "tests/modes/knight/units/KnightUnitsFixture.h"
#include "tools/writers/AnimationTableWriter.h"
#include "tools/writers/ContainerWriter.h"

namespace cenemytest {

using knightunitstest::Unit;

// Prepares the battle in which the big foes are tested: one made-up animation table serves all
// three, a pool supplies their slots, and BuildAll writes the unit rows that the tests spawn by
// id. The *Index constants are passed as a unit's kind, the *Id constants name its row. After
// that, Frame advances the battle, while Motion, EnemyOf and KnightBlocked read back what a foe
// and the knight are doing.
inline constexpr int32_t kBullwoodIndex = 9;
inline constexpr int32_t kRoseaIndex = 11;
inline constexpr int32_t kGreardId = 80;
inline constexpr int32_t kBullwoodId = 81;
inline constexpr int32_t kRoseaId = 82;
inline constexpr int32_t kKnightId = 0;
inline constexpr int32_t kSageId = 1;
inline constexpr int32_t kScarecrowId = 700;
inline constexpr int32_t kFenceId = 701;
inline constexpr int32_t kBeastId = 90;
inline constexpr int32_t kBellId = 91;
inline constexpr int32_t kSlashId = 92;
// Frames of a strike's motion before it stops.
inline constexpr int32_t kStrikeFrames = 6;

class CEnemyFixture : public knightunitstest::KnightUnitsFixture {
 protected:
  // The tables and the pool must be in place before a foe is spawned, since its controller takes a
  // slot and plays motions from them.
  CEnemyFixture() {
    root_->tables = std::make_unique<CCscvTable[]>(CKnightZemra::kTableCount);
    Battle().animPool = std::make_unique<CAnimePool>(256);
    static const char* const kMotions[] = {"idle", "glide", "blackart", "walk", "mogaki"};
    static const char* const kStrikes[] = {"punch", "lariat"};
    hgtools::AnimationTableWriter writer;
    // Plain names are needed beside the faced ones: the tests see the Greard in "idle_d", but the
    // Rosea and the Bullwood in "idle".
    writer.Add("idle", {{.w = 32, .h = 32, .hold = 1000, .type = tagAnimationTable::kLoop}});
    writer.Add("blackart", {{.w = 32, .h = 32, .hold = 1000, .type = tagAnimationTable::kLoop}});
    for (const char* suffix : {"_u", "_r", "_d", "_l"}) {
      for (const char* motion : kMotions) {
        // A looping row never comes to an end, so only a foe's own state machine can leave these
        // motions.
        writer.Add(std::string(motion) + suffix, {{.w = 32, .h = 32, .hold = 1000, .type = tagAnimationTable::kLoop}});
      }
      for (const char* motion : kStrikes) {
        // Strikes stop after kStrikeFrames, which lets a foe waiting for the end of its strike go
        // on.
        writer.Add(std::string(motion) + suffix,
                   {{.w = 32, .h = 32, .hold = kStrikeFrames, .type = tagAnimationTable::kStop}});
      }
    }
    const std::vector<uint8_t> bytes = writer.Bytes();
    for (int table : {CKnightZemra::kGreardAnimTable, CKnightZemra::kBullwoodAnimTable, CKnightZemra::kRoseaAnimTable}) {
      CCscvTable& t = root_->tables[table];
      t.Storage().Assign(hgtools::ContainerWriter().Add("enemyAnimTbl", "", bytes).Bytes());
      // EXPECT is used because the ASSERT macros of GoogleTest cannot be used in a constructor.
      EXPECT_TRUE(t.LoadChecked("enemyAnimTbl.dat", kAnimationRowSize, "tagAnimationTable"));
    }
  }

  static hgtools::UnitSpec Special(int32_t id, int32_t kind, float speed) {
    hgtools::UnitSpec row = Unit(id, kind, {}, "KNIGHT|PRIEST|BUILD");
    // The speed is in pixels per frame: at the default 2, a foe covers about 80 in 40 frames.
    row.stats.stat3 = speed;
    row.texture = 0;
    row.cellSize = 32;
    return row;
  }
  // The three big foes, the knight, the sage, a scarecrow, a fence and both strikes.
  void BuildAll(float speed = 2.0f) {
    hgtools::UnitSpec strike300 = Unit(300, knightunitstest::kEffectIndex);
    hgtools::UnitSpec strike301 = Unit(301, knightunitstest::kEffectIndex);
    Build({Special(kGreardId, knightunitstest::kGreardIndex, speed), Special(kBullwoodId, kBullwoodIndex, speed),
           Special(kRoseaId, kRoseaIndex, speed), Unit(kKnightId, knightunitstest::kKnightIndex),
           Unit(kSageId, knightunitstest::kPriestIndex), Unit(kScarecrowId, knightunitstest::kScarecrowIndex),
           Unit(kFenceId, knightunitstest::kBuildIndex), Unit(kBeastId, knightunitstest::kBeastIndex),
           Unit(kBellId, knightunitstest::kBellIndex), Unit(kSlashId, knightunitstest::kSlashIndex), strike300,
           strike301});
  }

  template <class T>
  T* EnemyOf(ActionActor& actor) {
    // Gives null both for an actor without a controller and for one of another class, so tests
    // check the result before using it.
    return dynamic_cast<T*>(actor.Controller());
  }
  // One battle frame: the engine, then the animations.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The order matters for frame counts: a motion chosen in the engine's step already gets its
      // first animation step in the same frame.
      Engine().Step(1);
      Battle().animPool->Step();
    }
  }
  static std::string Motion(const CBigFoe& enemy) {
    const tagAnimationTable* row = enemy.Slot() != nullptr ? enemy.Slot()->GetAnime() : nullptr;
    // The length is bounded because a name may fill its whole field without a closing zero. A foe
    // with no slot or no row gives "", which fails a comparison instead of crashing.
    return row != nullptr ? std::string(row->name, strnlen(row->name, sizeof row->name)) : "";
  }
  bool KnightBlocked() const { return (battle_->knight->actionBits & CEnemyBullwood::kKnightBlocked) != 0; }
};

}  // namespace cenemytest
