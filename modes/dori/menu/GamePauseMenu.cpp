// The pause menu's rows, input, children and drawing.
#include "modes/dori/menu/GamePauseMenu.h"

#include <algorithm>

#include "modes/dori/DoriText.h"
#include "modes/dori/menu/BackMainMenu.h"
#include "modes/dori/menu/BackQuestMenu.h"
#include "modes/dori/menu/GamePauseEquip.h"
#include "modes/dori/menu/GamePauseLog.h"
#include "modes/dori/menu/RetrySelectMenu.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqMimicry.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"

namespace {

using dori::kCursorGlyph;
// The pause of the game: 0 pauses (music at volume 1), 1 resumes.
constexpr int kPause = 0;
constexpr int kResumeMusic = 1;
// The window's base size for seven rows, in the new and the classic look.
constexpr int32_t kBaseWidthNew = 366;
constexpr int32_t kBaseHeightNew = 450;
constexpr int32_t kBaseWidthClassic = 334;
constexpr int32_t kBaseHeightClassic = 418;
constexpr float kCursorIndentNew = 26.0f;
// The rows take text slots from 0 up; the menu clears 0 to 8 when it goes.
constexpr int kLastRowSlot = 8;

// An action not named here gets the title row's text, 160, so a new row needs its own case.
int RowText(int32_t action) {
  switch (action) {
    case GamePauseMenu::kResume:
      return 138;
    case GamePauseMenu::kOptions:
      return 8;
    case GamePauseMenu::kLeaderboards:
      return 6;
    case GamePauseMenu::kMessageLog:
      return 265;
    case GamePauseMenu::kRetry:
      return 168;
    case GamePauseMenu::kWorldMap:
      return 169;
    default:
      return 160;
  }
}

void PauseGame(int mode) {
  if (Global* global = Global::Existing()) global->SetBgmPause(mode);
}

}  // namespace

// The order matters: the list decides how many texts are set, and Layout measures those texts in
// their slots. The pause asked for here is lifted in the destructor.
GamePauseMenu::GamePauseMenu(bool otherMode) : otherMode_(otherMode) {
  BuildEntryList();
  SetTexts();
  Layout();
  PauseGame(kPause);
  slideState = kOpening;
}

// The slots do not belong to the menu, so its texts are emptied by hand. A running child gets its
// Exit through Close, and the pages go before the game resumes.
GamePauseMenu::~GamePauseMenu() {
  for (int slot = 0; slot <= kLastRowSlot; ++slot) SetTextSlot(0, "", slot, 0, 0.0f, 0);
  SetTextSlot(0, "", kCursorSlot, 0, 0.0f, 0);
  question_.reset();
  child_.Close();
  log_.reset();
  equip_.reset();
  PauseGame(kResumeMusic);
}

// cursor is left alone, so the caller can set it beforehand. The list comes out as the constructor
// measured it, since otherMode_ does not change, and Layout need not run again.
void GamePauseMenu::Open(int32_t stage) {
  equip_ = std::make_unique<GamePauseEquip>();
  equip_->Reset();
  equip_->SlideIn();
  BeginOpening();
  noticePending_ = false;
  BuildEntryList();
  stage_ = stage;
}

// A row's index is also its text slot and its place on screen; entries_ maps it to the action.
// Seven rows result, or six without the world map.
void GamePauseMenu::BuildEntryList() {
  entryCount_ = 0;
  for (int32_t action : {kResume, kOptions, kLeaderboards, kMessageLog, kRetry, kWorldMap, kTitle}) {
    if (action == kWorldMap && otherMode_) continue;
    entries_[entryCount_++] = action;
  }
}

void GamePauseMenu::SetTexts() {
  for (int row = 0; row < entryCount_; ++row) SetTextSlot(0, GetTextById(RowText(entries_[row])), row, 0, 0.0f, 0);
  SetTextSlot(0, kCursorGlyph, kCursorSlot, 0, 0.0f, 0);
}

void GamePauseMenu::Layout() {
  const bool classic = LookFlag();
  const int32_t baseWidth = classic ? kBaseWidthClassic : kBaseWidthNew;
  height = (classic ? kBaseHeightClassic : kBaseHeightNew) - (otherMode_ ? static_cast<int32_t>(kRowStep) : 0);
  width = baseWidth;
  // The slots have to hold the texts by now. If a row needs 400 against a base of 366, the centre
  // moves 17 to the left and the right edge stays at kCentreX + 183.
  for (int row = 0; row < entryCount_; ++row) width = std::max(width, GetTextSlotWidth(row) + TextMargin());
  // A wider window grows to the left: its right edge stays put.
  centreX_ = width > baseWidth ? kCentreX + static_cast<float>(baseWidth) / 2.0f - static_cast<float>(width) / 2.0f
                               : kCentreX;
}

// Only the options and the leaderboards have a running state of their own; a question or the log
// runs inside kOpen, through UpdateAtRest. The equipment page is stepped first and in every state,
// so it can slide while a child or the log is up.
int GamePauseMenu::Update() {
  if (equip_) equip_->UpdateSlide();
  switch (slideState) {
    case kOpening:
      if (StepWait()) slideState = kOpen;
      return 0;
    case kClosing:
      return StepWait() ? 1 : 0;
    case kOpen:
      UpdateAtRest();
      return 0;
    case kOptionsRunning: {
      int result = 0;
      // Step also reports true when there is no scene; result then keeps its 0 and the menu
      // returns to rest.
      if (child_.Step(false, &result)) {
        // Leaving the options through their last row leaves the pause too.
        if (result == 1) {
          Close(false);
        } else {
          slideState = kOpen;
        }
      }
      return 0;
    }
    case kLeaderboardsRunning:
      if (child_.Step(true, nullptr)) slideState = kOpen;
      return 0;
    default:
      return 0;
  }
}

