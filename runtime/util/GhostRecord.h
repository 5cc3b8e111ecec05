// The ghost store as the layers below it see it: the ghost-record reset that restarts its playback, and the name of the ghost's owner.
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

// The owner name of the ghost being shown (UTF-8); set by the ghost storage
// while it exists.
using GhostOwnerNameSource = const char* (*)();
void SetGhostOwnerNameSource(GhostOwnerNameSource source);
// Null while there is no ghost storage.
const char* GhostOwnerName();
