// Stand-ins for the hero mode's world map (scene 31) and field (scene 32), enough to play the quest flow end to end until those scenes are built.
#pragma once

#include <cstdint>

#include "modes/dori/root/DoriFieldState.h"
#include "runtime/scene/CSeqSkeleton.h"

namespace hgtest {

// The world map as it ends once stage 0 is chosen: the stage starts as the
// map starts one (a continuation) and the field opens on its first entry.
class PlaceholderWorldMap : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 31;
  static constexpr int32_t kStage = 0;

  int Update() override;

 private:
  bool chosen_ = false;
};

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

// Binds both stand-ins to their ids (ForgetSceneBindings undoes it).
void RegisterDoriPlaceholderScenes();
// Binds the world map's stand-in only, for runs through the real field.
void RegisterPlaceholderWorldMap();

}  // namespace hgtest
