// The world map's system menu: its entries, its children (options, leaderboards) and its drawing.
#include "modes/dori/menu/StageSystemMenu.h"

#include <algorithm>

#include "modes/dori/DoriText.h"
#include "modes/dori/menu/BackMainMenu.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/OperateExpl.h"
#include "runtime/ui/system/SystemMenu.h"

namespace {

using dori::kCursorGlyph;
// Texts of the entries, in entry-list order (codes 0, 2, 3, 4, 5).
constexpr int kEntryTexts[] = {138, 8, 6, 28, 160};
// Row i of this list takes its text from kEntryTexts[i], so both arrays must keep the same order
// and length. Their five entries fit the kMaxEntries places of entries_.
constexpr int32_t kEntryCodes[] = {StageSystemMenu::kClose, StageSystemMenu::kOptions, StageSystemMenu::kLeaderboards,
                                   StageSystemMenu::kSave, StageSystemMenu::kBackToTitle};
constexpr int kEntries = static_cast<int>(std::size(kEntryCodes));
// Full size at rest, by look.
constexpr int32_t kWidth = 366;
constexpr int32_t kHeight = 352;
constexpr int32_t kClassicWidth = 334;
constexpr int32_t kClassicHeight = 320;
// The cursor glyph stands this far inside the window's left edge in the new look.
constexpr float kCursorInset = 26.0f;
// Options left through their last row close the menu too.
constexpr int kOptionsLeft = 1;

}  // namespace

// The texts go in first because MeasureWidth reads the widths back from the slots. The calls name
// this class outright, as an override in a derived class cannot run during construction.
StageSystemMenu::StageSystemMenu() {
  StageSystemMenu::SetTexts();
  width = LookFlag() ? kClassicWidth : kWidth;
  height = LookFlag() ? kClassicHeight : kHeight;
  StageSystemMenu::MeasureWidth();
  slideState = kOpening;
}

// Empties slots 8 to 14 and the cursor slot 18, more than the five rows fill.
StageSystemMenu::~StageSystemMenu() {
  for (int slot = kFirstRowSlot; slot <= kLastOwnSlot; ++slot) SetTextSlot(0, "", slot, 0, 0.0f, 0);
  SetTextSlot(0, "", kCursorSlot, 0, 0.0f, 0);
  question_.reset();
  child_.Close();
  guide_.reset();
  // Undoes the SetBgmPause(0) of Open, also when the menu is destroyed without having been closed.
  if (Global* global = Global::Existing()) global->SetBgmPause(1);
}

void StageSystemMenu::SetTexts() {
  for (int row = 0; row < kEntries; ++row) SetTextSlot(0, GetTextById(kEntryTexts[row]), kFirstRowSlot + row, 0, 0.0f, 0);
  SetTextSlot(0, kCursorGlyph, kCursorSlot, 0, 0.0f, 0);
}

// Can only widen: the look's base width set in the constructor is the minimum.
void StageSystemMenu::MeasureWidth() {
  for (int row = 0; row < kEntries; ++row) width = std::max(width, GetTextSlotWidth(kFirstRowSlot + row) + TextMargin());
}

void StageSystemMenu::BuildEntryList() {
  entryCount_ = kEntries;
  std::copy(std::begin(kEntryCodes), std::end(kEntryCodes), entries_);
}

// Entries are rebuilt but cursor_ is not touched, so the menu reopens on the row it was left on.
// Clearing noticePending_ stops a notice from an earlier opening from bringing up the
// leaderboards.
void StageSystemMenu::Open(int32_t stage) {
  if (Global* global = Global::Existing()) global->SetBgmPause(0);
  BeginOpening();
  noticePending_ = false;
  BuildEntryList();
  stage_ = stage;
  guide_ = std::make_unique<OperateExpl>(kGuideKind, kGuideDepth);
}

// Only starts the animation; Update reports false later, when Animate returns kClosed.
void StageSystemMenu::BeginClose() {
  if (Global* global = Global::Existing()) global->SetBgmPause(1);
  BeginClosing();
}

