// The versus winner name source hook.
#include "runtime/services/VersusWinnerName.h"

namespace {
VersusWinnerNameSource g_winnerSource = nullptr;
}

void SetVersusWinnerNameSource(VersusWinnerNameSource source) { g_winnerSource = source; }

const char* VersusWinnerName() { return g_winnerSource != nullptr ? g_winnerSource() : nullptr; }
