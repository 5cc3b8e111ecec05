// The local player's place in a running versus session, as the versus stats upload asks the session network for it.
#pragma once

#include <cstdint>

struct LocalVersusSlot {
  int32_t auid = 4;  // 0-3; 4 for none
  int32_t map = 0;   // the versus map 150-159 of the slot record
  int32_t level = 0;
  int32_t kills = 0;  // the local player's kill count of the versus stage
};

// Fills the slot; false when the local player holds none. Installed by the
// session network; without one there is never a slot.
using LocalVersusSlotSource = bool (*)(LocalVersusSlot* out);
// Null uninstalls.
void SetLocalVersusSlotSource(LocalVersusSlotSource source);
bool GetLocalVersusSlot(LocalVersusSlot* out);
