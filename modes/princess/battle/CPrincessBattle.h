// CPrincessBattle: the princess battle scene on layer 2; here it only hosts what the battle's object sets write, its own steps come with the battle itself.
#pragma once

#include "runtime/scene/CSeqSkeleton.h"

class CPrincessBattle : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 70;

  // The battle on layer 2, or null while another princess scene runs there.
  static CPrincessBattle* GetCurrent();
};
