// The quest root's heads-up display: the own hero's status, the remaining time and the other players' plates.
#include "modes/dori/root/CDoriZemra.h"

void CDoriZemra::DrawHud() {}
void CDoriZemra::DrawRemainTime() {}
void CDoriZemra::DrawPlayerPlates() {}
