// The princess mode's scene bindings.
#pragma once

void RegisterPrincessSceneClasses();
