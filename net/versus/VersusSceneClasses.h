// Binds the scenes of online versus play (matching, stage select, result, game over, error) to their ids.
#pragma once

void RegisterVersusSceneClasses();
