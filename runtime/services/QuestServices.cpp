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

std::unique_ptr<QuestStatsSession> MakeQuestStatsSession() {
  return g_hooks.makeStatsSession != nullptr ? g_hooks.makeStatsSession() : nullptr;
}
