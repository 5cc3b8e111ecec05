// CAnteSeq: the music-player host on layer 0, alive for the whole run; its update is the first scene work of every frame.
#pragma once

#include "runtime/scene/CSeqSkeleton.h"

class CAnteSeq : public CSeqSkeleton {
 public:
  int Init(int requestInt, const char* requestText) override;
  // Runs first in every frame, whatever the other layers hold, so the key
  // states, the screen shake and the effect pool advance once per frame.
  int Update() override;
};
