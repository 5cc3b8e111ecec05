// SatanSceneFlow: the scene ids and layers of the evil-lord mode's flow, and the requests its scenes share.
#pragma once

#include <cstdint>

namespace satanflow {

inline constexpr int kRootLayer = 1;
inline constexpr int kSubSceneLayer = 2;
inline constexpr int kOverlayLayer = 3;
inline constexpr int kMessageLayer = 4;

inline constexpr int kTitleHostSceneId = 10;
inline constexpr int kModeSelectEntry = 8;  // the title host's parameter that opens the mode select
inline constexpr int kAutoSaveSceneId = 98;
inline constexpr int kBattleSceneId = 51;
inline constexpr int kStageSelectSceneId = 55;

inline constexpr uint32_t kBlack = 0xFF000000u;
inline constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Layers 2 to 4 emptied and the title host asked for on layer 1 with the mode select.
void ReturnToModeSelect();

}  // namespace satanflow
