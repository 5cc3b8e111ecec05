// The effect pool's small-layout flag.
#include "runtime/services/EffectLayoutFlag.h"

namespace {
bool g_effectLayoutSmall = false;
}  // namespace

bool EffectLayoutIsSmall() { return g_effectLayoutSmall; }
void SetEffectLayoutSmall(bool small) { g_effectLayoutSmall = small; }
