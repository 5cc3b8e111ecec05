// A stand-in for the hero mode's field (scene 32), enough to play the quest flow end to end without the field's tables.
#pragma once

#include <cstdint>

#include "modes/dori/root/DoriFieldState.h"
#include "runtime/scene/CSeqSkeleton.h"

namespace hgtest {

// The field as its enter reasons leave the quest: a stage's first entry
// starts the quest timer and lets the event tables run and the player pause;
// a respawn lands the hero with 10 HP; a retry starts the timer again.
class PlaceholderField : public CSeqSkeleton, public DoriFieldState {
 public:
  static constexpr int kSceneId = 32;
  static constexpr int32_t kRespawnHp = 10;

  int Init(int reason, const char* text) override;
  int32_t FieldState() const override { return fieldState; }

  int reason = -1;
  int32_t fieldState = 0;
};

// Binds the stand-in to the field's id (ForgetSceneBindings undoes it).
void RegisterDoriPlaceholderScenes();

}  // namespace hgtest
