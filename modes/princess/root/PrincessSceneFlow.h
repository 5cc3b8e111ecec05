// PrincessSceneFlow: how the princess mode's scenes come and go: the fade in from black, the quick fade-out, and leaving for another scene.
#pragma once

namespace princessflow {

inline constexpr int kFadeInFrames = 15;

// From opaque black to clear over kFadeInFrames, as every princess scene starts.
void FadeIn();
// The music stops and the screen fades to black over 16 frames at 60 Hz (13
// at 50 Hz). Unlike the shared quick fade-out it also runs over the autosave
// dialog, and it never takes fewer than one frame.
void QuickFadeOut();
int QuickFadeOutFrames();
// Layers 3 and 4 emptied and layer 2 given the scene.
void LeaveFor(int sceneId);

}  // namespace princessflow
