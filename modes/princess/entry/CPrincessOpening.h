// CPrincessOpening (scene 68): the mode's opening story, then the first stage's battle.
#pragma once

#include "modes/princess/events/CPrincessEventScene.h"

class CPrincessOpening : public CPrincessEventScene {
 public:
  static constexpr int kSceneId = 68;
  static constexpr const char* kLabel = "Opening";

  int Init(int requestInt, const char* requestText) override;

 protected:
  // The first stage made current and its battle asked for; with no stage
  // settings there is nothing to play, so the player goes back to the mode select.
  void Finished() override;
};
