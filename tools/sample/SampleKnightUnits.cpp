// The knight sample unit table "KnightUnitTbl.dat": the knight and the sage, walkers of every wander mode, a shooter, a nest, a bell, the three foes with their own ways and their strikes, the made traps and bomb blasts, slashes and effects.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "modes/knight/root/KnightRecords.h"
#include "tools/sample/SampleKnight.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleSatanSheet.h"
#include "tools/writers/UnitTableWriter.h"
#include "world/unit/UnitNameTables.h"

namespace hgtools {
namespace {

namespace kuf = knightunit;
namespace kus = knightsample;
namespace kuid = knightunitid;

// A row's kind is an index into the mode's keyword table.
int32_t KnightKind(std::string_view name) {
  const UnitNameTables& names = KnightUnitNames();
  for (size_t i = 0; i < names.flagNames.size(); ++i) {
    if (name == names.flagNames[i]) return static_cast<int32_t>(i);
  }
  throw std::invalid_argument("no such knight unit kind: " + std::string(name));
}

// What the mode's behaviour reads beyond the generic row; every unit names no
// successor, no child and runs no trigger unless it says so.
struct KnightBehaviour {
  int32_t attackType = 0;  // 1 damaging, 4 bait
  int32_t bodyType = 1;    // 0 passes through, 1 pushes, 3 a hard object
  int32_t attackKind = 0;  // 0 touch, 1 shooter
  int32_t wander = 0;      // the same mode at every HP
  int32_t waitFrames = 0;  // a timed object's life; -1 forever
  int32_t spawnInterval = 0;
  int32_t successor = -1;
  int32_t targetValue = 0;
  int32_t targetOrder = 1;
  double triggerValue = -1;
};

// Where a unit is drawn from: the enemy sheet's figures, or a single cell.
struct KnightLook {
  int32_t texture = kSampleKnightUnitSlot;
  SampleSatanFigure figure;
};

KnightLook Walker(SampleSatanShape shape, int form) {
  return {kSampleKnightUnitSlot, SampleSatanFigureOf(shape, form, true)};
}
KnightLook Single(int index) { return {kSampleKnightUnitSlot, SampleSatanSingleFigure(index)}; }

UnitSpec KnightUnit(int32_t unitId, std::string_view name, std::string_view kind, std::string_view hits,
                    std::string_view targets, int32_t hp, UnitStats stats, const KnightLook& look,
                    const KnightBehaviour& b) {
  UnitSpec unit = KnightUnitRow(unitId, 0, hp, name);
  unit.kind = KnightKind(kind);
  unit.hitNames = hits;
  unit.secondNames = targets;
  unit.terrainNames = "WALL";
  unit.stats = stats;
  unit.texture = look.texture;
  unit.sheetU = look.figure.u;
  unit.sheetV = look.figure.v;
  unit.cellSize = kSampleSatanCell;
  unit.frameCount = look.figure.single ? 1 : kSampleSatanFrames;
  unit.noDirection = look.figure.single ? 1 : 0;
  unit.shadow = look.figure.single ? 0 : 1;
  unit.box = {10, 8, 32};
  unit.named = {{kuf::kAttackType, double(b.attackType)},     {kuf::kBodyType, double(b.bodyType)},
                {kuf::kAttackKind, double(b.attackKind)},     {kuf::kWanderLow, double(b.wander)},
                {kuf::kWanderMiddle, double(b.wander)},       {kuf::kWanderHigh, double(b.wander)},
                {kuf::kWaitFrames, double(b.waitFrames)},     {kuf::kSpawnInterval, double(b.spawnInterval)},
                {kuf::kSuccessorUnitId, double(b.successor)}, {kuf::kTriggerValue, b.triggerValue},
                {kuf::kTargetValue, double(b.targetValue)},   {kuf::kTargetOrder, double(b.targetOrder)}};
  return unit;
}

// The knight and the sage walk by their own control and draw through their
// animation tables; the engine reads only their box, speed and masks.
void AddHeroes(UnitTableWriter& table) {
  UnitSpec knight = KnightUnit(kuid::kKnight, "Knight", "KNIGHT", "ENEMYS", "", 100, {10, 4, 2.0f, 4000, 64, 24},
                               {kSampleKnightHeroSlot, {0, 0, false}}, {.attackType = 1});
  knight.terrainNames = "WALL|WATER";
  knight.box = {10, 8, 40};
  table.Add(knight);
  // Her hit mask makes her a body the foes can reach: without one nothing
  // touches her, and no beast, strike or Greard could ever fell her.
  UnitSpec sage = KnightUnit(kuid::kSage, "Sage", "PRIEST", "ENEMYS", "", 60, {0, 2, 1.0f, 8000, 0, 0},
                             {kSampleKnightSageSlot, {0, 0, false}}, {});
  sage.terrainNames = "WALL|WATER";
  sage.box = {10, 8, 40};
  table.Add(sage);
}

// Enemies hunt the sage first (the knight when she is out of reach) and
// leave a dizzy body that the knight can lift and throw.
void AddWalkers(UnitTableWriter& table) {
  using S = SampleSatanShape;
  const char* const kNames[kus::kWanderModes] = {"Stump", "Wolf", "Hound", "Boar", "Ghost", "Shade"};
  const char* const kKinds[kus::kWanderModes] = {"BEAST", "BEAST", "BEAST", "BEAST", "GHOST", "DEATH"};
  const S kShapes[kus::kWanderModes] = {S::kPower, S::kSpeed, S::kSpeed, S::kPower, S::kShot, S::kShot};
  for (int mode = 0; mode < kus::kWanderModes; ++mode) {
    const bool beast = std::string_view(kKinds[mode]) == "BEAST";
    KnightBehaviour walker{
        .attackType = 1, .wander = mode, .waitFrames = 40 + 10 * mode, .successor = beast ? kus::kDizzyBody : -1};
    UnitSpec unit =
        KnightUnit(kus::kFirstWalker + mode, kNames[mode], kKinds[mode], "PLAYER", "PRIEST|KNIGHT|BELL|MEAT|SCARECROW",
                   20 + 5 * mode, {4 + mode % 3, 1, 1.0f + 0.25f * static_cast<float>(mode % 4), 2000, 160, 20},
                   Walker(kShapes[mode], mode % 4), walker);
    if (mode == 4) unit.terrainNames = "";  // a ghost floats over walls
    table.Add(unit);
  }
  UnitSpec shooter =
      KnightUnit(kus::kShooter, "Archer", "BEAST", "PLAYER", "PRIEST|KNIGHT", 25, {3, 1, 0.8f, 2000, 200, 128},
                 Walker(S::kShot, 0),
                 {.attackType = 1, .attackKind = 1, .wander = 1, .waitFrames = 60, .successor = kus::kDizzyBody});
  shooter.linkedUnitId = kus::kArrow;
  table.Add(shooter);
  table.Add(KnightUnit(kus::kArrow, "Arrow", "EFFECT", "PLAYER", "", 1, {5, 0, 4.0f, 0, 0, 0}, Single(1),
                       {.attackType = 1, .bodyType = 0, .waitFrames = 90}));
  // A beaten beast lies dizzy for a while; it still counts as a walker.
  UnitSpec dizzy = KnightUnit(kus::kDizzyBody, "DizzyBeast", "PIYO2", "", "", 60, {0, 0, 0.5f, 0, 0, 0},
                              Walker(S::kPower, 1), {.waitFrames = 30});
  dizzy.category = knightcategory::kDizzyBody;
  table.Add(dizzy);
}

// Objects of the map: a nest that sends out wolves until its HP is spent, a
// bell that calls the enemies when rung, and a sword lying on the ground.
void AddMapObjects(UnitTableWriter& table) {
  UnitSpec nest = KnightUnit(kus::kNest, "Den", "NEST", "", "", 4, {0, 99, 0.0f, 10000, 0, 48}, Single(11),
                             {.bodyType = 3, .spawnInterval = 180});
  nest.linkedUnitId = kus::kNestling;
  nest.box = {16, 12, 40};
  table.Add(nest);
  table.Add(KnightUnit(kus::kNestling, "Cub", "BEAST", "PLAYER", "PRIEST|KNIGHT", 12, {3, 0, 1.8f, 1000, 160, 16},
                       Walker(SampleSatanShape::kSpeed, 1),
                       {.attackType = 1, .wander = 2, .waitFrames = 30, .successor = kus::kDizzyBody}));
  UnitSpec bell =
      KnightUnit(kus::kBell, "Bell", "BELL", "", "", 999, {0, 99, 0.0f, 10000, 0, 0}, Single(2), {.bodyType = 2});
  bell.category = knightcategory::kBell;
  bell.box = {12, 12, 48};
  table.Add(bell);
  // The peal a rung bell sends out.
  table.Add(KnightUnit(kuid::kBellNoise, "Peal", "NOISE", "", "", 1, {0, 0, 2.0f, 0, 0, 0}, Single(3),
                       {.bodyType = 0, .wander = 1, .waitFrames = 120}));
  const char* const kTools[] = {"Sword", "Club", "Spear"};
  for (int i = 0; i < 3; ++i) {
    table.Add(KnightUnit(kus::kToolGround + i, kTools[i], "TOOL", "", "", 1, {}, Single(4 + i), {.bodyType = 0}));
  }
}

// A fence: made by the knight, or standing on the map from the start.
UnitSpec Fence(int32_t unitId, std::string_view name) {
  UnitSpec fence = KnightUnit(unitId, name, "BUILD", "", "", 60, {0, 5, 0.0f, 10000, 0, 0}, Single(8), {.bodyType = 2});
  fence.box = {16, 16, 32};
  return fence;
}

// The foes that follow their own ways: the Greard glides at the sage and
// carries her off, the Bullwood punches the knight and the sage and throws
// its lariat at fences, the Rosea stands posing.
void AddSpecialFoes(UnitTableWriter& table) {
  using S = SampleSatanShape;
  table.Add(KnightUnit(kus::kGreard, "Greard", "GREARD", "PLAYER", "", 40, {6, 2, 3.0f, 3000, 0, 0},
                       Walker(S::kPower, 3), {.attackType = 1}));
  // The Bullwood plods: a sage left on her ring finishes her chant before it
  // reaches her from its corner; one led away from it is in danger.
  table.Add(KnightUnit(kus::kBullwood, "Bullwood", "BULLWOOD", "PLAYER|BUILD", "", 60, {8, 3, 0.35f, 3000, 0, 0},
                       Walker(S::kSpeed, 3), {.attackType = 1}));
  table.Add(KnightUnit(kus::kRosea, "Rosea", "ROSEA", "", "", 30, {0, 5, 0.0f, 10000, 0, 0}, Walker(S::kShot, 3),
                       {.bodyType = 3}));
  // The lariat breaks fences; the punch strikes the knight and fells the sage.
  UnitSpec lariat = KnightUnit(kus::kLariat, "Lariat", "EFFECT", "BUILD", "", 1, {30, 0, 0.0f, 0, 0, 0}, Single(16),
                               {.attackType = 1, .bodyType = 0, .waitFrames = 8});
  lariat.box = {16, 16, 32};
  table.Add(lariat);
  UnitSpec punch = KnightUnit(kus::kPunch, "Punch", "EFFECT", "PLAYER", "", 1, {15, 0, 0.0f, 0, 0, 0}, Single(16),
                              {.attackType = 1, .bodyType = 0, .waitFrames = 8});
  punch.box = {12, 12, 32};
  table.Add(punch);
  table.Add(Fence(kus::kStandingFence, "StandingFence"));
}

// What the knight makes and sets: traps, bait, a bomb whose blast grows with
// its level, and the slashes of his swings.
void AddMadeThings(UnitTableWriter& table) {
  table.Add(KnightUnit(kuid::kScarecrow, "Scarecrow", "SCARECROW", "", "", 30, {0, 2, 0.0f, 10000, 0, 0}, Single(7),
                       {.bodyType = 2}));
  table.Add(Fence(kuid::kFence, "Fence"));
  table.Add(KnightUnit(kuid::kMeat, "Meat", "MEAT", "MOB", "", 20, {0, 0, 3.0f, 0, 0, 0}, Single(9),
                       {.attackType = 4, .bodyType = 0, .waitFrames = 240}));
  table.Add(KnightUnit(kus::kBomb, "Bomb", "BOMB", "MOB", "", 1, {0, 0, 0.0f, 10000, 0, 0}, Single(10),
                       {.bodyType = 0, .waitFrames = 120, .successor = kus::kFirstBlast}));
  // A unit row only views its name: the names outlive the rows they go into.
  const char* const kBlasts[] = {"Blast1", "Blast2", "Blast3"};
  for (int level = 0; level < 3; ++level) {
    UnitSpec blast = KnightUnit(kus::kFirstBlast + level, kBlasts[level], "EFFECT", "ENEMYS", "",
                                1, {20 + 15 * level, 0, 0.0f, 0, 0, 0}, Single(12 + level),
                                {.attackType = 1, .bodyType = 0, .waitFrames = 20});
    blast.box = {24 + 12 * level, 24 + 12 * level, 32};
    table.Add(blast);
  }
  table.Add(KnightUnit(kuid::kTack, "Tack", "TRAP", "MOB", "", 3, {25, 0, 3.0f, 0, 0, 0}, Single(15),
                       {.attackType = 1, .bodyType = 0}));
  // The swings' hit boxes: light, heavy, then three that also fell the sage.
  const char* const kSlashes[] = {"SlashLight", "SlashHeavy", "SlashBlue", "SlashRed", "SlashGold"};
  for (int i = 0; i < 5; ++i) {
    UnitSpec slash = KnightUnit(kuid::kSlashLight + i, kSlashes[i], "SLASH", i >= 2 ? "ENEMYS|PRIEST" : "ENEMYS", "", 1,
                                {8 + 6 * i, 0, 0.0f, 0, 0, 0}, Single(17 + i % 3),
                                {.attackType = 1, .bodyType = 0, .waitFrames = 6});
    slash.box = {16, 16, 32};
    table.Add(slash);
  }
  // Effects the rules spawn by id.
  struct Effect {
    int32_t unitId;
    const char* name;
    int32_t attack;
    int32_t life;
  };
  const Effect kEffects[] = {{kuid::kBullwoodTrail, "Trail", 5, 20},
                             {kuid::kHardHit, "Spark", 0, 10},
                             {kuid::kDizzyLanding, "Dust", 0, 15},
                             {kuid::kImpact, "Impact", 10, 10}};
  for (const Effect& e : kEffects) {
    table.Add(KnightUnit(e.unitId, e.name, "EFFECT", e.attack > 0 ? "ENEMYS" : "", "", 1, {e.attack, 0, 0.0f, 0, 0, 0},
                         Single(20 + static_cast<int>(e.unitId % 7)),
                         {.attackType = e.attack > 0 ? 1 : 0, .bodyType = 0, .waitFrames = e.life}));
  }
}

}  // namespace

UnitSpec KnightUnitRow(int32_t unitId, int32_t kindValue, int32_t maxHp, std::string_view name) {
  UnitSpec unit = SatanUnitRow(unitId, 0, maxHp, name);
  const UnitNameTables& names = KnightUnitNames();
  for (size_t i = 0; i < names.flagValues.size(); ++i) {
    if (names.flagValues[i] == kindValue) unit.kind = static_cast<int32_t>(i);
  }
  return unit;
}

std::vector<uint8_t> SampleKnightUnits() {
  UnitTableWriter table;
  AddHeroes(table);
  AddWalkers(table);
  AddMapObjects(table);
  AddMadeThings(table);
  AddSpecialFoes(table);
  return table.Bytes();
}

}  // namespace hgtools
