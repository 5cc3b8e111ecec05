// The frame-closing hooks in use.
#include "runtime/scene/FrameDrawHooks.h"

#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"

void FrameDrawHooks::FlushDrawManager() {
  if (Global* global = Global::Existing(); global != nullptr && global->drawMgr != nullptr) global->drawMgr->Flush();
}

FrameDrawHooks& CurrentFrameDrawHooks() {
  static FrameDrawHooks none;
  FrameDrawHooks* hooks = CurrentGameContext().drawHooks;
  return hooks != nullptr ? *hooks : none;
}
