// CDoriZemra: the hero mode's root scene on layer 1, holding what the mode's sub-scenes share while the mode is played.
#pragma once

#include "foundation/Core.h"
#include "runtime/scene/CSeqSkeleton.h"

// Lives in the counting heap (the foundation's allocation), so a leaked mode root shows in its report.
class CDoriZemra : public CSeqSkeleton, public ruk::Core {
 public:
  CDoriZemra();
  ~CDoriZemra() override;
};
