// The hard-difficulty test of the Steam services.
#include "steam/HardDifficulty.h"

#include "runtime/Global.h"

bool IsHardDifficulty() {
  Global* global = Global::Existing();
  return global != nullptr && global->Progress().hard_mode != 0;
}
