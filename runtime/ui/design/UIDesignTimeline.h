// UIDesignTimeline: the timeline object that forwards a design's per-frame timeline ticks to its owner scene.
#pragma once

#include <cstdint>

#include "runtime/ui/design/UIInstance.h"

class CUIDesignBase;

class UIDesignTimeline : public tagSUB_FUNCTION {
 public:
  explicit UIDesignTimeline(CUIDesignBase* owner) : owner_(owner) { owned = 1; }

  // The owner's OnTimeline with the link's value, the link, the node and this object's value.
  void Call(UITimelineNode* link, CBaseUI* node) override;
  void ForgetOwner(const CSeqSkeleton* owner) override;

  int32_t value = 0;

 private:
  CUIDesignBase* owner_;
};

// Links a new timeline of the owner to the open design (to its node of that
// name, or to its root without one): each frame the design runs, the owner's
// OnTimeline sees the link's phase count 0 to period - 1. False when the
// design is not open (nothing is linked).
bool AttachUIDesignTimeline(CUIDesignBase* owner, const char* design, const char* node, uint32_t period,
                            int32_t value);
