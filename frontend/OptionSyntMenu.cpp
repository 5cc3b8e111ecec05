// The options menu: its rows, the window that shrinks away while a page runs inside it, and the pages it can open.
#include "frontend/OptionSyntMenu.h"

#include <algorithm>
#include <new>

#include "frontend/CKeyConfigMenu.h"
#include "frontend/COptionMenu.h"
#include "frontend/Credit.h"
#include "frontend/OptionControlMenu.h"
#include "frontend/OptionHowtoMenu.h"
#include "frontend/TitleMenuParts.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CGeneralWindow.h"
#include "runtime/ui/system/OperateExpl.h"

namespace {

// Runs a menu that is either a scene or a page of another menu, and itself hosts further pages.
// Update moves through a state: the window opens, the player chooses, the window closes, and then
// either the chosen page runs in its place or the menu leaves. Closing the window thus serves two
// ends, kept apart by the state. While a page runs, Update and Draw are handed to it; when it
// finishes it is destroyed and the window opens again.
constexpr int kRowCaption[OptionSyntMenu::kAllRows] = {135, 136, 401, 137, 336, 138};
// Indexed by row like the captions, so both tables must keep the order of the Row enum; row 2, for
// example, is captioned by text 401 and opens scene 94.
constexpr int kRowPage[OptionSyntMenu::kAllRows] = {91, 92, 94, 11, 93, kSceneEmpty};
constexpr int kSyntFirstRowY = 368;

template <class Page>
std::unique_ptr<CSeqMimicry> MakeEmbedded() {
  // The argument 1 marks the page as embedded, and the nothrow form turns a failed allocation into
  // null, which OpenPage handles.
  return std::unique_ptr<CSeqMimicry>(new (std::nothrow) Page(1));
}

}  // namespace

std::unique_ptr<CSeqMimicry> MakeEmbeddedOptionPage(int sceneId) {
  switch (sceneId) {
    case OptionHowtoMenu::kSceneId: return MakeEmbedded<OptionHowtoMenu>();
    case OptionControlMenu::kSceneId: return MakeEmbedded<OptionControlMenu>();
    case COptionMenu::kSceneId: return MakeEmbedded<COptionMenu>();
    case CKeyConfigMenu::kSceneId: return MakeEmbedded<CKeyConfigMenu>();
    case Credit::kSceneId: return MakeEmbedded<Credit>();
    default: return nullptr;
  }
}

int OptionSyntMenu::PageSceneOf(int row) { return row >= 0 && row < kAllRows ? kRowPage[row] : kSceneEmpty; }

OptionSyntMenu::OptionSyntMenu(uint8_t embedded) : EmbeddablePage(embedded) {}

OptionSyntMenu::~OptionSyntMenu() = default;

int OptionSyntMenu::Init(int, const char*) {
  // With five rows the leave row, index 5, is the one that drops out, leaving cancel as the way to
  // close.
  rows_ = scenes::LayerHolds(kRootLayer, kHeroRootScene) ? kAllRows : kRowsOutsideHero;
  // The captions must be in their slots before the loop below measures them.
  SetTexts();
  width_ = 0;
  for (int row = 0; row < rows_; ++row)
    width_ = std::max(width_, GetTextSlotWidth(kFirstRowSlot + row) + titlemenu::kCaptionMargin);
  height_ = rows_ * kRowHeight;
  result_ = kCancelled;
  guide_ = std::make_unique<OperateExpl>(kGuideKind, kGuideDepth);
  return 0;
}

int OptionSyntMenu::Exit() {
  for (int row = 0; row < kAllRows; ++row) SetTextSlotF("", 0, kFirstRowSlot + row, 0.0f, 0);
  SetTextSlotF("", 0, kCursorSlot, 0.0f, 0);
  guide_.reset();
  return 0;
}

