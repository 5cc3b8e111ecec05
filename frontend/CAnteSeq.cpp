// The music-player host.
#include "frontend/CAnteSeq.h"

#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"

// The effect pool joins these steps once it exists.
int CAnteSeq::Init(int, const char*) { return 0; }

// The key states are refreshed before any other scene of the frame reads
// them; the shake moves once a frame, before anything is drawn with it.
int CAnteSeq::Update() {
  CWin32Input::Instance().Update();
  Global::GetInstance()->UpdateShake();
  return 0;
}
