// Binds the developer scenes to their ids: the debug menu, the sandboxes, the viewers, the prototype menus and the online tests.
#pragma once

void RegisterDevToolSceneClasses();

// One per family of developer scenes, each beside its scenes.
void RegisterDebugMenuSceneClasses();   // 4
void RegisterSandboxSceneClasses();     // 21, 22
void RegisterViewerSceneClasses();      // 19, 20
void RegisterPrototypeSceneClasses();   // 86-89
void RegisterOnlineTestSceneClasses();  // 23, 77, 106
