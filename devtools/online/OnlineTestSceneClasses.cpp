// Binds the online test scenes to their scene ids.
#include "devtools/DevToolSceneClasses.h"

#include "devtools/online/COnlineTest.h"
#include "devtools/online/CSteamDebugFunction.h"
#include "devtools/online/CWin32DebugLiveMap.h"
#include "runtime/scene/SceneFactory.h"

// Pairs each of the three online test scenes with the kSceneId its own class declares, so an id,
// such as 77 for CWin32DebugLiveMap, leads to its class.
void RegisterOnlineTestSceneClasses() {
  RegisterSceneClass<COnlineTest>(COnlineTest::kSceneId);
  RegisterSceneClass<CWin32DebugLiveMap>(CWin32DebugLiveMap::kSceneId);
  RegisterSceneClass<CSteamDebugFunction>(CSteamDebugFunction::kSceneId);
}
