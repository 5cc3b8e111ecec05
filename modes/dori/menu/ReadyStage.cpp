// The world map's stage-ready panel: its rows, input, start fade and the download of the ghost it races.
#include "modes/dori/menu/ReadyStage.h"

#include <algorithm>

#include "compat/steam/ISteamUser.h"
#include "compat/steam/SteamApi.h"
#include "modes/dori/DoriLayers.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/GhostRaceServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"

namespace {

using dori::kMessageLayer;
// Width beside the widest row, and beside the ghost race's label for its on/off text.
constexpr int32_t kRowMargin = 64;
constexpr int32_t kGhostLabelMargin = 192;
constexpr int32_t kGhostRowSpread = 128;
constexpr uint32_t kWhiteWindow = 0xFFFFFFFFu;

// The persona name of the board row's player; "" when Steam cannot say.
const char* PersonaOf(const compat::steam::LeaderboardEntry_t& entry) {
  // Either the friends interface or the name can be null. Both end as "", so the ghost source is
  // never handed a null name.
  const compat::steam::ISteamFriends* friends = compat::steam::SteamFriends();
  const char* name = friends != nullptr ? friends->GetFriendPersonaName(entry.m_steamIDUser) : nullptr;
  return name != nullptr ? name : "";
}

}  // namespace

// Without a Global the answer is false, so the ghost race is still offered.
bool ReadyStage::HardMode() {
  Global* global = Global::Existing();
  return global != nullptr && global->Progress().hard_mode != 0;
}

// Both are defined here because the header only forward declares FriendsBoard, and the unique_ptr
// needs the full type to delete it.
ReadyStage::ReadyStage() = default;

ReadyStage::~ReadyStage() = default;

void ReadyStage::Open(bool wanted, int32_t stage) {
  stageNumber = stage;
  friendsBoard.reset();
  // The old board is reset first, so it is destroyed before the new one is made.
  friendsBoard = MakeGhostFriendsBoard();
  BeginOpening();
  ghostOn = wanted && !HardMode();
  CheckGhostToggle();
  // Taken after the CheckGhostToggle hook, so an override can still change the offer. From here on
  // the row's presence is fixed: toggling ghostOn later changes its text but does not remove the
  // row.
  ghostShown = ghostOn;
  started = false;
  // A panel opened again starts without the last start's download.
  downloadRequested = false;
  downloadStep = kIdle;
  cursor = 0;
  // The slots must hold their texts before the widths below are measured.
  SetTexts();
  height = ghostShown ? kHeightWithGhost : kHeightWithoutGhost;
  // With row texts 100, 150 and 90 wide this gives 150 + 64 = 214. A ghost label of 60 needs 60 +
  // 192 = 252 and then decides the width.
  int32_t widest = std::max({GetTextSlotWidth(kStartSlot), GetTextSlotWidth(kSecondSlot), GetTextSlotWidth(kFourthSlot)});
  widest += kRowMargin;
  if (ghostShown) widest = std::max(widest, GetTextSlotWidth(kThirdSlot) + kGhostLabelMargin);
  width = widest;
}

void ReadyStage::CheckGhostToggle() {}

int32_t ReadyStage::Rows() const { return ghostShown ? 4 : 3; }

// Must agree with Rows: with the ghost row hidden, index 2 is already the back row.
ReadyStage::Row ReadyStage::RowAt(int32_t index) const {
  switch (index) {
    case 0: return kStartRow;
    case 1: return kStatusRow;
    case 2: return ghostShown ? kGhostRow : kBackRow;
    default: return kBackRow;
  }
}

int ReadyStage::SlotOf(Row row) const {
  switch (row) {
    case kStartRow: return kStartSlot;
    case kStatusRow: return kSecondSlot;
    case kGhostRow: return kThirdSlot;
    default: return kFourthSlot;
  }
}

// The order of the tests matters. A started panel only waits for its fade, a sliding one only
// animates, and a requested download takes the place of the input, so the player cannot move or
// cancel during it.
int32_t ReadyStage::Update() {
  if (started) return StartedResult();
  if (slideState != kOpen) return AnimateResult();
  CheckGhostToggle();
  if (downloadRequested) {
    UpdateGhostDownload();
    return kRunning;
  }
  TakeInput();
  return kRunning;
}

