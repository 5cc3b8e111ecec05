// MultiBackMainMenu: the online menu's question before the session is left for the title.
#pragma once

#include "modes/dori/menu/BackMainMenu.h"

// The texts go into their slots copied already, so the online question asks
// and acts exactly as the offline one.
class MultiBackMainMenu : public BackMainMenu {};
