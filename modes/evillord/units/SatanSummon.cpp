// The evil-lord commander: its set-up, its step in every play frame, the summons and assault orders, its movement and the tiles it steps on.
#include "modes/evillord/units/SatanSummon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "compat/Log.h"
#include "compat/win32/Random.h"
#include "modes/dori/DoriKeys.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "runtime/Global.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/BalanceTables.h"
#include "runtime/util/Angles.h"
#include "runtime/util/Geometry.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitFields.h"

namespace {

constexpr int kSeSummon = 25;
constexpr int kSeAssault = 23;
// A summon stands this far from the commander, an eighth of a turn on from the last.
constexpr float kSummonDistance = 32.0f;
constexpr float kSummonStep = std::numbers::pi_v<float> / 4.0f;
// How a summon hops out of the circle.
constexpr float kSummonGravity = 0.9f;
constexpr float kSummonHopSpeed = 8.0f;
// Guardians stand within -50..49 pixels of the commander on each axis.
constexpr int kGuardianSpread = 100;
// A stick axis this far from the middle steers instead of the direction keys.
constexpr float kStickThreshold = 200.0f;
constexpr float kKeyStep = 10.0f;
constexpr int kCommanderStepFrames = 2;
constexpr int kLevelRows = 6;
constexpr int kStockRow = 5;
constexpr int kAiActive = 1;
constexpr int kTeamSummons = 2;
// Terrain numbers past the mask's bits block nothing.
constexpr int kTerrainBits = 32;

const CCscvTable* SummonBalance() {
  const Global* global = Global::Existing();
  return global != nullptr ? global->satanBalance : nullptr;
}

// Value k of the balance row n places after the named row; 0 for a row the table lacks.
float SummonValue(const char* name, int n, int k) {
  return BalanceTables::ModeRowValue(BalanceTables::FindModeRowAfter(SummonBalance(), name, n), k);
}

int32_t SummonInt(const char* name, int n, int k) { return static_cast<int32_t>(SummonValue(name, n, k)); }

// Whether the collision tile under a pixel blocks the unit.
bool SummonBlocked(const CMapChip* map, const UnitRecord& unit, float x, float y) {
  if (map == nullptr) return false;
  const int tile = map->GetChipAtPixel(CMapChip::kCollision, x, y);
  if (tile < 0 || tile >= kTerrainBits) return false;
  return (static_cast<uint32_t>(unit.terrainMask) >> tile & 1u) != 0;
}

void SpawnGuardians(CSatanBattle& battle) {
  SummonState& s = battle.summon;
  std::fill(std::begin(s.guardians), std::end(s.guardians), nullptr);
  if (s.commander == nullptr || battle.engine == nullptr || battle.unitTable == nullptr) return;
  // Id 0 is the commander itself: what a missing "Guardian" row reads as, so no guardians.
  const UnitRecord* unit = battle.guardianUnitId != 0 ? battle.unitTable->FindUnit(battle.guardianUnitId) : nullptr;
  const int count = std::clamp(s.levelStats[4], 0, SummonState::kMaxGuardians);
  const cMovableNode& at = *s.commander->positionNode;
  for (int i = 0; i < count && unit != nullptr; ++i) {
    const float dx = static_cast<float>(compat::rand() % kGuardianSpread - kGuardianSpread / 2);
    const float dy = static_cast<float>(compat::rand() % kGuardianSpread - kGuardianSpread / 2);
    s.guardians[i] = battle.engine->Spawn(unit, at.x + dx, at.y + dy, 0.0f, kTeamSummons);
  }
}

void ShowSummonKind(int kind) {
  char name[32];
  std::snprintf(name, sizeof(name), "SmmonType%02d", kind);
  const Global* global = Global::Existing();
  const char* text = global != nullptr ? global->FindSettingRow(name) : nullptr;
  SetTextSlotF(text != nullptr ? text : name, 0, 1, 0.0f, 0);
}

// A unit record's wait frames, which the step writes: the records are the
// unit table's own, handed out read-only to the actors.
int32_t& WaitFramesOf(const UnitRecord& unit) {
  return const_cast<UnitRecord&>(unit).subUnits[evillordunit::kWaitFrames.word - evillordunit::kSuccessorUnitId.word];
}

}  // namespace

