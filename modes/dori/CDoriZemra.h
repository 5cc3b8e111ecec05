// CDoriZemra: the hero mode's root scene on layer 1, holding what the mode's sub-scenes share while the mode is played.
#pragma once

#include "runtime/scene/CSeqSkeleton.h"

class CDoriZemra : public CSeqSkeleton {
 public:
  CDoriZemra() = default;
};
