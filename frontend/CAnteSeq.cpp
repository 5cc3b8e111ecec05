// The music-player host.
#include "frontend/CAnteSeq.h"

#include "platform/input/CWin32Input.h"

// The screen shake and the effect pool join these steps as those services
// arrive.
int CAnteSeq::Init(int, const char*) { return 0; }

// The key states are refreshed before any other scene of the frame reads them.
int CAnteSeq::Update() {
  CWin32Input::Instance().Update();
  return 0;
}
