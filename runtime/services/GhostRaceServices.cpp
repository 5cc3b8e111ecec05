// The ghost race's hooks and the calls that go through them.
#include "runtime/services/GhostRaceServices.h"

namespace {

// Routes the ghost race's calls through one table of function pointers. Each call tests its own
// pointer first, so a partly filled table works. Where a hook is absent, actions do nothing, the
// board maker returns null and queries return false, except for the queue check.
GhostRaceHooks g_ghostRaceHooks;

}  // namespace

// The whole table is replaced, so a hook left null in the argument is uninstalled even if it was
// set before.
void SetGhostRaceHooks(const GhostRaceHooks& hooks) { g_ghostRaceHooks = hooks; }

std::unique_ptr<FriendsBoard> MakeGhostFriendsBoard() {
  return g_ghostRaceHooks.makeFriendsBoard != nullptr ? g_ghostRaceHooks.makeFriendsBoard() : nullptr;
}

bool GhostStoreExists() { return g_ghostRaceHooks.storeExists != nullptr && g_ghostRaceHooks.storeExists(); }

void SetGhostReferenceTime(int32_t ms) {
  if (g_ghostRaceHooks.setReferenceTime != nullptr) g_ghostRaceHooks.setReferenceTime(ms);
}

void SetGhostRaceSource(const char* ownerName, compat::steam::UGCHandle_t handle, int32_t referenceTime) {
  if (g_ghostRaceHooks.setGhostSource != nullptr) g_ghostRaceHooks.setGhostSource(ownerName, handle, referenceTime);
}

void SetGhostRaceDefaultTime() {
  if (g_ghostRaceHooks.setDefaultGhostTime != nullptr) g_ghostRaceHooks.setDefaultGhostTime();
}

void ResetGhostRaceBuffers() {
  if (g_ghostRaceHooks.resetGhostBuffers != nullptr) g_ghostRaceHooks.resetGhostBuffers();
}

void RequestGhostRaceDownload(int stage) {
  if (g_ghostRaceHooks.requestGhostDownload != nullptr) g_ghostRaceHooks.requestGhostDownload(stage);
}

bool GhostRaceQueueEmpty() {
  // An absent hook counts as an empty queue, so a caller that waits for the queue to drain is not
  // left waiting forever.
  return g_ghostRaceHooks.isGhostQueueEmpty == nullptr || g_ghostRaceHooks.isGhostQueueEmpty();
}

bool GhostRaceLoadFailed() { return g_ghostRaceHooks.ghostLoadFailed != nullptr && g_ghostRaceHooks.ghostLoadFailed(); }

// Without the hook the outputs are not written, so column, row and direction should be read only
// after a true result.
bool GhostRaceSample(int32_t timeMs, int* column, int* row, int* direction) {
  return g_ghostRaceHooks.getGhostSample != nullptr && g_ghostRaceHooks.getGhostSample(timeMs, column, row, direction);
}

bool GhostRaceEventDue(int32_t timeMs, int* kind) {
  return g_ghostRaceHooks.getGhostEventDue != nullptr && g_ghostRaceHooks.getGhostEventDue(timeMs, kind);
}

bool FindGhostRaceEvent(int kind, int32_t* timeMs) {
  return g_ghostRaceHooks.findGhostEvent != nullptr && g_ghostRaceHooks.findGhostEvent(kind, timeMs);
}