void SatanBattle_InitSummon(CSatanBattle& battle) {
  SummonState& s = battle.summon;
  s.assaultOrder = 0;
  s.big4ToLaunch = -1;
  s.big4Ready = 0;
  s.ringAngle = 0.0f;
  s.summonKind = 0;
  s.inputLock = 0;
  if (battle.root != nullptr) s.progress = battle.root->progress;

  for (int k = 0; k < SummonState::kSummonKinds; ++k) {
    const int32_t id = SummonInt("SummonSpeed", k, 0);
    s.summonUnits[k] = battle.unitTable != nullptr ? battle.unitTable->FindUnit(id) : nullptr;
  }

  s.maxPower = SummonValue("ResourceMax", 0, 0);
  const float chargeFrames = SummonValue("ResourceCharge", 0, 0);
  s.chargePerFrame = chargeFrames != 0.0f ? s.maxPower / chargeFrames : 0.0f;
  s.power = 0.0f;
  SatanBattle_ApplyLevel(battle, s.progress != nullptr ? s.progress->level : 0);
  SpawnGuardians(battle);
  ShowSummonKind(s.summonKind);
  battle.summonHud = SatanBattle_OpenSummonHud(battle);

  s.lifeLossAmount = SummonInt("LostLife", 0, 0);
  s.lifeLossPeriod = SummonInt("LostLife", 0, 1);
  s.lifeLossPhase = 0;
  s.assaultValue0 = SummonInt("CMD_Assault", 0, 0);
  s.assaultValue1 = SummonValue("CMD_Assault", 0, 1);
  s.assaultLockFrames = SummonInt("CMD_Assault", 0, 2);
  s.goddessRange = SummonValue("GoddessLen", 0, 0);
}

void SatanBattle_ApplyLevel(CSatanBattle& battle, int32_t level) {
  SummonState& s = battle.summon;
  const int l = std::clamp(level, 0, satansummon::kLevels - 1);
  for (int i = 0; i < SummonState::kLevelStats; ++i) s.levelStats[i] = SummonInt("Move", i, l);
  static_assert(kStockRow < kLevelRows);
  s.stock = SummonInt("Move", kStockRow, l);
  s.maxPower = SummonValue("Move", 1, l);
  s.power = static_cast<float>(s.levelStats[3]) / 100.0f * s.maxPower;
  // A level without stock has no steps: nothing is worth a share of it.
  s.maxPowerPerStock = s.stock != 0 ? std::trunc(s.maxPower / static_cast<float>(s.stock)) : 0.0f;
  s.rangePerStock = s.stock != 0 ? static_cast<float>(s.levelStats[1] / s.stock) : 0.0f;
  s.levelMaxPower = s.maxPower;
  s.levelStock = static_cast<float>(s.stock);
  s.levelRange = static_cast<float>(s.levelStats[1]);
}

bool SatanBattle_UpdateSummon(CSatanBattle& battle) {
  SummonState& s = battle.summon;
  s.assaultOrder = 0;
  // Without a commander there is nobody to lead: the battle is as lost as with one at 0 HP.
  if (s.commander == nullptr || s.commander->hp <= 0) return false;
  s.lifeLossPhase = s.lifeLossPeriod > 0 ? (s.lifeLossPhase + 1) % s.lifeLossPeriod : 0;
  s.power = std::min(s.power + s.chargePerFrame, s.maxPower);
  SatanBattle_StepPickups(battle);

  if (s.inputLock > 0) {
    --s.inputLock;
    return true;
  }
  if (dori::Pressed(logical_key::kDecide)) {
    SatanBattle_Assault(battle);
    return true;
  }
  if (s.commander->unit != nullptr) {
    int32_t& wait = WaitFramesOf(*s.commander->unit);
    if (wait - s.commander->stepCounter <= 0) {
      wait = -1;
      s.commander->stepCounter = 0;
    }
  }
  SatanBattle_StepSummon(battle);
  battle.MoveCommander(s.levelStats[0]);
  SatanBattle_TileFlag(battle);
  return true;
}

void SatanBattle_Assault(CSatanBattle& battle) {
  battle.summon.assaultOrder = 1;
  battle.summon.inputLock = battle.summon.assaultLockFrames;
  PlaySE(kSeAssault);
}

void SatanBattle_StepSummon(CSatanBattle& battle) {
  SummonState& s = battle.summon;
  if (s.big4ToLaunch != -1) {
    SatanBattle_LaunchBig4(battle, s.big4ToLaunch);
    s.big4ToLaunch = -1;
  } else {
    SatanBattle_SummonButtons(battle);
    SatanBattle_Big4Key(battle);
  }
  SatanBattle_StepSummonCircles(battle);
}

void SatanBattle_SummonButtons(CSatanBattle& battle) {
  SummonState& s = battle.summon;
  for (int k = 0; k < SummonState::kSummonKinds; ++k) {
    if (!dori::Pressed(satansummon::kSummonKeys[k])) continue;
    // A kind without a unit keeps this and the later keys from summoning this frame.
    if (s.summonUnits[k] == nullptr) return;
    s.summonKind = k;
    SatanBattle_SummonOne(battle, k);
    PlaySE(kSeSummon);
    const float cost = s.levelMaxPower / ((s.levelStock + 1.0f) * 8.0f) * static_cast<float>(s.levelStats[2]);
    s.power = std::max(s.power - cost, 0.0f);
  }
}