// Works on the entry code, not the row number, so the list can change without touching the switch.
// A cursor outside the list gives -1 and does nothing.
void StageSystemMenu::Decide() {
  switch (EntryAt(cursor_)) {
    case kClose:
      BeginClose();
      PlaySE(CSoundMgr::kDecide);
      break;
    case kOptions:
      PlaySE(CSoundMgr::kDecide);
      // The state changes only if the child really opened; otherwise the menu stays at rest and
      // keeps taking keys.
      if (child_.Open(MenuChildScene::kOptionsScene, 0)) slideState = kOptionsRunning;
      break;
    case kLeaderboards:
      PlaySE(CSoundMgr::kDecide);
      // noticePending_ is handed over by address, and CheckReturn passes it on to
      // ReopenAfterNotice in later updates.
      if (child_.OpenLeaderboards(stage_, &noticePending_)) slideState = kLeaderboardsRunning;
      break;
    case kSave:
      PlaySE(CSoundMgr::kDecide);
      // Equipment is stored only while the quest is on layer 1 with the world map on layer 2. The
      // save menu is requested in either case, after that step.
      if (scenes::LayerHolds(1, kSceneDoriZemra) && scenes::LayerHolds(2, kWorldMapSceneId)) {
        if (auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find())) root->SaveEquipment();
      }
      RequestSaveMenu();
      break;
    case kBackToTitle:
      // The question takes over the input from the next update on, because UpdateAtRest runs it
      // ahead of the menu's own keys.
      question_ = std::make_unique<BackMainMenu>();
      question_->Open();
      PlaySE(CSoundMgr::kDecide);
      break;
    default:
      break;
  }
}

bool StageSystemMenu::CheckReturn() {
  if (OverlayShowing()) return true;
  return MenuChildScene::ReopenAfterNotice(&noticePending_, EntryAt(cursor_) == kLeaderboards, stage_);
}

bool StageSystemMenu::Update() {
  switch (slideState) {
    case kOpening:
      Animate();
      return true;
    case kClosing:
      return Animate() != Step::kClosed;
    case kOpen:
      UpdateAtRest();
      return true;
    case kOptionsRunning:
    case kLeaderboardsRunning:
      UpdateChild();
      return true;
    default:
      return true;
  }
}

// Input passes three gates in order: CheckReturn, an open question, then the menu's keys. When the
// question ends, it is dropped and the same update goes on to the keys.
void StageSystemMenu::UpdateAtRest() {
  if (CheckReturn()) return;
  if (question_ != nullptr) {
    if (question_->Update()) return;
    question_.reset();
  }
  const MenuKeys keys = ReadMenuKeys();
  // The cursor moves before decide is looked at, so both keys in one update act on the new row.
  // Decide also wins over cancel and pause.
  MoveCursor(&cursor_, entryCount_, keys);
  if (keys.decide) {
    Decide();
  } else if (keys.cancel || keys.pause) {
    PlaySE(CSoundMgr::kCancel);
    BeginClose();
  }
}

void StageSystemMenu::UpdateChild() {
  // The leaderboard browser also runs its logged-off watch (its PostUpdate).
  int result = 0;
  if (!child_.Step(slideState == kLeaderboardsRunning, &result)) return;
  // Must be read before slideState is reset on the next line. The same result from the
  // leaderboards leaves the menu open.
  const bool leftOptions = slideState == kOptionsRunning && result == kOptionsLeft;
  slideState = kOpen;
  if (leftOptions) BeginClose();
}

void StageSystemMenu::DrawRows(int firstSlot, float centreX) const {
  const float textDepth = kWindowDepth + 1.0f;
  // Five rows start 24 * 5 = 120 above the centre.
  const float top = kCentreY - 24.0f * static_cast<float>(entryCount_);
  const float left = centreX - static_cast<float>(DrawnWidth()) / 2.0f + (LookFlag() ? 0.0f : kCursorInset);
  for (int32_t row = 0; row < entryCount_; ++row) {
    const int slot = firstSlot + row;
    const float y = top + kRowStep * static_cast<float>(row);
    const bool selected = row == cursor_;
    DrawTextSlot(slot, centreX - static_cast<float>(GetTextSlotWidth(slot)) / 2.0f, y, textDepth, 1.0f,
                 MenuRowColour(selected));
    if (selected) DrawTextSlot(kCursorSlot, left, y, textDepth, 1.0f, MenuRowColour(true));
  }
}

void StageSystemMenu::Draw() {
  DrawBackdrop();
  if (guide_ != nullptr) guide_->Activate();
  child_.Draw();
  const int32_t w = DrawnWidth();
  const int32_t h = DrawnHeight();
  CSystemUI* ui = Global::Existing() != nullptr ? Global::GetInstance()->systemUI : nullptr;
  if (ui != nullptr && (w > 0 || h > 0)) {
    ui->DrawWindow(CSystemUI::kSwitchable, kWindowFirstPart, kCentreX - static_cast<float>(w) / 2.0f,
                   kCentreY - static_cast<float>(h) / 2.0f, kWindowDepth, static_cast<float>(w),
                   static_cast<float>(h), kWindowColour);
  }
  // A range test on the state numbers, so renumbering the slide states changes when the rows
  // appear. The rows stay drawn while a child runs, states 3 and 4.
  if (slideState >= kOpen && slideState <= kLeaderboardsRunning) {
    // Refilled on each such draw, since DrawRows centres the rows by the widths it reads from
    // these slots.
    SetTexts();
    DrawRows(kFirstRowSlot, kCentreX);
  }
  if (question_ != nullptr) question_->Draw();
}
