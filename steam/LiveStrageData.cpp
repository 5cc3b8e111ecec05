// Ghost-run storage object.
#include "steam/LiveStrageData.h"

#include "runtime/util/GhostRecord.h"

namespace {

LiveStrageData* g_instance = nullptr;

void ResetInstancePlayback() {
  if (g_instance != nullptr) g_instance->ResetPlayback();
}

}  // namespace

LiveStrageData::LiveStrageData() {
  g_instance = this;
  SetGhostPlaybackReset(&ResetInstancePlayback);
}

LiveStrageData::~LiveStrageData() {
  if (g_instance != this) return;
  g_instance = nullptr;
  SetGhostPlaybackReset(nullptr);
}

LiveStrageData* LiveStrageData::Instance() { return g_instance; }

void LiveStrageData::Update() {}

void LiveStrageData::ResetPlayback() { playbackPosition_ = 0; }
