// What the leaderboards screen reads of the hero mode's scenes: the root's stage list and the world-map stage select's panel state.
#pragma once

#include <cstdint>

class CCscvTable;

namespace leaderboards {

// The panel state when no stage select answers.
inline constexpr int32_t kNoPanelState = -1;

// The stage list the hero root holds while it runs on layer 1; null when it
// holds none (the screen then loads its own).
using HeroMapSettingsQuery = CCscvTable* (*)();
// The world-map stage select's panel state (0, 1, 3 or 4), or kNoPanelState.
using StageSelectPanelQuery = int32_t (*)();

// Installed by the hero mode once it has them; null restores the answer "none".
void SetHeroMapSettingsQuery(HeroMapSettingsQuery query);
void SetStageSelectPanelQuery(StageSelectPanelQuery query);

CCscvTable* HeroMapSettings();
int32_t StageSelectPanelState();

}  // namespace leaderboards
