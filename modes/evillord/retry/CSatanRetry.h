// CSatanRetry: the one-frame relay that starts the evil-lord battle again with the request it was given.
#pragma once

#include "modes/evillord/root/SatanSceneFlow.h"
#include "runtime/scene/CSeqSkeleton.h"

// The battle asks for this scene with its own parameter and name, so the new
// battle starts exactly as the old one did.
class CSatanRetry : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 54;

  CSatanRetry() = default;

  int Update() override;

 protected:
  // A mode whose battle has another scene id relays to that one.
  explicit CSatanRetry(int battleSceneId) : battleSceneId_(battleSceneId) {}

 private:
  int battleSceneId_ = satanflow::kBattleSceneId;
};
