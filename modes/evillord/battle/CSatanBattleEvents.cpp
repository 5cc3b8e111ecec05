// The evil-lord battle's event runner: the real-time list and the two label scripts each frame, stop rows, skipping, labels, map triggers and counted spawns.
#include "modes/evillord/battle/CSatanBattle.h"

#include "modes/evillord/events/SatanTrigger.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/UIByName.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"

namespace {

constexpr const char* kStopCursorDesign = "SatanCursorAnime";
constexpr int kPageSound = 9;
constexpr int32_t kEnemyTeam = 4;
constexpr int32_t kFirstAiState = 1;
constexpr int kTriggerTileSize = 32;

bool KeyPressed(int key) { return CWin32Input::Instance().GetKeyState(key) == kKeyPressed; }

}  // namespace

// The order is fixed: time list, common script, stage script. A stop row in one keeps those after
// it from running this frame, and from the next frame on only the images move and WaitStopRow is
// asked until the stop is lifted.
void CSatanBattle::UpdateEvents() {
  UpdateImageAnims();
  if ((flagWord & kRunnerStopped) != 0) {
    WaitStopRow();
    return;
  }
  if (root == nullptr) return;
  const auto dispatch = [this](const EventCommand& command) { ExecEventCommand(command); };
  // Turns a runner's result into the battle's stop flag; true tells the caller to leave the later
  // runners alone.
  const auto stop = [this](EventRowRunner::Flow flow) {
    if (flow != EventRowRunner::Flow::kStopped) return false;
    flagWord |= kRunnerStopped;
    return true;
  };
  if (root->rtt != nullptr && timer != nullptr &&
      stop(events.timeRunner.RunTimeRows(&root->rtt->table, timer->GetRemain(), dispatch))) {
    return;
  }
  if (stop(events.commonRunner.RunScriptRows(root->commonUtt.get(), dispatch))) return;
  stop(events.stageRunner.RunScriptRows(root->stageUtt.get(), dispatch));
}

void CSatanBattle::WaitStopRow() {
  // skipCounter begins at 1: the first frame takes it to 0 and waits, the second takes it to -1
  // and lets the row go. It is then set back to 1 for the next stop row.
  if (events.skipOn != 0) {
    // Skipping, a stop row holds for two frames.
    if (--events.skipCounter >= 0) return;
    flagWord &= ~kRunnerStopped;
    PlaySE(kPageSound);
    SetUIWindowActive(kStopCursorDesign, 0);
    events.skipCounter = 1;
    return;
  }
  SetUIWindowActive(kStopCursorDesign, 1);
  if (!KeyPressed(logical_key::kDecide)) return;
  // Clearing the flag is all that resumes the scripts. The rows themselves go on in the next
  // frame, because UpdateEvents returns after this wait.
  flagWord &= ~kRunnerStopped;
  PlaySE(kPageSound);
  SetUIWindowActive(kStopCursorDesign, 0);
}

// UpdatePlay calls this while a script runs or a window is open; otherwise the same key opens the
// pause menu. A second press during skipping turns the waits back on.
void CSatanBattle::UpdateSkipKey() {
  if (!KeyPressed(logical_key::kPause)) return;
  // Skipping drops the stage script's waits; the common script keeps its own.
  if (events.skipOn == 0 && events.skipArmed != 0) {
    if (root != nullptr && root->stageUtt != nullptr) root->stageUtt->SetWaitsEnabled(false);
    events.skipCounter = 1;
    events.skipOn = 1;
    SetUIWindowActive(kStopCursorDesign, 0);
    // A stop row that is being waited on right now is released at once, without the two-frame
    // hold.
    flagWord &= ~kRunnerStopped;
    return;
  }
  if (root != nullptr && root->stageUtt != nullptr) root->stageUtt->SetWaitsEnabled(true);
  events.skipCounter = 0;
  events.skipOn = 0;
}

bool CSatanBattle::ScriptRunning() const {
  if (root == nullptr) return false;
  const auto running = [](const CUnrealTimeTable* script) { return script != nullptr && script->RunningCount() > 0; };
  return running(root->commonUtt.get()) || running(root->stageUtt.get());
}

bool CSatanBattle::IsEventRunning() const { return ScriptRunning() || events.windowOpen != 0; }

void CSatanBattle::StartLabel(const char* name) {
  if (root == nullptr || name == nullptr) return;
  if (root->commonUtt != nullptr) root->commonUtt->StartLabelHash(name);
  if (root->stageUtt != nullptr) root->stageUtt->StartLabelHash(name);
}

// Returns null for an index out of range, an empty slot or a map that is not loaded, so callers
// must test it. The battle keeps ownership of the map.
CMapChip* CSatanBattle::CurrentMap() const {
  if (mapIndex >= kMaps || maps[mapIndex] == nullptr || !maps[mapIndex]->Loaded()) return nullptr;
  return maps[mapIndex].get();
}

void CSatanBattle::RunMapTriggers() {
  const CMapChip* map = CurrentMap();
  if (map == nullptr) return;
  for (int x = 0; x < map->Width(); ++x) {
    for (int y = 0; y < map->Height(); ++y) {
      // A chip other than 0 on this layer is itself the trigger number. The position passed on is
      // the tile's centre in pixels: tile 5, 3 gives 176, 112.
      const int trigger = map->GetChip(x, y, CMapChip::kModeLayer0);
      if (trigger == 0) continue;
      SatanTrigger_Exec(root, this, trigger, nullptr, static_cast<float>(kTriggerTileSize * x + kTriggerTileSize / 2),
                        static_cast<float>(kTriggerTileSize * y + kTriggerTileSize / 2));
    }
  }
}

// The placed counts kept here are what CheckClear compares with the defeated ones, so an enemy,
// boss or minister spawned another way would not hold the clear back.
ActionActor* CSatanBattle::SpawnCounted(int32_t unitId, float x, float y) {
  if (unitId >= kFirstUnspawnableUnit || unitTable == nullptr || engine == nullptr) return nullptr;
  UnitRecord* unit = unitTable->FindUnit(unitId);
  if (unit == nullptr) return nullptr;
  // This changes the unit's record in the table, not just this one spawn, and it has to happen
  // before the engine builds the actor from it.
  if (unit->maxHp <= 0) unit->maxHp = 1;
  ActionActor* actor = engine->Spawn(unit, x, y, 0.0f, kEnemyTeam);
  // A unit that found no actor slot is not there to be defeated: it is not counted.
  if (actor == nullptr) return nullptr;
  actor->aiState = kFirstAiState;
  const int32_t kind = unit->kind;
  if ((kind & satankind::kEnemy) != 0) {
    ++enemiesPlaced;
    // Scripted enemies may come in from beyond the map's edge.
    if (actor->positionNode != nullptr) actor->positionNode->DisableBounds();
  }
  // The kinds are separate bits, so one unit can count in several groups, for example as both an
  // enemy and a boss.
  if ((kind & satankind::kBossUnits) != 0) ++bossesPlaced;
  if ((kind & satankind::kMinister) != 0) ++ministersPlaced;
  return actor;
}