bool GamePauseMenu::CheckReturn() {
  if (OverlayShowing()) return true;
  return MenuChildScene::ReopenAfterNotice(&noticePending_, EntryAt(cursor) == kLeaderboards, stage_);
}

void GamePauseMenu::UpdateAtRest() {
  if (CheckReturn()) return;
  if (question_) {
    // The two reports have opposite senses: the question's Update is true while it goes on, the
    // log's once it has closed. When either ends, the rows read the keys in the same frame.
    if (question_->Update()) return;
    question_.reset();
  }
  if (log_) {
    if (!log_->Update()) return;
    log_.reset();
    if (equip_) equip_->SlideIn();
  }
  const MenuKeys keys = ReadMenuKeys();
  MoveCursor(&cursor, entryCount_, keys);
  if (keys.decide) {
    Decide();
  } else if (keys.cancel || keys.pause) {
    Close(true);
  }
}

void GamePauseMenu::Close(bool playCancel) {
  if (equip_) equip_->SlideOut();
  if (playCancel) PlaySE(CSoundMgr::kCancel);
  BeginClosing();
}

void GamePauseMenu::OpenQuestion(std::unique_ptr<SelectYesNoMenu> question) {
  question_ = std::move(question);
  question_->Open();
  PlaySE(CSoundMgr::kDecide);
}

void GamePauseMenu::Decide() {
  // Each decision drops an earlier notice; OpenLeaderboards below may set the flag anew, so the
  // reset comes first.
  noticePending_ = false;
  switch (EntryAt(cursor)) {
    case kResume:
      BeginClosing();
      PlaySE(CSoundMgr::kDecide);
      break;
    case kOptions:
      PlaySE(CSoundMgr::kDecide);
      if (child_.Open(MenuChildScene::kOptionsScene, 0)) slideState = kOptionsRunning;
      break;
    case kLeaderboards:
      PlaySE(CSoundMgr::kDecide);
      // False means a notice was requested or no scene was made; the menu then stays at rest,
      // where CheckReturn can follow up the notice.
      if (child_.OpenLeaderboards(stage_, &noticePending_)) slideState = kLeaderboardsRunning;
      break;
    case kMessageLog:
      if (equip_) equip_->SlideOut();
      log_ = std::make_unique<GamePauseLog>();
      log_->Build();
      PlaySE(CSoundMgr::kDecide);
      break;
    case kRetry:
      OpenQuestion(std::make_unique<RetrySelectMenu>());
      break;
    case kWorldMap:
      OpenQuestion(std::make_unique<BackQuestMenu>());
      break;
    case kTitle:
      OpenQuestion(std::make_unique<BackMainMenu>());
      break;
    default:
      break;
  }
}

void GamePauseMenu::Draw() {
  DrawBackdrop();
  if (equip_) equip_->Draw();
  if (log_) {
    // The log takes the place of the window, rows and question; only the backdrop and the
    // equipment page, which may still be sliding out, are drawn with it.
    log_->Draw();
    return;
  }
  child_.Draw();
  const int32_t drawnWidth = DrawnWidth();
  const int32_t drawnHeight = DrawnHeight();
  Global* global = Global::Existing();
  CSystemUI* ui = global != nullptr ? global->systemUI : nullptr;
  if (ui != nullptr && (drawnWidth != 0 || drawnHeight != 0)) {
    ui->DrawWindow(CSystemUI::kSwitchable, kWindowFirstPart, centreX_ - static_cast<float>(drawnWidth) / 2.0f,
                   kCentreY - static_cast<float>(drawnHeight) / 2.0f, kDepth, static_cast<float>(drawnWidth),
                   static_cast<float>(drawnHeight), kWindowColour);
  }
  if (slideState != kClosing && slideState != kOpening) {
    // Setting the texts again every frame keeps the rows right even if a child has used the same
    // slots.
    SetTexts();
    DrawRows();
  }
  if (question_) question_->Draw();
}

void GamePauseMenu::DrawRows() {
  const float textDepth = kDepth + 1.0f;
  // Seven rows start 3.5 steps above the centre and six start 3 above, so the block stays centred.
  const float top = kCentreY - kRowStep / 2.0f * static_cast<float>(entryCount_);
  const float cursorX = centreX_ - static_cast<float>(width) / 2.0f + (LookFlag() ? 0.0f : kCursorIndentNew);
  for (int row = 0; row < entryCount_; ++row) {
    const float y = top + kRowStep * static_cast<float>(row);
    const bool selected = row == cursor;
    DrawTextSlot(row, centreX_ - static_cast<float>(GetTextSlotWidth(row)) / 2.0f, y, textDepth, 1.0f,
                 MenuRowColour(selected));
    if (selected) DrawTextSlot(kCursorSlot, cursorX, y, textDepth, 1.0f, MenuRowColour(true));
  }
}
