// Fuzzes the princess enemy set over unit and balance rows of any content: units made and re-made from the rows, frames of every behaviour kind the set carries, area damage, touches, drawing and the set's tuning, with the lists checked after every step.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "modes/princess/enemies/CPrincessEnemySet.h"
#include "modes/princess/knights/CPrincessKnightSet.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/units/CExtraObjParamStatic4OujoZemra.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/draw/DrawPacket.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/PrincessFuzzBalance.h"
#include "tests/fuzz/PrincessFuzzOps.h"
#include "tests/fuzz/PrincessFuzzRows.h"
#include "tests/modes/princess/geometry/FakeMapView.h"
#include "tests/modes/princess/sprites/PrincessRootSeat.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/unit/CUnitTblReader.h"
#include "world/unit/UnitFields.h"

namespace {

// Input: a unit row count (one byte, at most 10 rows used) and the raw
// 640-byte rows, a balance row count (one byte, at most 8) and the raw
// 64-byte rows, then operations of a code byte and 16 argument bytes.
constexpr size_t kEnemyFuzzRows = 10;
constexpr size_t kEnemyFuzzBalanceRows = 8;
constexpr size_t kEnemyFuzzArgBytes = 16;
constexpr int kEnemyFuzzMaxFrames = 8;

CPrincessZemra* g_root = nullptr;
princesstest::FakeMapView* g_map = nullptr;

enum EnemyFuzzOp : uint8_t {
  kEnemySpawnRow,  // row byte, x, y
  kEnemySpawnId,   // unit id
  kEnemySpawnCopy, // pool index byte, x, y
  kEnemyReinit,    // pool index byte, row byte: a unit on any list made afresh from a row
  kEnemyFrames,    // frame count byte
  kEnemyDamage,    // x, y, damage, radius
  kEnemyTouch,     // x, y, half width, half depth
  kEnemyDraw,
  kEnemyLinks,     // flag bits, scroll x, scroll y, the princess's x and y (16 bits each)
  kEnemyCamera,    // x, y, scroll direction, return trip
  kEnemyLoadParam,
  kEnemyOps
};

using EnemyFuzzArgs = fuzzseeds::FuzzArguments<kEnemyFuzzArgBytes>;

// The battle as the enemies see it, switched by the input.
class EnemyFuzzLinks : public PrincessEnemyLinks {
 public:
  bool ControlIdle() const override { return idle; }
  bool PrincessControllable() const override { return controllable; }
  Vec2 PrincessScrollStep() const override { return scroll; }
  void ReleaseArrowsIn(PrincessEnemyUnit* unit) override {
    if (unit == nullptr || unit->list != CPrincessEnemySet::kDying) __builtin_trap();
  }
  void DefeatNearestKnights(const Vec2&, int32_t count, int32_t) override {
    if (count < 0) __builtin_trap();
  }
  uint32_t FrameCounter() const override { return frame; }
  const PrincessSprite* PrincessBody() const override { return hasPrincess ? &princess : nullptr; }
  bool PrincessMotion(Vec2* direction, float* speed) const override {
    *direction = motion;
    *speed = motionSpeed;
    return hasPrincess;
  }
  void SetPrincessMotion(const Vec2& direction, float speed) override {
    motion = direction;
    motionSpeed = speed;
  }
  // Arrows and knights answer as the input says, changing the unit as theirs would.
  bool ArrowsHit(PrincessEnemyUnit& unit) override {
    if (!arrowsHit) return false;
    unit.hitPoints = static_cast<int16_t>(unit.hitPoints - 1);
    unit.knockBack = {motion.x * 17.5f, motion.y * 17.5f};
    return true;
  }
  bool TouchKnights(PrincessKnightFoe& foe) override {
    if (!knightsTouch) return false;
    foe.hitPoints -= 10;
    if (foe.strikeCount > 0) --foe.strikeCount;
    return true;
  }
  float KnightBlowAwaySpeed() const override { return 6.0f; }

