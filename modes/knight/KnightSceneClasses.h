// The knight mode's scene bindings.
#pragma once

void RegisterKnightSceneClasses();
