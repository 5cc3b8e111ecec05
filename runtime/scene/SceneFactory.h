// The scene factory: the one place where scene ids become scene classes. Each subsystem registers the classes it has built.
#pragma once

#include <new>

#include "runtime/scene/CSeqSkeleton.h"

// Scene ids the runtime itself names.
enum SceneId : int {
  kSceneEmpty = 1,
  kSceneAnte = 2,
  kScenePost = 3,
  kSceneTitleControl = 10,
  kSceneDoriZemra = 15,
};

using SceneConstructor = CSeqSkeleton* (*)();

// Makes a scene with its constructor and no arguments; null when allocation fails.
template <class Scene>
CSeqSkeleton* MakeScene() {
  return new (std::nothrow) Scene();
}

// The class bound to an id in the game's id table (2..108), or null for id 1,
// the ids marked as having no scene, and ids outside the table.
const char* SceneClassName(int sceneId);

// Binds the constructor of an id's class. An id without a class in the table
// is refused with a log line. Returns whether it was bound.
bool RegisterSceneClass(int sceneId, SceneConstructor make);
template <class Scene>
bool RegisterSceneClass(int sceneId) {
  return RegisterSceneClass(sceneId, &MakeScene<Scene>);
}
// Whether a class is bound to the id, so that a request for it makes a scene
// (a stand-in does not count: it is carried out as another id).
bool IsSceneBound(int sceneId);
// Forgets a binding (tests use it to return to the start-up state).
void UnregisterSceneClass(int sceneId);
// Forgets every binding and stand-in but the fade layer's own: the start-up
// state, for a process that runs the game more than once (the tests).
void UnregisterAllSceneClasses();

// Until a class of its own is bound, a request for sceneId is carried out as
// a request for standInId (the empty scene, typically), so a caller waiting
// for that scene to go away is not left waiting on an id that stays current.
// Binding the id's class ends the stand-in.
void SetSceneStandIn(int sceneId, int standInId);
// The id a request for sceneId is carried out as.
int SceneIdCarriedOut(int sceneId);

// The factory of all six layers: a new scene for the id, or null. Id 1 empties
// a layer quietly; any other id without a built scene class yields null with
// one log line, so the game goes on with an empty layer. The layer is unused.
CSeqSkeleton* CreateSeqObject(int sceneId, int layer);
