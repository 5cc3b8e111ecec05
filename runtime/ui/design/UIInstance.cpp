// Instance slots and timeline links of the design tables.
#include "runtime/ui/design/UIInstance.h"

// Manages a design's instance slot and its timeline links: links join at the tail, tick through
// their period and are freed together on Reset, while a count in the timeline object they share
// decides when that object is deleted.
int DefaultUIDesignCallback(int, int32_t, CSeqSkeleton*, CBaseUI*) { return 0; }
int DefaultUINodeCallback(int, int32_t, CSeqSkeleton*, CBaseUI*) { return 0; }

void tagSUB_FUNCTION::Call(UITimelineNode*, CBaseUI*) {}

void UITimelineNode::Tick() {
  if (running != 1) return;
  // With period 3 and step 1 the phase runs 0, 1, 2, 0; storing phase + step keeps the counter
  // from growing without end.
  phase = period != 0 ? counter % period : 0;
  counter = phase + step;
}

void UIInstance::AppendTimeline(UITimelineNode* link) {
  link->next = nullptr;
  *timelineTail = link;
  timelineTail = &link->next;
  if (link->timeline != nullptr) ++link->timeline->links;
}

void UIInstance::FreeTimelines() {
  UITimelineNode* link = timelines;
  while (link != nullptr) {
    UITimelineNode* next = link->next;
    if (tagSUB_FUNCTION* timeline = link->timeline; timeline != nullptr) {
      // One object may serve the links of several tables; the last one deletes it.
      if (--timeline->links <= 0 && timeline->owned != 0) delete timeline;
    }
    delete link;
    link = next;
  }
  timelines = nullptr;
  // The tail pointed into a link now deleted, so the next append must start from the head again.
  timelineTail = &timelines;
}

void UIInstance::Reset() {
  FreeTimelines();
  rootIndex = -1;
  root = nullptr;
  run.Reset();
  callback = &DefaultUIDesignCallback;
  message = 0;
  owner = nullptr;
  argument = 0;
  active = 1;
  lock = 0;
}