  bool idle = true;
  bool controllable = true;
  bool hasPrincess = true;
  bool arrowsHit = false;
  bool knightsTouch = false;
  Vec2 scroll;
  uint32_t frame = 0;
  PrincessSprite princess;
  Vec2 motion{1.0f, 0.0f};
  float motionSpeed = 2.8f;
};

// Every record on exactly the list it names, and the lists' counts adding up to the pool.
void CheckEnemyLists(CPrincessEnemySet& set) {
  int total = 0;
  for (int list = 0; list < CPrincessEnemySet::kLists; ++list) {
    const PrincessList<PrincessEnemyUnit>& l = set.ListOf(list);
    int walked = 0;
    for (const PrincessEnemyUnit* u = l.oldest; u != nullptr; u = u->next) {
      if (u->list != list || ++walked > CPrincessEnemySet::kUnits) __builtin_trap();
    }
    if (walked != l.count) __builtin_trap();
    total += walked;
  }
  if (total != CPrincessEnemySet::kUnits) __builtin_trap();
}

void AddEnemyOp(std::vector<uint8_t>& ops, EnemyFuzzOp op, std::initializer_list<uint32_t> words) {
  fuzzseeds::AddFuzzOp<kEnemyFuzzArgBytes>(ops, op, words);
}
uint32_t EnemyFuzzBits(float f) { return fuzzseeds::FloatBits(f); }

fuzzseeds::Seeds MakeSeeds() {
  namespace f = princessunit;
  using Named = hgtools::UnitSpec::Named;
  std::vector<hgtools::UnitSpec> units;
  // One enemy of every behaviour kind and one beyond them, each with its own
  // shooting, hiding and knock-back values.
  for (int kind = 0; kind <= CPrincessEnemySet::kBehaviourKinds; ++kind) {
    hgtools::UnitSpec enemyUnit;
    enemyUnit.id = 10 + kind;
    enemyUnit.name = "Enemy";
    enemyUnit.category = 6;
    enemyUnit.animMode = 6;
    enemyUnit.frameCount = 4;
    enemyUnit.box = {10, 10, 0};
    enemyUnit.named = {Named{f::kHitPoints, 3.0 + kind},
                  Named{f::kAiKind, static_cast<double>(kind)},
                  Named{f::kSpeed, 1.5},
                  Named{f::kShotUnitId, kind % 2 == 0 ? 12.0 : 0.0},
                  Named{f::kBurstSize, 3},
                  Named{f::kBurstInterval, 5},
                  Named{f::kReloadMinimum, 10},
                  Named{f::kReloadMaximum, 40},
                  Named{f::kVisibleMinimum, 30},
                  Named{f::kVisibleMaximum, 60},
                  Named{f::kHideLength, kind % 3 == 0 ? 20.0 : 0.0},
                  Named{f::kKnockBackStrength, kind % 2 == 0 ? 250.0 : -30.0},
                  Named{f::kKnightAllowance, 2},
                  Named{f::kMoveTime, 20},
                  Named{f::kStandTime, 10},
                  Named{f::kNoticeRange, 120},
                  Named{f::kInnerRadius, 40},
                  Named{f::kHomingRate, kind % 2 == 0 ? 0.05 : -0.05},
                  Named{f::kReversalPeriod, 3},
                  Named{f::kMoveDirection, 9000.0 * kind},
                  Named{f::kSpinRotation, 4500},
                  Named{f::kAttackKind, static_cast<double>(kind % 3)},
                  Named{f::kReward, 5}};
    if (kind == 1) enemyUnit.secondNames = "F4L9000Q1B2";
    units.push_back(enemyUnit);
  }
  units.push_back({.id = PrincessEnemyUnit::kDefaultRemainsUnit, .name = "Remains", .category = 3});
  const std::vector<uint8_t> balance = fuzzseeds::PrincessBalanceInput(
      {{"Enemy", {0.0f, 12.5f, 0.8f, 0.3f, 100.0f, 30.0f, 10.0f}}, {"InGameUI2", {0, 0, 0, 0, 100.0f}}});

  std::vector<uint8_t> ops;
  AddEnemyOp(ops, kEnemyLoadParam, {});
  for (uint32_t row = 0; row < kEnemyFuzzRows; ++row) {
    AddEnemyOp(ops, kEnemySpawnRow, {row, EnemyFuzzBits(100.0f + 40.0f * row), EnemyFuzzBits(135.0f)});
  }
  AddEnemyOp(ops, kEnemySpawnRow, {0, EnemyFuzzBits(-60.0f), EnemyFuzzBits(135.0f)});  // by the left edge
  AddEnemyOp(ops, kEnemySpawnRow, {1, EnemyFuzzBits(3000.0f), EnemyFuzzBits(135.0f)});  // far off
  for (int i = 0; i < 6; ++i) AddEnemyOp(ops, kEnemyFrames, {kEnemyFuzzMaxFrames - 1});
  AddEnemyOp(ops, kEnemyTouch,
             {EnemyFuzzBits(140.0f), EnemyFuzzBits(135.0f), EnemyFuzzBits(16.0f), EnemyFuzzBits(16.0f)});
  AddEnemyOp(ops, kEnemyDamage, {EnemyFuzzBits(200.0f), EnemyFuzzBits(135.0f), 2, EnemyFuzzBits(120.0f)});
  AddEnemyOp(ops, kEnemyDraw, {});
  AddEnemyOp(ops, kEnemyCamera, {EnemyFuzzBits(600.0f), EnemyFuzzBits(135.0f), 1, 1});
  AddEnemyOp(ops, kEnemyReinit, {0x0302});
  AddEnemyOp(ops, kEnemyLinks, {8 | 16, 0, 0, (135u << 16) | 300u});  // arrows hit, knights touch
  for (int i = 0; i < 6; ++i) AddEnemyOp(ops, kEnemyFrames, {kEnemyFuzzMaxFrames - 1});
  AddEnemyOp(ops, kEnemyDraw, {});

  std::vector<uint8_t> flood;
  for (int i = 0; i < 300; ++i) AddEnemyOp(flood, kEnemySpawnId, {10});
  AddEnemyOp(flood, kEnemyFrames, {3});

  std::vector<uint8_t> withBalance = balance;
  withBalance.insert(withBalance.end(), ops.begin(), ops.end());
  std::vector<uint8_t> noBalance{0};
  noBalance.insert(noBalance.end(), flood.begin(), flood.end());
  using fuzzseeds::PrincessRowsInput;
  return {{"every_kind", PrincessRowsInput(units, withBalance)}, {"pool_flood", PrincessRowsInput(units, noBalance)}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  const fuzzseeds::PrincessFuzzWorld world = fuzzseeds::SeatPrincessFuzzWorld();
  g_root = world.root;
  g_map = world.map;
  InstallPrincessUnitExtras();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> afterUnits;
  if (!fuzzseeds::LoadPrincessFuzzRows(*g_root, data, size, kEnemyFuzzRows, &afterUnits)) return 0;
  std::span<const uint8_t> rest;
  if (!fuzzseeds::LoadPrincessFuzzBalance(afterUnits, kEnemyFuzzBalanceRows, &rest)) {
    g_root->unitTable.reset();
    return 0;
  }
  // Each input starts from the princess screen at the map's start.
  g_map->camera = {240.0f, 135.0f};
  g_map->view = {0.0f, 0.0f, 480.0f, 270.0f};
  g_map->scrollDirection = 0;
  g_map->returnTrip = false;

  CDrawMgr* manager = Global::GetInstance()->drawMgr;
  fuzzseeds::FuzzDrawPackets draw;
  const CUnitTblReader& table = *g_root->unitTable;
  {
    EnemyFuzzLinks links;
    links.princess.x = 240.0f;
    links.princess.y = 135.0f;
    links.princess.box = {-8.0f, -8.0f, 8.0f, 8.0f};
    CPrincessEnemySet set(&links);
    uint8_t code = 0;
    EnemyFuzzArgs a;
    while (fuzzseeds::NextFuzzOp(&rest, kEnemyOps, &code, &a)) {
      switch (static_cast<EnemyFuzzOp>(code)) {
        case kEnemySpawnRow:
          if (const UnitRecord* row = table.GetRecord(a.Byte(0) % kEnemyFuzzRows)) {
            set.SpawnEnemy(*row, {a.Float(1), a.Float(2)});
          }
          break;
        case kEnemySpawnId: set.SpawnById(a.Int(0)); break;
        case kEnemySpawnCopy:
          set.SpawnCopy(set.UnitAt(a.Byte(0)).sprite, {a.Float(1), a.Float(2)});
          break;
        case kEnemyReinit:
          if (const UnitRecord* row = table.GetRecord(a.Byte(1) % kEnemyFuzzRows)) {
            PrincessEnemyUnit& unit = set.UnitAt(a.Byte(0));
            // A unit made afresh leaves its group first, as the set's own
            // spawns take only free units, which belong to none.
            CPrincessEnemySet::LeaveGroup(unit);
            set.InitUnit(unit, *row);
          }
          break;
        case kEnemyFrames:
          for (int n = a.Byte(0) % kEnemyFuzzMaxFrames; n >= 0; --n) {
            ++links.frame;
            set.Update();
          }
          break;
        case kEnemyDamage:
          set.AreaDamage({a.Float(0), a.Float(1)}, static_cast<int16_t>(a.Int(2)), a.Float(3));
          break;
        case kEnemyTouch: {
          PrincessSprite object;
          object.x = a.Float(0);
          object.y = a.Float(1);
          object.box = {-a.Float(2), -a.Float(3), a.Float(2), a.Float(3)};
          set.TouchPrincessBox(object);
          break;
        }
        case kEnemyDraw:
          for (const auto& [list, bit] : {std::pair{CPrincessEnemySet::kWaiting, 1}, {CPrincessEnemySet::kActive, 2}}) {
            set.DrawList(manager, list, (a.Byte(0) & bit) != 0 ? &draw.shadow : nullptr, &draw.packet);
          }
          set.DrawEdgeMarkers(manager, &draw.packet);
          manager->Flush();
          break;
        case kEnemyLinks:
          links.idle = (a.Byte(0) & 1) == 0;
          links.controllable = (a.Byte(0) & 2) == 0;
          links.hasPrincess = (a.Byte(0) & 4) == 0;
          links.arrowsHit = (a.Byte(0) & 8) != 0;
          links.knightsTouch = (a.Byte(0) & 16) != 0;
          links.scroll = {a.Float(1), a.Float(2)};
          links.princess.x = static_cast<float>(static_cast<int16_t>(a.Int(3) & 0xFFFF));
          links.princess.y = static_cast<float>(static_cast<int16_t>(a.Int(3) >> 16));
          break;
        case kEnemyCamera:
          g_map->camera = {a.Float(0), a.Float(1)};
          g_map->view = {a.Float(0) - 240.0f, a.Float(1) - 135.0f, a.Float(0) + 240.0f, a.Float(1) + 135.0f};
          g_map->scrollDirection = a.Int(2) & 3;
          g_map->returnTrip = (a.Int(3) & 1) != 0;
          break;
        case kEnemyLoadParam: set.LoadParam(); break;
        default: break;
      }
      CheckEnemyLists(set);
    }
  }
  g_root->unitTable.reset();
  return 0;
}
