// The process-wide runtime context.
#include "runtime/GameContext.h"

GameContext& CurrentGameContext() {
  static GameContext context;
  return context;
}
