// The evil-lord battle's pause menu: back to play, retry, or leave for the stage select.
#include "modes/evillord/battle/CSatanBattle.h"

void CSatanBattle::SetupPauseMenu() {}
void CSatanBattle::OpenPauseMenu() {}
void CSatanBattle::UpdatePauseMenu() {}
void CSatanBattle::StartRetryFade() {}
