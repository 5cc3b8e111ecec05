// CLeaderboards: opening and closing the window, the worker hand-over, the logged-off watch and the screen's frame.
#include "steam/CLeaderboards.h"

#include <cstring>

#include "compat/Clock.h"
#include "compat/steam/SteamApi.h"
#include "frontend/WarningMessage.h"
#include "platform/graphics/Colours.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/OperateExpl.h"
#include "steam/CLeadeboardsDownloadData.h"
#include "steam/FriendsLbWorkerMultiMode.h"
#include "steam/FriendsLbWorkerSingleMode.h"
#include "steam/ILbWorker.h"
#include "steam/LeaderboardsHeroPort.h"
#include "steam/RichPresenceStatus.h"
#include "world/chars/DoriPorts.h"

namespace {

// Runs the rankings window as a state machine: it grows open, lets one worker at a time drive the
// content, then shrinks and leaves its layer. Init prepares the stage list and the guide before it
// starts the worker that fits the board id, because workers are given the guide and titles are
// looked up in the list. A worker is replaced by leaving its successor in pending_, which the
// screen takes over between updates. When no worker and no message remain, the window closes.
// PostUpdate watches the login and ends the worker when it has been lost for too long.
constexpr int kEmptySceneId = 1;
constexpr int kBoardsTitleSlot = 0;
constexpr float kTitleX = 640.0f;
constexpr float kBoardsTitleY = 64.0f;
constexpr float kTitleDepth = 10000.0f;

// While the screen is open the status says the player views the rankings;
// the status it replaced waits in the game's presence buffer.
void SaveStatusAndShowRankings() {
  if (Global* global = Global::Existing()) SetPresenceRankings(global->presenceText);
}

// Sets the saved status again and keeps it in the buffer, so a later refresh
// repeats it rather than the rankings text.
void RestoreSavedStatus() {
  Global* global = Global::Existing();
  if (global == nullptr) return;
  // The call below is handed the same buffer the text lives in, so it reads from a copy; copying
  // back afterwards leaves the saved text there whatever the call wrote.
  char saved[Global::kPresenceTextSize];
  std::memcpy(saved, global->presenceText, sizeof saved);
  SetRichPresenceStatus(saved, global->presenceText);
  std::memcpy(global->presenceText, saved, sizeof saved);
}

const SaveData* Progress() {
  Global* global = Global::Existing();
  return global != nullptr ? &global->Progress() : nullptr;
}

bool MessageShown() { return scenes::LayerHolds(WarningMessage::kLayer, WarningMessage::kSceneId); }

bool LoggedOn() {
  // No user interface counts as logged off, so the log-off countdown also runs when Steam is not
  // available.
  compat::steam::ISteamUser* user = compat::steam::SteamUser();
  return user != nullptr && user->BLoggedOn();
}

}  // namespace

// The stats interface is fetched only here. If it is null now, PostUpdate treats the screen as
// logged off for its whole life, even with the user logged on.
CLeaderboards::CLeaderboards(bool embedded) : embedded_(embedded), userStats_(compat::steam::SteamUserStats()) {}

CLeaderboards::~CLeaderboards() {
  // Exit may already have run; a second pass finds the pointers empty and changes nothing.
  Exit();
  // A screen that was never initialised has saved no status and must not set one.
  if (presenceSaved_) {
    RestoreSavedStatus();
  }
}

int CLeaderboards::Init(int boardId, const char* /*text*/) {
  TakeMapSettings();
  const SaveData* save = Progress();
  const bool hardBoardsOpen = save != nullptr && save->doriTarnOpen != 0;
  guide_ = std::make_unique<OperateExpl>(hardBoardsOpen ? kGuideKindHard : kGuideKind, kGuideValue);
  SaveStatusAndShowRankings();
  presenceSaved_ = true;
  StartFirstWorker(boardId);
  state_ = kOpening;
  windowStep_ = 0;
  return 0;
}

void CLeaderboards::TakeMapSettings() {
  // Inside the hero mode the screen borrows the root's stage list and shows
  // the boards of the difficulty being played.
  const bool heroRootRuns = DoriLayerRuns(1, kDoriRootSceneId);
  const SaveData* save = Progress();
  // The save's hard flag counts only inside the hero mode; opened from elsewhere, the screen
  // starts on the normal boards.
  hard_ = heroRootRuns && save != nullptr && save->hard_mode != 0;
  mapSettings_ = heroRootRuns ? leaderboards::HeroMapSettings() : nullptr;
  // Also taken when the hero mode runs but lends no list. ownMapSettings_ holds only a list the
  // screen must delete; a borrowed one is merely forgotten in Exit.
  if (mapSettings_ == nullptr) {
    ownMapSettings_ = std::make_unique<CCscvTable>();
    LoadMapSettings(*ownMapSettings_);
    mapSettings_ = ownMapSettings_.get();
  }
}

