// The ending scene: the common script's ending, the total result, and the clear counted on the way out.
#include "modes/princess/events/CPrincessEnding.h"

#include <cstdint>

#include "modes/princess/root/PrincessSceneFlow.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"

int CPrincessEnding::Init(int, const char*) {
  AttachScripts();
  StartLabel(kLabel);
  return 0;
}

void CPrincessEnding::Finished() { princessflow::LeaveFor(kTotalResultSceneId); }

int CPrincessEnding::Exit() {
  if (Global* global = Global::Existing()) {
    int32_t& clears = global->Progress().princessClearCnt;
    // A count read from a save stops at its top rather than wrapping.
    if (clears < INT32_MAX) ++clears;
    global->StopBgm();
  }
  return 0;
}
