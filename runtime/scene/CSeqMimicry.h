// CSeqMimicry: a scene that can also run embedded in another scene, which polls whether it has finished.
#pragma once

#include "runtime/scene/CSeqSkeleton.h"

class CSeqMimicry : public CSeqSkeleton {
 public:
  // An embedding host ends and deletes the scene once this is true.
  virtual bool IsFinished();
  // Whether a dialog nested inside this one is open.
  virtual bool IsNestedOpen();
};
