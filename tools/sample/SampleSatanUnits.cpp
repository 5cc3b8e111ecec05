// The evil-lord sample unit table "UnitTbl.dat": the commander, three summon kinds with their stronger forms, guardians, foes, ministers, a restore point, Big-4 items and attacks.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "modes/evillord/root/SatanRecords.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleSatanSheet.h"
#include "tools/writers/UnitTableWriter.h"

namespace hgtools {
namespace {

namespace f = evillordunit;

// The row's kind is an index into the mode's keyword table.
int32_t Kind(std::string_view name) {
  for (int i = 0; i < satankind::kKindCount; ++i) {
    if (name == satankind::kKindNames[i]) return i;
  }
  throw std::invalid_argument("no such unit kind: " + std::string(name));
}

// What the units' behaviour reads, beyond the generic row: every unit names
// no successor and runs no trigger unless it says so.
struct Behaviour {
  int32_t attackType = 0;  // 1 damage with knock-back, 2 push, 4 sleep
  int32_t bodyType = 1;    // 0 passes through, 1 pushes, 2 never pushed
  int32_t attackKind = 0;  // 1 shooter
  int32_t wander[3] = {0, 0, 0};  // low, middle, high HP
  int32_t waitFrames = 0;
  int32_t spawnInterval = 0;
  double dropValue = 0;
  double triggerValue = -1;
  double orbitRadius = 0;
  int32_t targetValue = 0;  // 0 nearest
  int32_t targetOrder = 1;  // 1 the smallest value
};

UnitSpec Unit(int32_t id, std::string_view name, std::string_view kind, std::string_view hits,
              std::string_view targets, int32_t hp, UnitStats stats, SampleSatanFigure figure, const Behaviour& b) {
  UnitSpec unit;
  unit.id = id;
  unit.name = name;
  unit.kind = Kind(kind);
  unit.hitNames = hits;
  unit.secondNames = targets;
  unit.terrainNames = "WALL";
  unit.maxHp = hp;
  unit.stats = stats;
  unit.texture = kSampleSatanUnitSheetSlot;
  unit.sheetU = figure.u;
  unit.sheetV = figure.v;
  unit.cellSize = kSampleSatanCell;
  unit.frameCount = figure.single ? 1 : kSampleSatanFrames;
  unit.noDirection = figure.single ? 1 : 0;
  unit.shadow = figure.single ? 0 : 1;
  unit.box = {10, 8, 32};
  unit.named = {{f::kAttackType, double(b.attackType)},     {f::kBodyType, double(b.bodyType)},
                {f::kAttackKind, double(b.attackKind)},     {f::kWanderLow, double(b.wander[0])},
                {f::kWanderMiddle, double(b.wander[1])},    {f::kWanderHigh, double(b.wander[2])},
                {f::kWaitFrames, double(b.waitFrames)},     {f::kSpawnInterval, double(b.spawnInterval)},
                {f::kSuccessorUnitId, -1},                  {f::kDropValue, b.dropValue},
                {f::kTriggerValue, b.triggerValue},         {f::kOrbitRadius, b.orbitRadius},
                {f::kTargetValue, double(b.targetValue)},   {f::kTargetOrder, double(b.targetOrder)}};
  return unit;
}

// A summon kind's four forms: each stronger, larger and one id after the last.
void AddSummonForms(UnitTableWriter& table, int32_t baseId, const char* name, const char* kind,
                    SampleSatanShape shape, UnitStats stats, const Behaviour& behaviour, int32_t shot) {
  for (int form = 0; form < satanunit::kSummonForms; ++form) {
    UnitStats grown = stats;
    grown.stat1 += 3 * form;
    grown.stat2 += form;
    grown.stat3 += 0.25f * static_cast<float>(form);
    const std::string formName = std::string(name) + std::to_string(form + 1);
    UnitSpec unit = Unit(baseId + form, formName, kind, "ENEMY", "ENEMY", 20 + 10 * form, grown,
                         SampleSatanFigureOf(shape, form), behaviour);
    unit.linkedUnitId = shot;
    table.Add(unit);
  }
}

}  // namespace

UnitSpec SatanUnitRow(int32_t id, int32_t kindValue, int32_t maxHp, std::string_view name) {
  UnitSpec unit;
  unit.id = id;
  unit.name = name;
  unit.kind = satankind::IndexOf(kindValue);
  unit.maxHp = maxHp;
  return unit;
}

std::vector<uint8_t> SampleSatanUnits() {
  using S = SampleSatanShape;
  namespace u = satanunit;
  UnitTableWriter table;

  // The commander walks by the player's keys; its own hits only push.
  UnitSpec lord = Unit(u::kCommander, "Maou", "MAO", "ENEMY", "", 100, {0, 0, 0.0f, 10000, 0, 0},
                       SampleSatanFigureOf(S::kLord, 0), {});
  lord.terrainNames = "WALL|WATER";
  lord.box = {10, 8, 40};
  table.Add(lord);

  // Summons hunt the nearest enemy and drift back to the commander between fights.
  Behaviour melee{.attackType = 1, .wander = {2, 2, 2}, .waitFrames = 30, .spawnInterval = 10};
  Behaviour shooter = melee;
  shooter.attackKind = 1;
  AddSummonForms(table, u::kSpeedSummon, "Bat", "SPEED", S::kSpeed, {5, 1, 2.5f, 1000, 160, 16}, melee, -1);
  AddSummonForms(table, u::kPowerSummon, "Golem", "POWER", S::kPower, {8, 4, 1.0f, 6000, 128, 16}, melee, -1);
  AddSummonForms(table, u::kShootSummon, "Witch", "SHOT", S::kShot, {4, 1, 1.2f, 2000, 192, 128}, shooter,
                 u::kDarkBolt);

  // Shots fly until they hit something.
  Behaviour shot{.attackType = 1, .waitFrames = -1};
  table.Add(Unit(u::kDarkBolt, "DarkBolt", "EFFECT", "ENEMY", "", 1, {6, 0, 4.0f, 0, 0, 0},
                 SampleSatanSingleFigure(0), shot));
  table.Add(Unit(u::kArrow, "Arrow", "EFFECT", "PLAYER", "", 1, {5, 0, 4.0f, 0, 0, 0}, SampleSatanSingleFigure(1),
                 shot));

  table.Add(Unit(u::kGuardian, "Guardian", "GUARDIAN", "ENEMY", "ENEMY", 60, {6, 6, 1.5f, 8000, 96, 16},
                 SampleSatanFigureOf(S::kGuardian, 0), melee));

  // The stage's foes: they seek the commander's side, and run for it when hurt.
  Behaviour foe{.attackType = 1, .wander = {3, 2, 2}, .waitFrames = 40, .spawnInterval = 30};
  Behaviour foeShooter = foe;
  foeShooter.attackKind = 1;
  foe.dropValue = 120;
  table.Add(Unit(u::kSoldier, "Soldier", "E_POWER", "PLAYER", "PLAYER", 40, {6, 3, 1.0f, 5000, 128, 16},
                 SampleSatanFigureOf(S::kPower, 0, true), foe));
  foeShooter.dropValue = 150;
  UnitSpec archer = Unit(u::kArcher, "Archer", "E_SHOT", "PLAYER", "PLAYER", 25, {4, 1, 0.8f, 2000, 192, 128},
                         SampleSatanFigureOf(S::kShot, 0, true), foeShooter);
  archer.linkedUnitId = u::kArrow;
  table.Add(archer);
  foe.dropValue = 100;
  table.Add(Unit(u::kWolf, "Wolf", "E_SPEED", "PLAYER", "PLAYER", 30, {5, 1, 2.0f, 1000, 160, 16},
                 SampleSatanFigureOf(S::kSpeed, 0, true), foe));
  foe.dropValue = 1234;
  table.Add(Unit(u::kChampion, "Champion", "B_POWER", "PLAYER", "PLAYER", 150, {12, 8, 1.0f, 9000, 160, 16},
                 SampleSatanFigureOf(S::kPower, 3, true), foe));

  // A fort with a turret on it, both standing in the way.
  UnitSpec fort = Unit(u::kFort, "Fort", "BUILD", "PLAYER", "", 300, {0, 10, 0.0f, 10000, 0, 0},
                       SampleSatanSingleFigure(11), Behaviour{.bodyType = 2});
  fort.box = {16, 12, 48};
  table.Add(fort);
  UnitSpec turret = Unit(u::kFort, "FortTurret", "TURRET", "PLAYER", "", 80, {6, 4, 0.0f, 10000, 0, 0},
                         SampleSatanSingleFigure(12), Behaviour{.bodyType = 2});
  turret.category = UnitRecord::kChildCategory;
  turret.height = 32.0f;
  turret.box = {8, 8, 16};
  table.Add(turret);

  // Ministers do no harm; the commander's touch defeats them. The first
  // stands its ground, the vizier keeps away from the commander.
  Behaviour minister{.wander = {0, 0, 0}, .waitFrames = 60, .spawnInterval = 30, .dropValue = 500};
  table.Add(Unit(u::kMinister, "Minister", "MINISTER", "PLAYER", "", 50, {0, 2, 0.0f, 3000, 0, 0},
                 SampleSatanFigureOf(S::kMinister, 0), minister));
  minister.wander[0] = minister.wander[1] = minister.wander[2] = 3;
  minister.waitFrames = 40;
  table.Add(Unit(u::kVizier, "Vizier", "MINISTER", "PLAYER", "", 50, {0, 2, 0.6f, 3000, 0, 0},
                 SampleSatanFigureOf(S::kMinister, 1), minister));

  // A stray that joins the commander's side once he comes near.
  UnitSpec imp = Unit(u::kImp, "Imp", "SPEED", "ENEMY", "ENEMY", 25, {4, 1, 1.5f, 1000, 128, 16},
                      SampleSatanFigureOf(S::kImp, 0), Behaviour{.attackType = 1, .wander = {1, 1, 1},
                                                                   .waitFrames = 30, .spawnInterval = 20});
  imp.category = 11;
  table.Add(imp);

  // The goddess banks the collected points and turns the hourglass back; she
  // glows through her map trigger.
  UnitSpec goddess = Unit(u::kGoddess, "Goddess", "BUILD", "MAO", "", 999, {0, 99, 0.0f, 10000, 0, 0},
                          SampleSatanSingleFigure(2), Behaviour{.bodyType = 2, .triggerValue = 4});
  goddess.category = 8;
  goddess.box = {12, 12, 48};
  table.Add(goddess);

  // The Big-4 items, fire, plant, insect and water; each bobs over a second.
  const char* const kItems[] = {"FireOrb", "VineSeed", "HiveStone", "TideShell"};
  const char* const kItemKinds[] = {"BIG4_FIRE", "BIG4_PLANT", "BIG4_INSEC", "BIG4_WATER"};
  for (int i = 0; i < 4; ++i) {
    table.Add(Unit(u::kFireOrb + i, kItems[i], kItemKinds[i], "MAO", "", 1, {}, SampleSatanSingleFigure(3 + i),
                   Behaviour{.bodyType = 2, .waitFrames = 60}));
  }

  // The Big-4 attacks: a ring of flames, thorns circling the commander, a
  // swarm that covers the screen for two seconds, geysers in a line.
  table.Add(Unit(u::kFirstBig4Attack, "Flame", "SP_EFFECT", "ENEMY", "", 1, {30, 0, 5.0f, 0, 0, 0},
                 SampleSatanSingleFigure(7), Behaviour{.attackType = 1, .waitFrames = -1}));
  table.Add(Unit(u::kFirstBig4Attack + 1, "Thorn", "POWER", "ENEMY", "", 40, {10, 5, 1.0f, 10000, 0, 0},
                 SampleSatanSingleFigure(8),
                 Behaviour{.attackType = 1, .wander = {9, 9, 9}, .waitFrames = 60, .orbitRadius = 64}));
  UnitSpec swarm = Unit(u::kFirstBig4Attack + 2, "Swarm", "SP_EFFECT", "ENEMY", "", 1, {5, 0, 0.0f, 0, 0, 0},
                        SampleSatanSingleFigure(9), Behaviour{.attackType = 1, .bodyType = 2, .waitFrames = 120});
  swarm.box = {200, 120, 64};
  table.Add(swarm);
  table.Add(Unit(u::kFirstBig4Attack + 3, "Geyser", "EFFECT", "ENEMY", "", 1, {20, 0, 0.0f, 0, 0, 0},
                 SampleSatanSingleFigure(10), Behaviour{.attackType = 1, .bodyType = 2, .waitFrames = 60}));
  return table.Bytes();
}

}  // namespace hgtools
