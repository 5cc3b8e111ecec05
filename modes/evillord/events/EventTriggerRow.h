// EventTriggerRow: one trigger row as both battles read it, and the effect and flag rows they run alike.
#pragma once

#include <cstdint>

struct ActionActor;

// A row of either mode's event list, its texts ended inside their fields.
struct EventTriggerRow {
  int32_t id = 0;
  int32_t type = 0;
  float value[4] = {};
  const char* text1 = "";
  const char* text2 = "";
};

// Type 1: an effect of type value 2 at the base plus (value 0, value 1).
// With an actor its counter paces the effect (one in value 3 + 1 calls) and
// text 1 "Object" bases it on the actor and its unit's spawn offset.
void EventTrigger_Effect(const EventTriggerRow& row, ActionActor* actor, int group);
// Type 2: flag value 0 set and flag value 1 cleared (each when 0 or more);
// an actor whose counter is 0 changes nothing, else its counter becomes 1.
void EventTrigger_Flag(const EventTriggerRow& row, ActionActor* actor);
