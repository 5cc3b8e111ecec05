// CPrincessEnding (scene 74): the story's ending script after the last stage, then the total result; leaving it counts one more clear of the mode.
#pragma once

#include "modes/princess/events/CPrincessEventScene.h"

class CPrincessEnding : public CPrincessEventScene {
 public:
  static constexpr int kSceneId = 74;
  static constexpr int kTotalResultSceneId = 76;
  static constexpr const char* kLabel = "Ending";

  int Init(int requestInt, const char* requestText) override;
  // One more clear in the save block and the music stopped; no fade-out.
  int Exit() override;

 protected:
  void Finished() override;
};
