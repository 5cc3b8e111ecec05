// The process-wide values the front end shares with the modes: the resident mode data, the last message page's answer and the stage-ready panel's option.
#pragma once

#include <cstdint>

// Whose packs are resident: one of these (the title's packs replace them all).
enum LoadedMode : int32_t {
  kLoadedNone = 0,
  kLoadedHero = 1,
  kLoadedEvilLord = 2,
  kLoadedPrincess = 3,
  kLoadedKnight = 4,
};

extern int32_t g_loadedMode;
// Set when the hero data have been loaded once since start-up.
extern bool g_modeDataLoadedOnce;
// The answer of the last message page: 0 decide, 1 cancel, 2 the Z key, 3 the S key, 4 closed without one.
extern int32_t g_messageAnswer;
// The stage-ready panel's option, read by the hero root when it starts a stage.
extern int32_t g_stageEntryOption;