int32_t ReadyStage::StartedResult() const {
  if (CPostSeq::FadeRunning() || cursor != 0) return kRunning;
  // UpdateGhostDownload no longer runs once started is set, so downloadStep still holds how the
  // download ended. It is kIdle when the ghost race was off, which gives kStartWithoutGhost.
  return downloadStep == kGhostReady && ghostOn ? kStartWithGhost : kStartWithoutGhost;
}

int32_t ReadyStage::AnimateResult() {
  if (Animate() != Step::kClosed) return kRunning;
  // The cursor still tells which row closed the panel. Decide on row 1 leaves it at 1 and gives
  // kStatus; cancel with four rows set it to 4, which is out of range and gives kBackedOut.
  return cursor >= 0 && cursor < Rows() && RowAt(cursor) == kStatusRow ? kStatus : kBackedOut;
}

void ReadyStage::TakeInput() {
  const MenuKeys keys = ReadMenuKeys();
  // The cursor moves first, so a decide in the same frame acts on the row just reached. Decide
  // also wins over cancel.
  MoveCursor(&cursor, Rows(), keys);
  if (keys.decide) {
    Decide();
  } else if (keys.cancel) {
    // Past the last row: the close answers "back" whatever row was chosen.
    cursor = Rows();
    PlaySE(CSoundMgr::kCancel);
    BeginClosing();
  }
}

void ReadyStage::Decide() {
  switch (RowAt(cursor)) {
    case kStartRow:
      Start(true);
      break;
    case kGhostRow:
      PlaySE(CSoundMgr::kDecide);
      // No text is written here: DrawPanel refills the slots on each draw at rest, so the new
      // state shows by itself.
      ghostOn = !ghostOn;
      break;
    // Status and back both just close; AnimateResult tells them apart once the slide has ended.
    default:
      PlaySE(CSoundMgr::kDecide);
      BeginClosing();
      break;
  }
}

void ReadyStage::Start(bool playSound) {
  if (GhostStoreExists()) SetGhostReferenceTime(kDefaultReferenceMs);
  if (playSound) PlaySE(CSoundMgr::kDecide);
  // The source is emptied before the branch, so a start without the ghost race does not keep the
  // previous opponent.
  SetGhostRaceSource("", compat::steam::k_UGCHandleInvalid, kDefaultReferenceMs);
  if (!ghostOn) {
    StartFade();
    return;
  }
  // From the next update on, this sends Update to UpdateGhostDownload.
  downloadRequested = true;
  if (friendsBoard != nullptr && friendsBoard->Request(stageNumber, false)) {
    ShowMessage(kDownloadingMessage);
    downloadStep = kWaitBoard;
  } else {
    // Without a board or an accepted request no message is shown; the next update goes straight to
    // the fade.
    downloadStep = kNoGhost;
  }
}

void ReadyStage::StartFade() {
  scenes::FadeToBlack(kFadeFrames);
  started = true;
}

void ReadyStage::ShowMessage(int message) { scenes::RequestScene(kMessageLayer, kMessageBoxSceneId, message); }

void ReadyStage::UpdateGhostDownload() {
  switch (downloadStep) {
    case kWaitBoard:
      // A null board passes through here and is treated in kReadBoard like a board without
      // entries.
      if (friendsBoard == nullptr || friendsBoard->Update()) downloadStep = kReadBoard;
      break;
    case kReadBoard: {
      if (friendsBoard != nullptr && !friendsBoard->Update()) break;
      const FriendsBoard::LeaderboardEntry_t* first = friendsBoard != nullptr ? friendsBoard->GetFirstEntry() : nullptr;
      // Cleared before the outcome is known, so the buffers are reset whether or not a new
      // download follows.
      ResetGhostRaceBuffers();
      if (first == nullptr) {
        ShowMessage(kNoGhostMessage);
        downloadStep = kWaitMessage;
      } else if (first->m_nGlobalRank < 1) {
        ShowMessage(kNoGhostMessage);
        downloadStep = kWaitMessage;
        SetGhostRaceDefaultTime();
      } else {
        SetGhostRaceSource(PersonaOf(*first), first->m_hUGC, first->m_nScore);
        RequestGhostRaceDownload(stageNumber);
        downloadStep = kWaitGhost;
      }
      // Once the board is down, the player's own row sets the time to beat.
      const FriendsBoard::LeaderboardEntry_t* mine = friendsBoard != nullptr ? friendsBoard->GetMyEntry() : nullptr;
      // Runs after all three outcomes above. A ranked own row with score 95000 sets 95000; a
      // missing row or rank 0 sets 420000.
      SetGhostReferenceTime(mine != nullptr && mine->m_nGlobalRank > 0 ? mine->m_nScore : kDefaultReferenceMs);
      break;
    }
    case kWaitGhost:
      // The load result is only asked for once the queue has drained.
      if (!GhostRaceQueueEmpty()) break;
      if (!GhostStoreExists() || GhostRaceLoadFailed()) {
        ShowMessage(kLoadFailedMessage);
        downloadStep = kWaitMessage;
      } else if (!GhostRaceSample(0, nullptr, nullptr, nullptr)) {
        ShowMessage(kNoSampleMessage);
        downloadStep = kWaitMessage;
      } else {
        // Takes the downloading message away before the fade. The failing branches show their own
        // message and wait for it instead.
        scenes::EmptyLayer(kMessageLayer);
        downloadStep = kGhostReady;
      }
      break;
    case kGhostReady:
    case kNoGhost:
      // The step is left as it is, because StartedResult reads it after the fade.
      StartFade();
      break;
    case kWaitMessage:
      // Once the message box is gone the stage starts anyway, without the ghost.
      if (!scenes::LayerHolds(kMessageLayer, kMessageBoxSceneId)) downloadStep = kNoGhost;
      break;
    default:
      break;
  }
}

