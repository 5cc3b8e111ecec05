// The design list of the game state: the list table and one UI manager per design table.
#include "runtime/Global.h"

void Global::LoadUIDesignList() {}
void Global::ReleaseUIDesignList() {}
