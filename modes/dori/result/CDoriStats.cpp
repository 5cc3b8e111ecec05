// The stage end's steps: clear mark, autosave, the stats upload behind a waiting message, then the fade and the next scene.
#include "modes/dori/result/CDoriStats.h"

#include <algorithm>

#include "compat/steam/ISteamUser.h"
#include "compat/steam/SteamApi.h"
#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriLayers.h"
#include "modes/dori/field/GhostMarker.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/GameContext.h"
#include "runtime/Global.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/Achievements.h"
#include "runtime/services/QuestServices.h"
#include "world/chars/DoriPorts.h"

namespace {

// Runs the end of a stage as a step machine advanced at most once per update and held still while
// a fade runs. The steps go 0 to 4, then 7, optionally 8, and finally 9: autosave, waiting
// message, stats and ghost save, then waiting for the message layer. The last step starts the
// fade-out and sets leaving_, after which Update calls RequestNext instead of RunStep. Init must
// come first, since it finds the root and stores the request that picks the route.
constexpr int kEmptySceneId = 1;
using dori::kRootLayer;
using dori::kSubSceneLayer;
using dori::kOverlayLayer;
using dori::kMessageLayer;
constexpr int kStatsModes = 6;
using dori::kBlack;
// Counted at 60 frames per second.
constexpr int kStatsFadeInFrames = 15;
constexpr int kStatsFadeOutFrames = 16;

bool LoggedOn() {
  compat::steam::ISteamUser* user = compat::steam::SteamUser();
  return user != nullptr && user->BLoggedOn();
}

// A game mode below 6 passes; without a Global none does.
bool StatsMode() {
  const Global* global = Global::Existing();
  return global != nullptr && global->gameMode < kStatsModes;
}

bool LayerEmpty(int layer) { return scenes::LayerHolds(layer, kEmptySceneId); }

}  // namespace

int CDoriStats::Init(int requestInt, const char*) {
  root_ = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  request_ = requestInt;
  step_ = 0;
  // Taken once here because the call itself marks the stage: asking again later would report this
  // very clear as an earlier one.
  clearedBefore_ = root_ != nullptr && root_->MarkStageCleared();
  CPostSeq::SetFade(kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), kStatsFadeInFrames);
  leaving_ = false;
  return 0;
}

int CDoriStats::Exit() {
  // Also covers a scene that ends before the last step has discarded the pending stats.
  if (QuestStatsSession* stats = Stats()) stats->DiscardPending();
  return 0;
}

QuestStatsSession* CDoriStats::Stats() const { return root_ != nullptr ? root_->StatsSession() : nullptr; }

int CDoriStats::Update() {
  if (CPostSeq::FadeRunning()) return 0;
  if (leaving_) {
    RequestNext();
    return 0;
  }
  RunStep();
  return 0;
}

void CDoriStats::RunStep() {
  switch (step_) {
    case 0:
      // Step 7 reads an empty message layer as the message being gone, so anything left there
      // earlier would hold it up.
      scenes::EmptyLayer(kMessageLayer);
      scenes::RequestScene(kOverlayLayer, kAutoSaveSceneId);
      step_ = 1;
      break;
    case 1:
      if (!scenes::LayerHolds(kOverlayLayer, kAutoSaveSceneId)) step_ = 2;
      break;
    case 2:
      step_ = 3;
      break;
    case 3:
      if (StatsMode() && LoggedOn()) scenes::RequestScene(kMessageLayer, kMessageBoxSceneId, kWaitingMessage);
      step_ = 4;
      break;
    case 4:
      // This request skips the stats, achievement and ghost save, but step 3 may already have
      // opened the message, so the last step still has to close it.
      if (request_ == kTitleNoStats) {
        step_ = 9;
        break;
      }
      if (StatsMode()) {
        if (root_ != nullptr) root_->PostStageStats();
        UnlockAchievement(kStatsAchievement);
      }
      if (root_ != nullptr) {
        // The clamp matters because converting a negative float to an unsigned integer is
        // undefined.
        RequestQuestGhostSave(static_cast<uint32_t>(std::max(0.0f, root_->QuestTimer().total)), root_->CurrentStage());
        // A retry races the same ghost again.
        if (request_ != kRetry) root_->StopGhostPlayback();
      }
      framesSinceCheck_ = 0;
      step_ = 7;
      break;
    case 7:
      if (LayerEmpty(kMessageLayer)) {
        // With no message requested, this branch is reached at once and the frame count is never
        // used.
        const QuestStatsSession* stats = Stats();
        step_ = stats != nullptr && stats->SessionRunning() && StatsMode() ? 8 : 9;
      } else if (++framesSinceCheck_ >= kMessageCheckSeconds * CurrentGameContext().frameRate) {
        // Checked every few seconds: once the upload commands are done the message may go.
        const QuestStatsSession* stats = Stats();
        // Commands still queued keep the message up for another full interval, for example 180
        // updates at a frame rate of 60.
        if (stats == nullptr || !stats->CommandsQueued()) scenes::EmptyLayer(kMessageLayer);
        framesSinceCheck_ = 0;
      }
      break;
    case 8:
      if (LayerEmpty(kMessageLayer)) step_ = 9;
      break;
    default:
      // Unlike step 7, this looks on every update and fades only once the message box has left the
      // layer.
      if (scenes::LayerHolds(kMessageLayer, kMessageBoxSceneId)) {
        const QuestStatsSession* stats = Stats();
        if (stats == nullptr || !stats->CommandsQueued()) scenes::EmptyLayer(kMessageLayer);
        break;
      }
      if (QuestStatsSession* stats = Stats()) stats->DiscardPending();
      leaving_ = true;
      CPostSeq::SetFade(kBlack, CPostSeq::kFadeOut, CPostSeq::Current(), kStatsFadeOutFrames);
      break;
  }
}

void CDoriStats::RequestNext() {
  if (request_ == kRetry) {
    scenes::RequestSubScene(kFieldSceneId, kFieldRetry, "");
    if (root_ != nullptr) {
      // A retry races the same ghost again when one was raced.
      const GhostMarker* marker = root_->ghostMarker;
      root_->StartStage(root_->stageRecord, 1, marker != nullptr ? marker->enabled : 0);
      root_->ResetQuest();
    }
  } else if (request_ == kTitle || request_ == kTitleNoStats) {
    scenes::EmptyLayer(kSubSceneLayer);
    scenes::EmptyLayer(kOverlayLayer);
    scenes::EmptyLayer(kMessageLayer);
    scenes::RequestScene(kRootLayer, kTitleSceneId, kFieldRetry);
  } else {
    // A first clear sends 1; a repeated clear sends 0x10000 | 1, which is 0x10001.
    scenes::RequestSubScene(kCaravanSceneId, clearedBefore_ ? kCaravanClearedBefore | kCaravanFirstClear
                                                            : kCaravanFirstClear);
  }
}
