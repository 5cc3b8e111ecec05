// The quest services' hooks.
#include "runtime/services/QuestServices.h"

namespace {
// Keeps one set of hooks and sends each quest call through its own member, checking that member
// for null at the call, so a partly filled set works.
QuestServiceHooks g_questHooks;
}

// Copies the whole set, so members left null in the new one also switch off the earlier hooks.
void SetQuestServiceHooks(const QuestServiceHooks& hooks) { g_questHooks = hooks; }

void ResetQuestGhostRun() {
  if (g_questHooks.resetGhostRun != nullptr) g_questHooks.resetGhostRun();
}

void ClearQuestGhostPlayback() {
  if (g_questHooks.clearGhostPlayback != nullptr) g_questHooks.clearGhostPlayback();
}

bool RecordQuestGhostSample(int32_t timeMs, int column, int row, int direction) {
  // False covers both a missing hook and a sample the hook refused; the caller cannot tell them
  // apart.
  return g_questHooks.recordGhostSample != nullptr && g_questHooks.recordGhostSample(timeMs, column, row, direction);
}

bool AddQuestGhostEvent(int32_t timeMs, int kind, bool update) {
  return g_questHooks.addGhostEvent != nullptr && g_questHooks.addGhostEvent(timeMs, kind, update);
}

void RequestQuestGhostSave(uint32_t timeMs, int stage) {
  if (g_questHooks.requestGhostSave != nullptr) g_questHooks.requestGhostSave(timeMs, stage);
}

std::unique_ptr<QuestStatsSession> MakeQuestStatsSession() {
  return g_questHooks.makeStatsSession != nullptr ? g_questHooks.makeStatsSession() : nullptr;
}
