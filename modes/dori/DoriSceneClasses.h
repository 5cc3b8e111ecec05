// Binds the hero mode's scene classes to their ids in the scene factory.
#pragma once

void RegisterDoriSceneClasses();
