// What the classic battle modes' root scenes share: the small layout on entry, the mode's packs, the six-line text column and the release of the mode's pictures.
#pragma once

#include <cstdint>

namespace classicroot {

// Text slots 27 to 32: a column of six lines beside the play field that the
// mode's scenes write and its root draws, row 0 lowest.
inline constexpr int kFirstLineSlot = 27;
inline constexpr int kLineRows = 6;
inline constexpr float kLineRowY[kLineRows] = {644.8f, 612.8f, 580.8f, 548.8f, 516.8f, 484.8f};

// The small layout, and a fade from black over frames.
void EnterSmallLayout(int fadeFrames);
// The renderer's camera offset back to (0, 0).
void ResetCameraOffset();
// The offset, the zoom centre to (0, 0) and the zoom to 1.
void ResetCamera();
// The mode's pack into data-pack slot 0 and the language sheet prefix +
// language + ".bin" into slot 1; no sheet for a language the game has no data for.
void LoadModePacks(const char* modePack, const char* languageSheetPrefix);
// The six line slots emptied.
void ClearLineSlots();
// Data packs, texture slots, sub-textures and every drawable of the owner released.
void ReleaseModePictures(uint32_t owner);

// A root's start-up steps by its own numbering.
struct StartUpSteps {
  int32_t requestLoading;
  int32_t waitLoading;
  int32_t load;
  int32_t loaded;  // the step after loading
};
// One frame of the start-up: the loading scene asked for on layer 2 (layers
// 3 and 4 emptied), then a wait until it has left; on that frame the step
// becomes loaded and the answer is true: the root loads in the same frame.
// Any other step is left alone.
bool AdvanceStartUp(int32_t& step, const StartUpSteps& steps, int loadingSceneId);

}  // namespace classicroot
