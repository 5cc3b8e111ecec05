// The pop-up system menu.
#include "runtime/ui/system/CGeneralSystemMenu.h"

#include <algorithm>

#include "platform/graphics/Colours.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSelectMenu.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/OperateExpl.h"
#include "runtime/ui/system/SystemMenu.h"

namespace {

// Runs a pop-up menu whose rows resume the game, request a save scene or raise a confirmation. Row
// texts go into shared text slots first, because the layout measures them to find the window's
// width. Each frame Update moves the window's growth on, then hands the frame to the confirmation
// while there is one, and otherwise turns keys into a cursor move, Decide or Cancel. Closing only
// starts there: Update reports false when the shrinking has ended, and Destruct then gives back
// the slots and the music.
constexpr int kRowTexts[] = {138, 28, 160};
// Slots the menu may have filled: rows, mark and the spare ones up to 14, and 18.
constexpr int kClearedSlots[] = {8, 9, 10, 11, 12, 13, 14, 18};
constexpr float kWidth = 366.0f;
constexpr float kHeight = 208.0f;
constexpr float kClassicWidth = 334.0f;
constexpr float kClassicHeight = 176.0f;
constexpr float kMargin = 128.0f;
constexpr float kClassicMargin = 96.0f;
constexpr uint32_t kSelectedRow = 0xFFE5E5E5u;
constexpr uint32_t kOtherRow = 0xFF666666u;
constexpr float kHalfLine = 21.0f;
constexpr int kSaveLayer = 3;
constexpr int kOverlayLayer = 4;

}  // namespace

CGeneralSystemMenu::CGeneralSystemMenu() {
  // Virtual calls made in a constructor stay in this class, so a derived menu's own SetupTexts and
  // RowCount take no part here.
  SetupTexts();
  const bool classic = LookFlag();
  fullWidth = classic ? kClassicWidth : kWidth;
  fullHeight = classic ? kClassicHeight : kHeight;
  Layout();
  StartOpening(kDepth);
}

CGeneralSystemMenu::~CGeneralSystemMenu() { Destruct(); }

void CGeneralSystemMenu::SetupTexts() {
  for (int row = 0; row < RowCount(); ++row) {
    SetTextSlot(1, GetTextById(kRowTexts[row]), kFirstRowSlot + row, 0, 0.0f, 0);
  }
  SetTextSlot(0, kCursorMark, kMarkSlot, 0, 0.0f, 0);
}

void CGeneralSystemMenu::Layout() {
  int widest = 0;
  for (int row = 0; row < RowCount(); ++row) widest = std::max(widest, GetTextSlotWidth(kFirstRowSlot + row));
  const float margin = LookFlag() ? kClassicMargin : kMargin;
  // The width only grows: a widest row of 300 with the margin of 128 turns 366 into 428, while a
  // row of 200 leaves 366.
  fullWidth = std::max(fullWidth, static_cast<float>(widest) + margin);
}

void CGeneralSystemMenu::Open() {
  Global::GetInstance()->SetBgmPause(0);
  StartOpening(kDepth);
  cursor = kResume;
  guide_ = std::make_unique<OperateExpl>(kGuideKind, kDepth);
}

bool CGeneralSystemMenu::Update() {
  Advance();
  // The window has already advanced, so it can finish closing behind the save menu, but neither
  // the keys nor the confirmation are handled.
  if (IsSaveMenuOpen()) return !IsClosed();
  if (select_ != nullptr) {
    if (!select_->Update()) {
      select_.reset();
      // The menu grows again from nothing, with the cursor still on the row that raised the
      // confirmation.
      StartOpening(kDepth);
    }
    return true;
  }
  // A closing menu reads no keys, so a row cannot be decided a second time while the window
  // shrinks.
  if (!IsShowing()) return !IsClosed();

  const Keys keys = ReadKeys();
  const int rows = RowCount();
  if (rows > 0 && (keys.up || keys.down)) {
    // Adding rows - 1 steps back without going negative: up from row 0 of 3 gives (0 + 2) % 3 = 2.
    cursor = (cursor + (keys.up ? rows - 1 : 1)) % rows;
    PlaySE(CSoundMgr::kCursor);
  }
  if (keys.decide) {
    Decide();
  } else if (keys.cancel) {
    Cancel();
  }
  return !IsClosed();
}

void CGeneralSystemMenu::Decide() {
  PlaySE(CSoundMgr::kDecide);
  switch (cursor) {
    case kResume:
      StartClosing();  // the owner resumes once it sees the menu closed
      break;
    case kSave: {
      scenes::EmptyLayer(kOverlayLayer);
      // A negative selection brings up the save menu scene, any other the autosave scene.
      scenes::RequestScene(kSaveLayer, SaveMenuSelection() < 0 ? kSceneSaveMenu : kSceneAutosave);
      StartClosing();
      break;
    }
    case kReturnToTitle:
      select_ = std::make_unique<CSelectMenu>();
      break;
    default:
      break;
  }
}

void CGeneralSystemMenu::Cancel() {
  PlaySE(CSoundMgr::kCancel);
  Global::GetInstance()->SetBgmPause(1);
  StartClosing();
}

void CGeneralSystemMenu::Destruct() {
  for (int slot : kClearedSlots) SetTextSlot(0, "", slot, 0, 0.0f, 0);
  select_.reset();
  guide_.reset();
  // This also runs from the destructor, when there may be no Global left, hence Existing and the
  // null test.
  if (Global* global = Global::Existing()) global->SetBgmPause(1);
}

float CGeneralSystemMenu::RowY(int row) const {
  // Centres the rows as a block: three rows 48 apart stand at 360 - 48 - 21 = 291, then 339 and
  // 387.
  return kCentreY + (static_cast<float>(row) - static_cast<float>(RowCount() - 1) / 2.0f) * kRowStep - kHalfLine;
}

void CGeneralSystemMenu::DrawRows() {
  SetupTexts();  // the layout may have been switched since the last frame
  const float textDepth = depth + 1.0f;
  for (int row = 0; row < RowCount(); ++row) {
    const int slot = kFirstRowSlot + row;
    DrawTextSlot(slot, CentredTextX(slot), RowY(row), textDepth, 1.0f, row == cursor ? kSelectedRow : kOtherRow);
  }
  if (cursor >= 0 && cursor < RowCount()) {
    DrawTextSlot(kMarkSlot, CentredTextX(kFirstRowSlot + cursor) - kRowStep, RowY(cursor), textDepth, 1.0f,
                 colour::kWhite);
  }
}

void CGeneralSystemMenu::Draw() {
  Global& global = *Global::GetInstance();
  // The menu is laid out for the large screen; a small layout returns afterwards.
  const bool small = global.smallLayout != 0;
  // Has to be paired with ReapplyLayout at the end, so nothing in between may return early.
  if (small) global.SuspendSmallLayout();
  if (CSystemUI* ui = global.systemUI; ui != nullptr && width > 0.0f && height > 0.0f) {
    ui->DrawWindowRect(0, Left(), Top(), depth, width, height, colour::kWhite);
  }
  DrawMenuBackdrop(*this);
  // The row texts are drawn at full scale, so they wait until the window has reached its full
  // size.
  if (IsOpen()) DrawRows();
  if (select_ != nullptr) select_->Draw();
  if (guide_ != nullptr) guide_->Activate();
  if (small) global.ReapplyLayout();
}
