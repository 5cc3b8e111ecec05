// The ghost-run record reset: clears the record and lets the ghost storage, when one exists, restart its playback.
#pragma once

#include <cstdint>

struct GhostRecord {
  int32_t first = 0;
  int32_t second = 0;
};

// Set by the ghost storage while it exists; null otherwise.
using GhostPlaybackReset = void (*)();
void SetGhostPlaybackReset(GhostPlaybackReset reset);

void ResetGhostRecord(GhostRecord* record);
