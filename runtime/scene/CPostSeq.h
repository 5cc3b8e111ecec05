// CPostSeq: the fade layer on the top layer; it keeps the full-screen fade and closes every frame's drawing.
#pragma once

#include <cstdint>

#include "runtime/scene/CSeqSkeleton.h"

class CSeqManagerMeta;

class CPostSeq : public CSeqSkeleton {
 public:
  enum FadeType : int {
    kFadeNone = 0,
    kFadeIn = 1,    // from the colour to transparent
    kFadeOut = 2,   // from transparent to the colour
    kFadeHold = 3,  // the colour throughout
  };

  static constexpr float kScreenWidth = 1280.0f;
  static constexpr float kScreenHeight = 720.0f;

  // Starts a fade on fadeLayer (nothing when null). frames are counted at 60
  // frames per second and scaled to the running rate as (frames + 1) x fps / 60;
  // no frames sets the colour at once and stops any fade.
  static void SetFade(uint32_t colour, int type, CPostSeq* fadeLayer, int frames);
  // The fade layer: the scene of layer 5, when it is one.
  static CPostSeq* Of(const CSeqManagerMeta& layers);
  // The running game's fade layer (null before the game state has its layers),
  // and whether a fade runs on it now.
  static CPostSeq* Current();
  static bool FadeRunning();

  // The debug keys' per-frame step.
  int Update() override;
  // Closes the frame: UI designs, draw manager, fade quad, fade step, border
  // bars, button guide, then every queued quad.
  int Draw() override;

  int fadeType = kFadeNone;
  int fadeLength = 0;
  int elapsedFrames = 0;
  uint32_t targetColour = 0;
  uint32_t currentColour = 0;
  float alphaStep = 0.0f;

 private:
  void AdvanceFade();
  static void DrawBorders();
};
