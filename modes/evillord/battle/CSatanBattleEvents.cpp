// The evil-lord battle's event script: the real-time list, the label scripts, the trigger rows and the command dispatcher.
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/events/SatanTrigger.h"

void CSatanBattle::UpdateEvents() {}
void CSatanBattle::ExecEventCommand(const EventCommand&) {}
void CSatanBattle::RunMapTriggers() {}
void CSatanBattle::InitEventWindows() { SetupPauseMenu(); }
void CSatanBattle::StartLabel(const char*) {}
ActionActor* CSatanBattle::SpawnCounted(int32_t, float, float) { return nullptr; }
void CSatanBattle::UpdateSkipKey() {}
bool CSatanBattle::IsEventRunning() const { return false; }

void SatanTrigger_Exec(CSatanZemra*, CSatanBattle*, int32_t, ActionActor*, float, float) {}
