// The scenes a menu can own and drive inside itself (the options menu, the leaderboard browser): made by the higher layers the game wiring installs.
#pragma once

#include <memory>

class CSeqMimicry;

// Makes the scene of the id in its embedded form, not yet initialised: the
// owner calls its Init once, then Update (and Draw) every frame until
// IsFinished, then Exit, and deletes it. Null for an id the factory does not
// know or when none is installed.
using EmbeddedSceneFactory = std::unique_ptr<CSeqMimicry> (*)(int sceneId);
// Null uninstalls.
void SetEmbeddedSceneFactory(EmbeddedSceneFactory factory);
std::unique_ptr<CSeqMimicry> MakeEmbeddedScene(int sceneId);
