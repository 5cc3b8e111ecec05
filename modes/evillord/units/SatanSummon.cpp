// The evil-lord commander: summons, assault orders, movement, pick-ups, summon circles and the Big-4 attacks.
#include "modes/evillord/units/SatanSummon.h"

#include "modes/evillord/battle/CSatanBattle.h"

void SatanBattle_InitSummon(CSatanBattle&) {}
bool SatanBattle_UpdateSummon(CSatanBattle&) { return true; }

void CSatanBattle::DropPickups(int32_t, float, float) {}
void CSatanBattle::DrawSummonRing() {}
void CSatanBattle::DrawPickups() {}
void CSatanBattle::AddSummonCircle(float, float) {}