int OptionSyntMenu::Update() {
  switch (state_) {
    case kOpening:
      if (!StepOpening()) break;
      state_ = kChoosing;
      UpdateChoosing();
      break;
    case kChoosing:
      UpdateChoosing();
      break;
    case kClosingToPage:
      if (StepClosing()) OpenPage();
      break;
    case kPageRunning:
      RunPage();
      break;
    case kClosing:
      UpdateClosing();
      return IsFinished() ? result_ : 0;
    default:
      break;
  }
  return 0;
}

void OptionSyntMenu::UpdateChoosing() {
  const CGeneralWindow::Keys keys = CGeneralWindow::ReadKeys();
  titlemenu::MoveCursor(cursor_, rows_, keys);
  if (keys.decide) {
    PlaySE(CSoundMgr::kDecide);
    if (cursor_ == kLeave) {
      result_ = kLeft;
      nextId_ = kSceneEmpty;
      state_ = kClosing;
    } else {
      // Holds the page to build until OpenPage reads it; the two ways of closing the menu store
      // the empty scene instead.
      nextId_ = PageSceneOf(cursor_);
      state_ = kClosingToPage;
    }
  } else if (keys.cancel) {
    PlaySE(CSoundMgr::kCancel);
    result_ = kCancelled;
    nextId_ = kSceneEmpty;
    state_ = kClosing;
  }
}

// A page that cannot be made leaves the menu as it was: the window grows back.
void OptionSyntMenu::OpenPage() {
  page_ = MakeEmbeddedOptionPage(nextId_);
  if (page_ == nullptr) {
    state_ = kOpening;
    return;
  }
  page_->Init(0, "");
  state_ = kPageRunning;
}

void OptionSyntMenu::RunPage() {
  if (page_ == nullptr) {
    state_ = kOpening;
    return;
  }
  page_->Update();
  if (!page_->IsFinished()) return;
  page_->Exit();
  page_.reset();
  SetFrame(0);
  state_ = kOpening;
}

void OptionSyntMenu::UpdateClosing() {
  if (!StepClosing()) return;
  LeaveAsScene(nextId_);
}

// The window is also closed just before a page opens, so the state has to be checked too.
bool OptionSyntMenu::IsFinished() { return state_ == kClosing && Closed(); }

bool OptionSyntMenu::IsSaving() { return state_ == kPageRunning && page_ != nullptr && page_->IsNestedOpen(); }

void OptionSyntMenu::SetTexts() {
  for (int row = 0; row < rows_ && row < kAllRows; ++row) {
    SetTextSlot(0, GetTextById(kRowCaption[row]), kFirstRowSlot + row, 0, 0.0f, 0);
  }
  SetTextSlot(0, titlemenu::kCursorMark, kCursorSlot, 0, 0.0f, 0);
}

int OptionSyntMenu::Draw() {
  if (state_ == kPageRunning) {
    if (page_ != nullptr) page_->Draw();
    return 0;
  }
  DrawOpeningWindow(width_, height_);
  if (guide_ != nullptr) guide_->Activate();
  if (state_ != kChoosing) return 0;
  // Refilled because a page may have emptied them: the picture pages clear text slots 0 to 3 on
  // exit, which include the captions of the first three rows.
  SetTexts();
  // The block of rows is centred on y 368, so six rows start half a row higher than five.
  const int top = kSyntFirstRowY - height_ / 2;
  for (int row = 0; row < rows_; ++row) {
    const int slot = kFirstRowSlot + row;
    DrawTextSlot(slot, CGeneralWindow::CentredTextX(slot), static_cast<float>(top + kRowHeight * row), kTextDepth, 1.0f,
                 row == cursor_ ? kChosenColour : kOtherColour);
  }
  DrawTextSlot(kCursorSlot, static_cast<float>(titlemenu::kCentreX - width_ / 2),
               static_cast<float>(top + kRowHeight * cursor_), kTextDepth, 1.0f, kChosenColour);
  return 0;
}