void CLeaderboards::StartFirstWorker(int boardId) {
  const int32_t hard = hard_ ? 1 : 0;
  if (boardId >= boardid::kFirstVersusMap && boardId <= boardid::kLastVersusMap) {
    auto worker = std::make_unique<FriendsLbWorkerMultiMode>(this, guide_.get());
    // The worker counts maps from 0, so board id 152 becomes map 2.
    worker->SetBoard(boardId - boardid::kFirstVersusMap, hard);
    worker_ = std::move(worker);
  } else {
    auto worker = std::make_unique<FriendsLbWorkerSingleMode>(this, guide_.get());
    if (boardId <= boardid::kLastStage) {
      worker->SetBoard(boardId, hard);
    } else if (boardId == boardid::kFirstCourse) {
      worker->SetBoard(ILbWorker::kSelectorCourseA, hard);
    } else if (boardId == boardid::kSecondCourse) {
      worker->SetBoardNormal(ILbWorker::kSelectorCourseB);
    } else {
      // Ids without a page of their own here, such as 61 to 99, 102 to 149 or 1000, open on stage
      // 0.
      worker->SetBoard(0, hard);
    }
    worker_ = std::move(worker);
  }
  // A worker may hand over while it is set up; the screen shows the one handed over.
  if (pending_ != nullptr) {
    // The worker just built is dropped without being started.
    StartPendingWorker();
  } else {
    worker_->Start();
  }
}

void CLeaderboards::StartPendingWorker() {
  // The old worker is deleted by this assignment, before the new one starts. The move also leaves
  // pending_ null, so the same worker is not started again next frame.
  worker_ = std::move(pending_);
  worker_->Start();
}

// Only stores the successor, since the caller may be the running worker: swapping here would
// delete it while its own method is still executing. A second call before the swap replaces the
// first successor.
void CLeaderboards::SetPendingWorker(std::unique_ptr<ILbWorker> worker) { pending_ = std::move(worker); }

int CLeaderboards::Exit() {
  ownMapSettings_.reset();
  mapSettings_ = nullptr;
  pending_.reset();
  worker_.reset();
  // Freed after the workers, which were given a plain pointer to it.
  guide_.reset();
  return 0;
}

int CLeaderboards::Update() {
  switch (state_) {
    case kOpening:
      // Opening lasts kWindowSteps + 1 updates: one for each step, then one that only changes the
      // state.
      if (windowStep_ < kWindowSteps) {
        ++windowStep_;
      } else {
        state_ = kRunning;
      }
      break;
    case kRunning:
      if (worker_ != nullptr) {
        // True means the worker is finished. pending_ is looked at afterwards, so a worker can
        // finish and hand over in the same frame; without a successor, the next frame can begin
        // closing.
        if (worker_->Update()) {
          worker_.reset();
        }
        if (pending_ != nullptr) {
          StartPendingWorker();
        }
      } else if (!MessageShown()) {
        // A message still on its layer holds this back, so the window stays behind it until it is
        // gone.
        state_ = kClosing;
      }
      break;
    case kClosing:
      if (windowStep_ > 0) {
        --windowStep_;
      } else {
        state_ = kFinished;
        // An embedded screen touches no layer. The LayerHolds test keeps a standalone one from
        // emptying a layer that another scene has already taken.
        if (!embedded_ && scenes::LayerHolds(kLayer, kSceneId)) {
          scenes::RequestScene(WarningMessage::kLayer, kEmptySceneId, 0, "");
          scenes::RequestScene(kLayer, kEmptySceneId, 0, "");
        }
      }
      break;
    default:
      break;
  }
  return 0;
}

