// CPrincessPreEvent (scene 72): the story before a stage: its dictionary and the princess's picture loaded, the stage marked visited, its pre-stage script played, then the battle.
#pragma once

#include "modes/princess/events/CPrincessEventScene.h"

class CPrincessPreEvent : public CPrincessEventScene {
 public:
  static constexpr int kSceneId = 72;
  static constexpr int kStageSelectSceneId = 69;
  static constexpr int kVisitedFlagBase = 100;  // flag 100 + s: stage s visited
  static constexpr int kPictureSlot = 21;
  static constexpr int kPictureVariants = 3;
  // The princess's picture by the save record's variant, 0 to 2.
  static constexpr const char* kPictureFiles[kPictureVariants] = {"res/texture/oujoTex/noline_oujo.bmp",
                                                                  "res/texture/oujoTex/noline_oujo2.bmp",
                                                                  "res/texture/oujoTex/noline_oujo3.bmp"};

  int Init(int requestInt, const char* requestText) override;
  // Her picture in the save's dress into its slot (the result shows it);
  // nothing for a variant past the three.
  static void LoadPortrait();

 protected:
  // To the battle; without a stage setting there is none to fight, so back to the stage select.
  void Finished() override;
};
