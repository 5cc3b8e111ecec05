// GameContext: the few process-wide values and services the runtime reads from the shell and the settings; the game state fills them in.
#pragma once

class FrameDrawHooks;

struct GameContext {
  // Frames per second: 60, or 50 in the 50 Hz mode of the settings.
  int frameRate = 60;
  // The settings' full-screen flag and letterbox offsets, for the border bars.
  bool fullScreen = false;
  float letterboxX = 0.0f;
  float letterboxY = 0.0f;
  // What closes a frame's drawing (UI designs, draw manager, quads, button
  // guide); null runs none of it.
  FrameDrawHooks* drawHooks = nullptr;
};

// The one context of the process; the game state owns and updates it.
GameContext& CurrentGameContext();

// A duration authored in frames at 60 frames per second, at the running rate:
// (frames + 1) x fps / 60 in integers (16 at 60 and 13 at 50 for 15 frames).
int ScaleFramesToRate(int frames);
