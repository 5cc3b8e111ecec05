// The ghost race's hooks and the calls that go through them.
#include "runtime/services/GhostRaceServices.h"

namespace {

GhostRaceHooks g_hooks;

}  // namespace

void SetGhostRaceHooks(const GhostRaceHooks& hooks) { g_hooks = hooks; }

std::unique_ptr<FriendsBoard> MakeGhostFriendsBoard() {
  return g_hooks.makeFriendsBoard != nullptr ? g_hooks.makeFriendsBoard() : nullptr;
}

bool GhostStoreExists() { return g_hooks.storeExists != nullptr && g_hooks.storeExists(); }

void SetGhostReferenceTime(int32_t ms) {
  if (g_hooks.setReferenceTime != nullptr) g_hooks.setReferenceTime(ms);
}

void SetGhostRaceSource(const char* ownerName, compat::steam::UGCHandle_t handle, int32_t referenceTime) {
  if (g_hooks.setGhostSource != nullptr) g_hooks.setGhostSource(ownerName, handle, referenceTime);
}

void SetGhostRaceDefaultTime() {
  if (g_hooks.setDefaultGhostTime != nullptr) g_hooks.setDefaultGhostTime();
}

void ResetGhostRaceBuffers() {
  if (g_hooks.resetGhostBuffers != nullptr) g_hooks.resetGhostBuffers();
}

void RequestGhostRaceDownload(int stage) {
  if (g_hooks.requestGhostDownload != nullptr) g_hooks.requestGhostDownload(stage);
}

bool GhostRaceQueueEmpty() { return g_hooks.isGhostQueueEmpty == nullptr || g_hooks.isGhostQueueEmpty(); }

bool GhostRaceLoadFailed() { return g_hooks.ghostLoadFailed != nullptr && g_hooks.ghostLoadFailed(); }

bool GhostRaceSample(int32_t timeMs, int* column, int* row, int* direction) {
  return g_hooks.getGhostSample != nullptr && g_hooks.getGhostSample(timeMs, column, row, direction);
}

bool GhostRaceEventDue(int32_t timeMs, int* kind) {
  return g_hooks.getGhostEventDue != nullptr && g_hooks.getGhostEventDue(timeMs, kind);
}

bool FindGhostRaceEvent(int kind, int32_t* timeMs) {
  return g_hooks.findGhostEvent != nullptr && g_hooks.findGhostEvent(kind, timeMs);
}
