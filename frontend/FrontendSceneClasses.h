// Binds the front end's scene classes to their ids in the scene factory.
#pragma once

void RegisterFrontendSceneClasses();
