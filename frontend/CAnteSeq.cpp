// The music-player host.
#include "frontend/CAnteSeq.h"

#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "world/effect/EffectPool.h"

// The host lives for the whole run, so the effect pool's drawables are made
// once here and kept.
int CAnteSeq::Init(int, const char*) {
  EffectRecreateSprites();
  return 0;
}

// The key states are refreshed before any other scene of the frame reads
// them; the shake moves once a frame, before anything is drawn with it; every
// effect then advances and is submitted, so effects spawned by scenes this
// frame first show in the next.
int CAnteSeq::Update() {
  CWin32Input::Instance().Update();
  Global::GetInstance()->UpdateShake();
  EffectUpdateAll();
  EffectDrawAll();
  return 0;
}
