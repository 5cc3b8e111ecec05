// CKnightRetry: the one-frame relay that starts the knight battle again with the request it was given.
#pragma once

#include "modes/evillord/retry/CSatanRetry.h"
#include "modes/knight/root/CKnightZemra.h"

class CKnightRetry : public CSatanRetry {
 public:
  static constexpr int kSceneId = 63;

  CKnightRetry() : CSatanRetry(CKnightZemra::kBattleSceneId) {}
};
