// PresenceTextTable: the fifteen rich-presence status texts in the game's six languages.
#pragma once

#include "runtime/services/RichPresence.h"

// Languages in the order of the settings' language index.
constexpr int kPresenceLanguages = 6;

// Rows by PresenceRow, columns English, Japanese, French, German, Italian,
// Spanish (UTF-16). Row kPresenceQuest holds exactly one "%02d", the place of
// the quest number.
extern const char16_t* const PresenceTextTable[kPresenceRows][kPresenceLanguages];