void SatanBattle_SummonOne(CSatanBattle& battle, int kind) {
  SummonState& s = battle.summon;
  if (kind < 0 || kind >= SummonState::kSummonKinds || s.summonUnits[kind] == nullptr) return;
  if (s.commander == nullptr || battle.engine == nullptr || battle.unitTable == nullptr) return;
  const float step = s.levelStock != 0.0f ? s.levelMaxPower / s.levelStock : 0.0f;
  int steps = step != 0.0f ? static_cast<int>(s.power / step) : 0;
  steps = std::clamp(steps, 0, std::max(s.stock, 0));
  // The table lists each kind's stronger forms after it; one past the end summons nothing.
  const UnitRecord* unit = battle.unitTable->GetRecord(s.summonUnits[kind]->index + steps);
  if (unit == nullptr) return;

  s.facingAngle += kSummonStep;
  if (s.facingAngle >= angle::kTwoPi) s.facingAngle -= angle::kTwoPi;
  const cMovableNode& at = *s.commander->positionNode;
  float x = at.x + kSummonDistance * std::cos(s.facingAngle);
  float y = at.y + kSummonDistance * std::sin(s.facingAngle);
  if (SummonBlocked(battle.engine->Map(), *unit, x, y)) {
    x = at.x;
    y = at.y;
  }
  battle.AddSummonCircle(x, y);
  ActionActor* actor = battle.engine->Spawn(unit, x, y, 0.0f, kTeamSummons);
  if (actor == nullptr) return;
  actor->aiState = kAiActive;
  actor->facingX = s.commander->facingX;
  actor->facingY = s.commander->facingY;
  actor->parent = s.commander;
  actor->jumping = 1;
  actor->gravity = kSummonGravity;
  actor->verticalSpeed = kSummonHopSpeed;
  ++battle.summonsMade;
}

void CSatanBattle::MoveCommander(int32_t speed) {
  ActionActor* commander = summon.commander;
  if (commander == nullptr || commander->positionNode == nullptr) return;
  cMovableNode& node = *commander->positionNode;
  if (node.IsMoving()) return;
  const CWin32Input& input = CWin32Input::Instance();
  const auto down = [&](int key) {
    const int state = input.GetKeyState(key);
    return state == kKeyPressed || state == kKeyHeld;
  };
  Vec2 direction{};
  if (down(logical_key::kUp)) direction.y -= kKeyStep;
  if (down(logical_key::kLeft)) direction.x -= kKeyStep;
  if (down(logical_key::kDown)) direction.y += kKeyStep;
  if (down(logical_key::kRight)) direction.x += kKeyStep;
  const float stickX = input.GetLeftX();
  const float stickY = input.GetLeftY();
  if (std::fabs(stickX) >= kStickThreshold || std::fabs(stickY) >= kStickThreshold) direction = {stickX, stickY};
  if (direction.x == 0.0f && direction.y == 0.0f) return;
  Vec2 facing;
  NormalizeVec2XY(&facing, nullptr, direction.x, direction.y);
  commander->facingX = facing.x;
  commander->facingY = facing.y;
  const float reach = static_cast<float>(kCommanderStepFrames * speed) * summon.moveFactor;
  node.MoveTo(node.x + facing.x * reach, node.y + facing.y * reach, kCommanderStepFrames);
}

void SatanBattle_TileFlag(CSatanBattle& battle) {
  const ActionActor* commander = battle.summon.commander;
  const CMapChip* map = battle.engine != nullptr ? battle.engine->Map() : nullptr;
  if (commander == nullptr || map == nullptr) return;
  const int value = map->GetChipAtPixel(CMapChip::kModeLayer0, commander->positionNode->x, commander->positionNode->y);
  if (value == 0) return;
  const int flag = satansummon::kFirstTileFlag + value;
  // Tile values reach 255; only the battle's own flags may be set from a tile.
  if (flag < satansummon::kFirstTileFlag || flag > satansummon::kLastTileFlag) {
    if (battle.summon.refusedTileValue != value) {
      compat::LogLine("SatanBattle_TileFlag: tile value %d names no battle flag (100-199)", value);
    }
    battle.summon.refusedTileValue = value;
    return;
  }
  Global* global = Global::Existing();
  if (global != nullptr && global->eventFlags != nullptr) global->eventFlags->Set(flag, 1);
}
