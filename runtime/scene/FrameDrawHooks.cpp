// The frame-closing hooks in use.
#include "runtime/scene/FrameDrawHooks.h"

#include "runtime/GameContext.h"

FrameDrawHooks& CurrentFrameDrawHooks() {
  static FrameDrawHooks none;
  FrameDrawHooks* hooks = CurrentGameContext().drawHooks;
  return hooks != nullptr ? *hooks : none;
}
