// The process-wide values the front end shares with the modes.
#include "runtime/FrontEndValues.h"

int32_t g_loadedMode = kLoadedNone;
bool g_modeDataLoadedOnce = false;
int32_t g_messageAnswer = 0;
int32_t g_stageEntryOption = 0;
