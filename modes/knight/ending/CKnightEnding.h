// CKnightEnding: the knight mode's closing text page; decide leads back to the start menu.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"

class CKnightEnding : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 64;
  static constexpr int kText = 407;  // in the language text table
  static constexpr int kTextSlot = 0;
  static constexpr float kTextX = 128.0f;
  static constexpr float kTextY = 64.0f;
  static constexpr float kTextDepth = 10000.0f;
  static constexpr int kFadeFrames = 30;
  static constexpr int kTitleHostSceneId = 10;
  static constexpr int kStartMenuEntry = 7;

  int Init(int requestInt, const char* requestText) override;
  int Update() override;
  int Draw() override;
};
