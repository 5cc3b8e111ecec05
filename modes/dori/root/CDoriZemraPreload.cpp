// The stage's pictures loaded ahead of play by what its tables name.
#include "modes/dori/root/CDoriZemra.h"

// The preloading is not in yet: every picture is loaded where it is first
// shown, so the tables are handed over and nothing more happens.
void CDoriZemra::PreloadTowns(CCscvTable*) {}

void CDoriZemra::PreloadEnemyTeams(CCscvTable*, CCscvTable*) {}

void CDoriZemra::PreloadEventList(CCscvTable*, CCscvTable*) {}