int CLeaderboards::PostUpdate() {
  // A message suspends the check but not the clock: loggedOffSince_ is kept, so time logged off
  // under a message counts once the check resumes.
  if (worker_ == nullptr || MessageShown()) {
    return 0;
  }
  if (userStats_ != nullptr && LoggedOn()) {
    // One logged-on frame ends the countdown, so short interruptions never add up.
    loggedOffSeen_ = false;
    return 0;
  }
  const uint32_t now = compat::timeGetTime();
  if (!loggedOffSeen_) {
    loggedOffSeen_ = true;
    loggedOffSince_ = now;
    return 0;
  }
  if (now - loggedOffSince_ < kLoggedOffLimitMs) {
    return 0;
  }
  int page = kLoggedOffPage;
  if (DoriLayerRuns(1, kDoriRootSceneId) && scenes::LayerHolds(2, kWorldMapSceneId)) {
    page = leaderboards::StageSelectPanelState() == 1 ? kStageSelectPanelPage : kStageSelectOtherPage;
  }
  scenes::RequestScene(WarningMessage::kLayer, WarningMessage::kSceneId, page, "");
  // Only the worker goes. Update then waits for the message to disappear before closing, and this
  // watch stays quiet because it needs a worker.
  worker_.reset();
  return 0;
}

int CLeaderboards::Draw() {
  if (state_ == kOpening || state_ == kClosing) {
    DrawWindow();
  } else if (state_ == kRunning) {
    // The slot must be filled before its width is measured. A title 200 wide starts at 640 - 100 =
    // 540, which centres it on 640.
    SetTextSlot(0, GetTextById(kTitleText), kBoardsTitleSlot, 0, 0.0f, 0);
    const float titleX = kTitleX - static_cast<float>(GetTextSlotWidth(kBoardsTitleSlot)) / 2.0f;
    DrawTextSlot(kBoardsTitleSlot, titleX, kBoardsTitleY, kTitleDepth, 1.0f, colour::kWhite);
    DrawWindow();
    if (guide_ != nullptr) {
      guide_->Activate();
    }
    if (worker_ != nullptr) {
      worker_->Draw();
    }
  }
  return 0;
}

int CLeaderboards::PostDraw() {
  // Limited to the running state, so no text is drawn over a window that is still growing or
  // shrinking.
  if (state_ == kRunning && worker_ != nullptr) {
    worker_->DrawWindowTexts();
  }
  return 0;
}

void CLeaderboards::DrawWindow() const {
  Global* global = Global::Existing();
  CSystemUI* ui = global != nullptr ? global->systemUI : nullptr;
  if (ui == nullptr || windowStep_ <= 0) {
    return;
  }
  // Both sides scale with the step and the corner moves back by half the size, so the window grows
  // out of a fixed centre; at half the steps it is half as wide and half as high.
  const float width = kWindowWidth * static_cast<float>(windowStep_) / kWindowSteps;
  const float height = kWindowHeight * static_cast<float>(windowStep_) / kWindowSteps;
  const int part = IsClassicLook() ? kClassicWindowPart : kWindowPart;
  ui->DrawWindow(CSystemUI::kSwitchable, part, kWindowX - width / 2.0f, kWindowY - height / 2.0f, kWindowDepth, width,
                 height, colour::kWhite);
}

const char* CLeaderboards::BoardTitle(int selector) const { return FindBoardTitle(mapSettings_, selector); }

const char* CLeaderboards::FindBoardTitle(const CCscvTable* mapSettings, int selector) {
  // The stage list holds the stages 0-60 first, then the courses, then the
  // versus maps; the walk never leaves the list.
  const uint32_t count = MapSettingCount(mapSettings);
  if (selector >= 0 && selector <= ILbWorker::kSelectorCourseB) {
    // Stage selectors equal their map ids and course A is translated to 100. Course B is not
    // translated: it is found through the test for 101 below.
    const int32_t wanted = selector == ILbWorker::kSelectorCourseA ? boardid::kFirstCourse : selector;
    for (uint32_t i = 0; i < count; ++i) {
      const tagCscvMapSetting* record = MapSettingAt(mapSettings, i);
      // Record 101 also ends the walk for the other selectors, so one with no match before it gets
      // that record's name and never reaches the versus maps.
      if (record->id == wanted || record->id == boardid::kSecondCourse) {
        return record->name;
      }
    }
  } else if (selector >= ILbWorker::kSelectorFirstMap && selector < ILbWorker::kSelectorRanked) {
    const int32_t wanted = selector - ILbWorker::kSelectorFirstMap + boardid::kFirstVersusMap;
    // Starts at index 61, past the stage rows. The third map's selector gives wanted = 152; a list
    // too short to hold it falls through to null.
    for (uint32_t i = boardid::kLastStage + 1; i < count; ++i) {
      const tagCscvMapSetting* record = MapSettingAt(mapSettings, i);
      if (record->id == wanted) {
        return record->name;
      }
    }
  }
  // Negative selectors and those from kSelectorRanked up are not searched for, so callers must be
  // ready for null.
  return nullptr;
}
