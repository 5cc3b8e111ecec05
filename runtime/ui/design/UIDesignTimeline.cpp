// Timelines that call back into a design scene.
#include "runtime/ui/design/UIDesignTimeline.h"

#include "runtime/ui/design/CUIDesignBase.h"
#include "runtime/ui/design/UIByName.h"

// Passes a design's timeline ticks on to the owner scene, with the link's and the object's own
// value, and falls silent once ForgetOwner has cleared that scene.
void UIDesignTimeline::Call(UITimelineNode* link, CBaseUI* node) {
  if (owner_ != nullptr && link != nullptr) owner_->OnTimeline(link->value, link, node, value);
}

void UIDesignTimeline::ForgetOwner(const CSeqSkeleton* owner) {
  if (owner_ != nullptr && static_cast<const CSeqSkeleton*>(owner_) == owner) owner_ = nullptr;
}

bool AttachUIDesignTimeline(CUIDesignBase* owner, const char* design, const char* node, uint32_t period,
                            int32_t value) {
  auto* timeline = new UIDesignTimeline(owner);
  // Once linked, the object is deleted by its links, since the constructor sets owned; unlinked,
  // nothing else holds it and it must go here.
  if (AttachUITimeline(design, node, period, timeline, value) > 0) return true;
  delete timeline;
  return false;
}
