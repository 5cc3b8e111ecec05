// The online session's menu: its four entries, its own options and leaderboard children, the close request and its drawing.
#include "modes/dori/menu/GameMultiPauseMenu.h"

#include <algorithm>
#include <iterator>

#include "modes/dori/DoriText.h"
#include "modes/dori/menu/GamePauseEquip.h"
#include "modes/dori/menu/MultiBackMainMenu.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/OperateExpl.h"
#include "runtime/ui/system/SystemMenu.h"

namespace {

// Texts of the rows, in entry-list order.
constexpr int kOnlineRowTexts[] = {138, 8, 6, 160};
constexpr int32_t kOnlineEntryCodes[] = {StageSystemMenu::kClose, StageSystemMenu::kOptions,
                                         StageSystemMenu::kLeaderboards, StageSystemMenu::kBackToTitle};
constexpr int kOnlineEntries = static_cast<int>(std::size(kOnlineEntryCodes));
constexpr int32_t kOnlineWidth = 366;
constexpr int32_t kOnlineHeight = 304;
constexpr int32_t kOnlineClassicWidth = 332;
constexpr int32_t kOnlineClassicHeight = 272;
// A window wider than at rest moves right of the centre, to keep clear of the equipment page.
constexpr float kWideRight = 823.0f;
constexpr float kClassicWideRight = 807.0f;
// Options left through their last row close the menu too.
constexpr int kOptionsLeftByLastRow = 1;

// Layer 3 shows a scene of its own (a layer never asked for one holds none).
bool OverlaySceneRuns() {
  CSeqManagerMeta* layers = scenes::Layers();
  if (layers == nullptr) return false;
  const int scene = layers->Layer(3).currentSceneId;
  return scene != 0 && scene != kSceneEmpty;
}

}  // namespace

GameMultiPauseMenu::GameMultiPauseMenu() {
  GameMultiPauseMenu::SetTexts();
  const bool classic = LookFlag();
  width = classic ? kOnlineClassicWidth : kOnlineWidth;
  height = classic ? kOnlineClassicHeight : kOnlineHeight;
  GameMultiPauseMenu::MeasureWidth();
  const int32_t restWidth = classic ? kOnlineClassicWidth : kOnlineWidth;
  centreX_ = width <= restWidth ? kCentreX
                                : (classic ? kClassicWideRight : kWideRight) - static_cast<float>(width) / 2.0f;
}

GameMultiPauseMenu::~GameMultiPauseMenu() {
  question_.reset();
  leaderboards_.Close();
  options_.Close();
  equip_.reset();
  for (int row = 0; row < kOnlineEntries; ++row) SetTextSlot(0, "", kFirstOwnRowSlot + row, 0, 0.0f, 0);
}

void GameMultiPauseMenu::SetTexts() {
  for (int row = 0; row < kOnlineEntries; ++row) {
    SetTextSlot(0, GetTextById(kOnlineRowTexts[row]), kFirstOwnRowSlot + row, 0, 0.0f, 0);
  }
  SetTextSlot(0, dori::kCursorGlyph, kCursorSlot, 0, 0.0f, 0);
}

void GameMultiPauseMenu::MeasureWidth() {
  for (int row = 0; row < kOnlineEntries; ++row) {
    width = std::max(width, GetTextSlotWidth(kFirstOwnRowSlot + row) + TextMargin());
  }
}

void GameMultiPauseMenu::BuildEntryList() {
  entryCount_ = kOnlineEntries;
  std::copy(std::begin(kOnlineEntryCodes), std::end(kOnlineEntryCodes), entries_);
}

void GameMultiPauseMenu::Open(int32_t stage) {
  StageSystemMenu::Open(stage);
  if (equip_ == nullptr) equip_ = std::make_unique<GamePauseEquip>();
  equip_->Reset();
  equip_->SlideIn();
}

void GameMultiPauseMenu::Decide() {
  switch (EntryAt(cursor_)) {
    case kOptions:
      // The options run beside the rows: the menu itself stays at rest.
      options_.Open(MenuChildScene::kOptionsScene, 0);
      PlaySE(CSoundMgr::kDecide);
      break;
    case kLeaderboards:
      // Online the player is logged on: the boards open without the notice.
      leaderboards_.Open(MenuChildScene::kLeaderboardScene, stage_);
      break;
    case kBackToTitle:
      question_ = std::make_unique<MultiBackMainMenu>();
      question_->Open();
      PlaySE(CSoundMgr::kDecide);
      break;
    default:
      StageSystemMenu::Decide();
      break;
  }
}

bool GameMultiPauseMenu::CheckReturn() {
  if (OverlayShowing()) return true;
  return StageSystemMenu::CheckReturn();
}

bool GameMultiPauseMenu::UpdateLeaderboards() {
  // Asked to close, the browser leaves at once: the session it shows is over.
  if (closeRequest_) {
    leaderboards_.Close();
    return false;
  }
  leaderboards_.Step(true);
  return true;
}

bool GameMultiPauseMenu::UpdateOptions() {
  if (closeRequest_) {
    options_.Close();
    return false;
  }
  int result = 0;
  if (options_.Step(false, &result) && result == kOptionsLeftByLastRow) {
    BeginClose();
    if (equip_ != nullptr) equip_->SlideOut();
  }
  return true;
}

bool GameMultiPauseMenu::Update() {
  if (equip_ != nullptr) equip_->UpdateSlide();
  if (leaderboards_.Running()) return UpdateLeaderboards();
  if (options_.Running()) return UpdateOptions();
  if (closeRequest_) return false;
  // Another scene over the play (a notice, the leaderboard scene) takes the input.
  if (OverlaySceneRuns()) return true;
  if (slideState == kOpen && question_ != nullptr) {
    if (CheckReturn()) return true;
    if (question_->Update()) {
      if (guide_ != nullptr) guide_->SetKind(kGuideKind, 0);
      return true;
    }
    question_.reset();
  }
  const int32_t before = slideState;
  const bool running = StageSystemMenu::Update();
  // Closing from rest (close, cancel or the pause key) takes the page out too.
  if (before == kOpen && slideState == kClosing && equip_ != nullptr) equip_->SlideOut();
  return running;
}

void GameMultiPauseMenu::Draw() {
  if (leaderboards_.Running()) {
    leaderboards_.Draw();
  } else {
    options_.Draw();
  }
  DrawBackdrop();
  if (equip_ != nullptr) equip_->Draw();
  const int32_t w = DrawnWidth();
  const int32_t h = DrawnHeight();
  CSystemUI* ui = Global::Existing() != nullptr ? Global::GetInstance()->systemUI : nullptr;
  if (ui != nullptr && (w > 0 || h > 0)) {
    ui->DrawWindow(CSystemUI::kSwitchable, kWindowFirstPart, centreX_ - static_cast<float>(w) / 2.0f,
                   kCentreY - static_cast<float>(h) / 2.0f, kWindowDepth, static_cast<float>(w),
                   static_cast<float>(h), kWindowColour);
  }
  if (slideState == kOpen) {
    SetTexts();
    DrawRows(kFirstOwnRowSlot, centreX_);
  }
  if (question_ != nullptr) question_->Draw();
}
