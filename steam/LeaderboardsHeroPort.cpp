// The leaderboards screen's window on the hero mode: installable queries that answer "none" until the mode installs them.
#include "steam/LeaderboardsHeroPort.h"

namespace leaderboards {
namespace {

HeroMapSettingsQuery g_mapSettingsQuery = nullptr;
StageSelectPanelQuery g_panelQuery = nullptr;

}  // namespace

void SetHeroMapSettingsQuery(HeroMapSettingsQuery query) { g_mapSettingsQuery = query; }
void SetStageSelectPanelQuery(StageSelectPanelQuery query) { g_panelQuery = query; }

CCscvTable* HeroMapSettings() { return g_mapSettingsQuery != nullptr ? g_mapSettingsQuery() : nullptr; }
int32_t StageSelectPanelState() { return g_panelQuery != nullptr ? g_panelQuery() : kNoPanelState; }

}  // namespace leaderboards
