// The end of a versus session when the hero mode's root goes, as the root asks the session network for it.
#pragma once

// Ends the running session: leaves its lobby and deletes it. Installed by the session network.
using VersusSessionEndHook = void (*)();
// Null uninstalls.
void SetVersusSessionEndHook(VersusSessionEndHook hook);
// Does nothing without a hook.
void EndVersusSession();
