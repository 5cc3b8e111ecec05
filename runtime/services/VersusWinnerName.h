// The winner's name of a running versus session, as the text device asks the session network for it.
#pragma once

// The name as UTF-8, null when no winner is named. Installed by the session network.
using VersusWinnerNameSource = const char* (*)();
// Null uninstalls.
void SetVersusWinnerNameSource(VersusWinnerNameSource source);
// Null without a source or while no winner is named.
const char* VersusWinnerName();
