// CPrincessPostEvent (scene 73): the story after a stage: its post-stage script when the goal was reached, then the autosave on the way to the stage select, or to the ending after the last stage.
#pragma once

#include <cstdint>

#include "modes/princess/events/CPrincessEventScene.h"

class CPrincessPostEvent : public CPrincessEventScene {
 public:
  static constexpr int kSceneId = 73;
  static constexpr int kAutoSaveSceneId = 107;
  static constexpr int kStageSelectSceneId = 69;
  static constexpr int kEndingSceneId = 74;
  static constexpr uint32_t kFinalStage = 29;  // its goal ends the story
  // The autosave step's request: layer code 1, the next scene, parameter 0.
  static constexpr int32_t AutoSaveRequest(int nextScene) {
    return static_cast<int32_t>((1u << 29) | (static_cast<uint32_t>(nextScene) << 14));
  }

  int Init(int requestInt, const char* requestText) override;

  // Where the autosave leads: the ending after the final stage's goal, else the stage select.
  static int NextScene(bool goalReached, uint32_t stageNumber);

 protected:
  void Finished() override;
};
