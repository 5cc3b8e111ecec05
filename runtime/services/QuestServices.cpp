// The quest services' hooks.
#include "runtime/services/QuestServices.h"

namespace {
QuestServiceHooks g_hooks;
}

void SetQuestServiceHooks(const QuestServiceHooks& hooks) { g_hooks = hooks; }

void ResetQuestGhostRun() {
  if (g_hooks.resetGhostRun != nullptr) g_hooks.resetGhostRun();
}

void ClearQuestGhostPlayback() {
  if (g_hooks.clearGhostPlayback != nullptr) g_hooks.clearGhostPlayback();
}

bool RecordQuestGhostSample(int32_t timeMs, int column, int row, int direction) {
  return g_hooks.recordGhostSample != nullptr && g_hooks.recordGhostSample(timeMs, column, row, direction);
}

bool AddQuestGhostEvent(int32_t timeMs, int kind, bool update) {
  return g_hooks.addGhostEvent != nullptr && g_hooks.addGhostEvent(timeMs, kind, update);
}

void RequestQuestGhostSave(uint32_t timeMs, int stage) {
  if (g_hooks.requestGhostSave != nullptr) g_hooks.requestGhostSave(timeMs, stage);
}

std::unique_ptr<QuestStatsSession> MakeQuestStatsSession() {
  return g_hooks.makeStatsSession != nullptr ? g_hooks.makeStatsSession() : nullptr;
}
