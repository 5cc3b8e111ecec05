// The evil-lord commander's summoning: its set-up from the balance table and its step in every play frame.
#pragma once

class CSatanBattle;

// After the map's objects are placed.
void SatanBattle_InitSummon(CSatanBattle& battle);
// False when the commander's HP is 0 or less (the battle is lost), else true.
bool SatanBattle_UpdateSummon(CSatanBattle& battle);
