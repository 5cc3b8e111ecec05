// Ghost-run record reset.
#include "runtime/util/GhostRecord.h"

namespace {
GhostPlaybackReset g_playbackReset = nullptr;
}

void SetGhostPlaybackReset(GhostPlaybackReset reset) { g_playbackReset = reset; }

void ResetGhostRecord(GhostRecord* record) {
  if (record != nullptr) *record = {};
  if (g_playbackReset != nullptr) g_playbackReset();
}
