// The princess mode's scene bindings.
#pragma once

// Binds the mode's built scenes: the menu, the name entry, the opening and the
// story scenes, then the root and the battle. The root is bound only once the
// menu it starts on layer 2 is: without the menu the mode select would open
// the mode onto an empty screen, so until then it keeps the princess row shut.
void RegisterPrincessSceneClasses();