void ReadyStage::SetTexts() {
  SetTextSlot(0, GetTextById(kStartText), kStartSlot, 0, 0.0f, 0);
  SetTextSlot(0, GetTextById(kStatusText), kSecondSlot, 0, 0.0f, 0);
  SetTextSlotF(GetTextById(kGhostText), 0, kThirdSlot, 0.0f, 0);
  SetTextSlot(0, GetTextById(ghostOn ? kGhostOnText : kGhostOffText), kGhostStateSlot, 0, 0.0f, 0);
  SetTextSlot(0, GetTextById(kBackText), kFourthSlot, 0, 0.0f, 0);
  SetTextSlot(0, kMark, kMarkSlot, 0, 0.0f, 0);
}

void ReadyStage::Draw() { DrawPanel(); }

void ReadyStage::DrawPanel() {
  const int32_t drawnWidth = DrawnWidth();
  const int32_t drawnHeight = DrawnHeight();
  CSystemUI* ui = Global::Existing() != nullptr ? Global::Existing()->systemUI : nullptr;
  if (ui != nullptr && (drawnWidth > 0 || drawnHeight > 0)) {
    ui->DrawWindowRect(0, kCentreX - static_cast<float>(drawnWidth) / 2.0f,
                       kCentreY - static_cast<float>(drawnHeight) / 2.0f, kDepth, static_cast<float>(drawnWidth),
                       static_cast<float>(drawnHeight), kWhiteWindow);
  }
  // The rows are laid out from the full width and height, so they would not fit the window while
  // it slides.
  if (slideState != kOpen) return;
  SetTexts();
  const float left = kCentreX - static_cast<float>(width) / 2.0f;
  // A height of 176 gives 360 - 88 = 272, with rows at 272, 320, 368 and 416. A height of 128
  // starts at 296.
  const float top = kCentreY - static_cast<float>(height / 2);
  const float textDepth = kDepth + 1.0f;
  for (int32_t index = 0; index < Rows(); ++index) {
    const float y = top + kRowStep * static_cast<float>(index);
    const bool selected = index == cursor;
    const uint32_t colour = PanelRowColour(selected);
    // The mark stands at the window's left edge, while the row texts are centred.
    if (selected) DrawTextSlot(kMarkSlot, left, y, textDepth, 1.0f, colour);
    const Row row = RowAt(index);
    const int slot = SlotOf(row);
    if (row == kGhostRow) {
      // The label and the on/off text take the two ends of a centred span. A label 100 wide gives
      // 228, so the label starts 114 left of the centre and the state text ends 114 right of it.
      const float half = static_cast<float>(GetTextSlotWidth(slot) + kGhostRowSpread) / 2.0f;
      DrawTextSlot(slot, kCentreX - half, y, textDepth, 1.0f, colour);
      DrawTextSlot(kGhostStateSlot, kCentreX + half - static_cast<float>(GetTextSlotWidth(kGhostStateSlot)), y, textDepth,
                   1.0f, colour);
    } else {
      DrawTextSlot(slot, kCentreX - static_cast<float>(GetTextSlotWidth(slot)) / 2.0f, y, textDepth, 1.0f, colour);
    }
  }
}
