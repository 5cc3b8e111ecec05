// Ghost-record reset and the ghost owner's name.
#include "runtime/util/GhostRecord.h"

namespace {
// Two process-wide hooks, null until their setters are called, link this code to the ghost
// storage. A reset zeroes the record before calling its hook, and calls it even for a null record.
GhostPlaybackReset g_playbackReset = nullptr;
GhostOwnerNameSource g_ownerName = nullptr;
}  // namespace

void SetGhostPlaybackReset(GhostPlaybackReset reset) { g_playbackReset = reset; }

void ResetGhostRecord(GhostRecord* record) {
  if (record != nullptr) *record = {};
  if (g_playbackReset != nullptr) g_playbackReset();
}

void SetGhostOwnerNameSource(GhostOwnerNameSource source) { g_ownerName = source; }

const char* GhostOwnerName() { return g_ownerName != nullptr ? g_ownerName() : nullptr; }
