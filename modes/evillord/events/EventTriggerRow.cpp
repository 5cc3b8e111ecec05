// EventTriggerRow: the trigger rows both battles run alike - effects paced by the firing unit, and flags.
#include "modes/evillord/events/EventTriggerRow.h"

#include <cstring>

#include "runtime/Global.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/util/WholeNumber.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/unit/UnitFields.h"

namespace eventtrigger {

constexpr int kEffectLayer = 4;

}  // namespace eventtrigger

void EventTrigger_Effect(const EventTriggerRow& row, ActionActor* actor, int group) {
  float baseX = 0.0f;
  float baseY = 0.0f;
  float baseHeight = 0.0f;
  if (actor != nullptr) {
    // The actor's counter paces the effect: it fires once every value 3 + 1 calls.
    if (row.value[3] > static_cast<float>(actor->triggerCounter)) {
      ++actor->triggerCounter;
      return;
    }
    actor->triggerCounter = 0;
    if (std::strcmp(row.text1, "Object") == 0 && actor->positionNode != nullptr && actor->unit != nullptr) {
      baseX = actor->positionNode->x + UnitFloat(*actor->unit, evillordunit::kSpawnOffsetX);
      baseY = actor->positionNode->y + UnitFloat(*actor->unit, evillordunit::kSpawnOffsetY);
      baseHeight = actor->height;
    }
  }
  EffectEntry(1, eventtrigger::kEffectLayer, baseX + row.value[0], baseY + row.value[1], baseHeight,
              Whole(row.value[2]), group, row.value[1], row.value[2]);
}

void EventTrigger_Flag(const EventTriggerRow& row, ActionActor* actor) {
  if (actor != nullptr) {
    if (actor->triggerCounter == 0) return;
    actor->triggerCounter = 1;
  }
  const Global* global = Global::Existing();
  FlagSet* flags = global != nullptr ? global->eventFlags : nullptr;
  if (flags == nullptr) return;
  // The set refuses (and logs) a flag it does not hold.
  if (const int set = Whole(row.value[0]); set >= 0) flags->Set(set, 1);
  if (const int clear = Whole(row.value[1]); clear >= 0) flags->Set(clear, 0);
}
