// Binds the evil-lord mode's scene classes to their ids in the scene factory.
#pragma once

void RegisterEvilLordSceneClasses();
