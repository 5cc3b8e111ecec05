// The Steam services' scene bindings: the save dialogs, the autosave step, achievements, the log-on notice and the leaderboards.
#pragma once

void RegisterSteamSceneClasses();
