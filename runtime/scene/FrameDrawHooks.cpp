// The frame-closing hooks in use.
#include "runtime/scene/FrameDrawHooks.h"

#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/system/OperateExpl.h"

// Forwards the closing steps of a frame to the game's services, unless the game context supplies
// other hooks. The draw manager and graphics steps do nothing while their object is absent.
void FrameDrawHooks::RunUIDesigns() { UpdateUIManagers(); }

void FrameDrawHooks::FlushDrawManager() {
  if (Global* global = Global::Existing(); global != nullptr && global->drawMgr != nullptr) global->drawMgr->Flush();
}

void FrameDrawHooks::QueueUntexturedQuad(float x, float y, float width, float height, uint32_t argb) {
  AddColorQuad(argb, x, y, width, height, false);
}

void FrameDrawHooks::RunButtonGuide() { UpdateOperateExpl(); }

void FrameDrawHooks::FlushQuads() {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance(); graphics != nullptr) graphics->FlushQuads();
}

FrameDrawHooks& CurrentFrameDrawHooks() {
  // Built on the first call and kept, so the returned reference stays valid. The context is read
  // on each call, so swapped hooks take effect at the next one.
  static FrameDrawHooks none;
  FrameDrawHooks* hooks = CurrentGameContext().drawHooks;
  return hooks != nullptr ? *hooks : none;
}
