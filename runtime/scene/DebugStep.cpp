// The registered debug step.
#include "runtime/scene/DebugStep.h"

namespace {
DebugStep* g_step = nullptr;
}

DebugStep* CurrentDebugStep() { return g_step; }
void SetDebugStep(DebugStep* step) { g_step = step; }
