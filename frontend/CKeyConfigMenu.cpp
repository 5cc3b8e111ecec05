// The key configuration page: its rows of functions, capture of keys and controller buttons, the glyph switch and the autosave on leaving.
#include "frontend/CKeyConfigMenu.h"

#include <algorithm>
#include <cstdio>

#include "frontend/DoriZemraLoadData.h"
#include "frontend/TitleMenuParts.h"
#include "platform/file/DataPackSlots.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/Global.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CGeneralWindow.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/OperateExpl.h"

namespace {

// These four-odd numbers are text table ids for GetTextById, a different range from the slot
// numbers the header lists.
constexpr int kFinishCaption = 137;
constexpr int kDefaultsCaption = 332;
constexpr int kEnterText = 413;
constexpr int kSpaceText = 414;
constexpr int kButtonText = 412;
constexpr int kTriggerText = 415;
// FormatKey compares these codes with the assigned key, because neither character would be
// readable when printed with %c.
constexpr uint8_t kEnterKey = 13;
constexpr uint8_t kSpaceKey = 32;
constexpr uint32_t kDefaultsFont = 1;
// Draw subtracts half the opened height from this, so the top row moves up from here as the window
// grows.
constexpr int kKeyFirstRowY = 336;
// The row: glyph column, then key column, then the controller column.
constexpr int kRowFixedWidth = 176;
// These three offsets take 116 of the 176 in kRowFixedWidth; the remaining 60 lie to the right of
// the controller column.
constexpr int kIconIndent = 36;
constexpr int kKeyAfterIcon = 48;
constexpr int kPadAfterKey = 32;
constexpr int kTextSize = 256;

struct RowLayout {
  int function;
  // A system UI part, or a 32 x 32 cut of the sheet at (cutX, cutY) when part is -1.
  int part;
  float cutX;
  float cutY;
};

// The index is the row number on screen, and the functions are not in numeric order: row 3 edits
// function 3 and row 4 edits function 2. Row 7 has no part, so its glyph is the square from (288,
// 320) to (320, 352) of the sheet.
constexpr RowLayout kRowLayout[CKeyConfigMenu::kRows] = {
    {CKeyConfigMenu::kNoFunction, -1, 0.0f, 0.0f},
    {0, 37, 0.0f, 0.0f},
    {1, 36, 0.0f, 0.0f},
    {3, 38, 0.0f, 0.0f},
    {2, 35, 0.0f, 0.0f},
    {4, 44, 0.0f, 0.0f},
    {5, 45, 0.0f, 0.0f},
    {10, -1, 288.0f, 320.0f},
    {11, -1, 320.0f, 320.0f},
    {7, 48, 0.0f, 0.0f},
    {6, 47, 0.0f, 0.0f},
    {CKeyConfigMenu::kNoFunction, -1, 0.0f, 0.0f},
};
constexpr float kCutSize = 32.0f;

// The controller column: "L" and "R" for the trigger axis, else the button number.
void FormatButton(char (&text)[kTextSize], int32_t button) {
  if (button == CWin32Input::kPadZBelow || button == CWin32Input::kPadZAbove) {
    std::snprintf(text, sizeof text, "%s| %s|", GetTextById(kTriggerText), button == CWin32Input::kPadZBelow ? "R" : "L");
  } else {
    // At least two digits are printed, so buttons 0 to 99 all take the same number of characters:
    // button 3 ends in "| 03|".
    std::snprintf(text, sizeof text, "%s| %02d|", GetTextById(kButtonText), static_cast<int>(button));
  }
}

// The key column: Enter and Space by name, any other key by its character.
void FormatKey(char (&text)[kTextSize], uint8_t key) {
  if (key == kEnterKey) {
    std::snprintf(text, sizeof text, "%s", GetTextById(kEnterText));
  } else if (key == kSpaceKey) {
    std::snprintf(text, sizeof text, "%s", GetTextById(kSpaceText));
  } else {
    std::snprintf(text, sizeof text, "|%c|", static_cast<char>(key));
  }
}

// The widest of some texts laid out in one slot.
int WidestIn(int slot, const char* first, const char* second) {
  // The width is read back from the slot, so the first text must be measured before the second
  // replaces it. The slot keeps the second text until SetRowTexts fills it again.
  SetTextSlot(0, first, slot, 0, 0.0f, 0);
  const int a = GetTextSlotWidth(slot);
  SetTextSlot(0, second, slot, 0, 0.0f, 0);
  return std::max(a, GetTextSlotWidth(slot));
}

}  // namespace

// Rows outside the table are answered here without reading it; rows 0 and 11 get kNoFunction from
// their own entries.
int CKeyConfigMenu::FunctionOfRow(int row) {
  return row >= 0 && row < kRows ? kRowLayout[row].function : kNoFunction;
}

CKeyConfigMenu::CKeyConfigMenu(uint8_t embedded) : SavingOptionPage(embedded) {}

CKeyConfigMenu::~CKeyConfigMenu() = default;

// SetTexts comes first because the caption widths are read from the slots it fills. The window
// takes the largest of the minimum width, the two captions with their margin, and the row of
// columns.
int CKeyConfigMenu::Init(int, const char*) {
  SetTexts();
  width_ = std::max({kMinWidth, GetTextSlotWidth(kFinishSlot) + titlemenu::kCaptionMargin,
                     GetTextSlotWidth(kDefaultsSlot) + titlemenu::kCaptionMargin});
  const int keyColumn = WidestIn(kKeySlot, GetTextById(kEnterText), GetTextById(kSpaceText));
  char numbered[kTextSize];
  char trigger[kTextSize];
  // Button 0 stands in for the numbered form and one trigger direction for the other form, so the
  // column is measured once and not for each assignment.
  FormatButton(numbered, 0);
  FormatButton(trigger, CWin32Input::kPadZBelow);
  const int buttonColumn = WidestIn(kButtonSlot, numbered, trigger);
  const int rowWidth = keyColumn + kRowFixedWidth + buttonColumn;
  width_ = std::max(width_, rowWidth);
  // The columns are centred by their own width, not the window's, so they stay in the middle when
  // a caption makes the window wider. With a key column of 80, keyX_ is iconX_ + 48 and padX_ is
  // keyX_ + 112.
  iconX_ = (CWin32Graphics::kScreenWidth - rowWidth) / 2 + kIconIndent;
  keyX_ = iconX_ + kKeyAfterIcon;
  padX_ = keyX_ + keyColumn + kPadAfterKey;
  guide_ = std::make_unique<OperateExpl>(kGuideKind, kGuideDepth);
  return 0;
}

int CKeyConfigMenu::Exit() {
  // This range takes in the finish caption and the shared key and button slots. The defaults
  // caption and the cursor mark have higher numbers and are cleared one by one below.
  for (int slot = kFinishSlot; slot <= 10; ++slot) SetTextSlotF("", 0, slot, 0.0f, 0);
  // The defaults caption lives outside 1 to 10; left set it would linger.
  SetTextSlotF("", 0, kDefaultsSlot, 0.0f, 0);
  SetTextSlotF("", 0, kCursorSlot, 0.0f, 0);
  EndAutoSave();
  // Init makes a new guide, so the page can be initialised again after this; Draw checks for null
  // in between.
  guide_.reset();
  return 0;
}

// One move a frame, then the row just reached acts. There is no cancel: the
// page is left through its first row, which saves.
void CKeyConfigMenu::Edit() {
  const CGeneralWindow::Keys keys = CGeneralWindow::ReadKeys();
  // Left and right are looked at only when the cursor did not move, so one frame never both
  // changes the row and flips the glyphs.
  if (!titlemenu::MoveCursor(cursor_, kRows, keys) &&
      (CGeneralWindow::Repeated(logical_key::kLeft) || CGeneralWindow::Repeated(logical_key::kRight))) {
    FlipControllerType();
  }
  switch (cursor_) {
    case kFinishRow:
      if (!keys.decide) break;
      PlaySE(CSoundMgr::kDecide);
      Leave(true);
      break;
    case kDefaultsRow:
      if (!keys.decide) break;
      PlaySE(CSoundMgr::kDecide);
      CWin32Input::Instance().ResetKeyLayout();
      break;
    default:
      // A function row needs no decide key: capture runs on each frame the cursor rests there, for
      // that row's function.
      CWin32Input::Instance().CaptureKey(FunctionOfRow(cursor_));
      break;
  }
}

void CKeyConfigMenu::FlipControllerType() {
  Global* global = Global::Existing();
  if (global != nullptr) {
    int16_t& type = global->Progress().controllerType;
    // The reference writes straight into the progress data. Any value other than the pad type
    // becomes the pad type, and the pad type becomes 0.
    type = type == kControllerTypePad ? 0 : kControllerTypePad;
  }
  PlaySE(CSoundMgr::kCursor);
  // The new type is already stored at this point, since the pack and the sheet follow it. The
  // packs are released only after both slots have been loaded.
  LoadCommonLanguagePack();
  LoadTextureFile(kSystemSheet, kSheetSlot);
  LoadTextureFile(kSystemSheet, kLargeSheetSlot);
  ReleaseDataPacks();
}

int CKeyConfigMenu::PostDraw() {
  PostDrawAutoSave();
  return 0;
}

void CKeyConfigMenu::SetTexts() {
  // Init needs these texts for measuring, and Draw sets them again on each frame that shows the
  // rows.
  SetTextSlot(0, GetTextById(kFinishCaption), kFinishSlot, 0, 0.0f, 0);
  SetTextSlot(kDefaultsFont, GetTextById(kDefaultsCaption), kDefaultsSlot, 0, 0.0f, 0);
  SetTextSlot(0, titlemenu::kCursorMark, kCursorSlot, 0, 0.0f, 0);
}

// All ten function rows share one key slot and one button slot, so a row must be drawn before this
// is called for the next one.
void CKeyConfigMenu::SetRowTexts(int row) {
  const int function = FunctionOfRow(row);
  if (function == kNoFunction) return;
  uint8_t key = 0;
  int32_t button = 0;
  CWin32Input::Instance().GetKeyAssignment(function, &key, &button);
  char text[kTextSize];
  FormatKey(text, key);
  SetTextSlot(0, text, kKeySlot, 0, 0.0f, 0);
  FormatButton(text, button);
  SetTextSlot(0, text, kButtonSlot, 0, 0.0f, 0);
}

int CKeyConfigMenu::Draw() {
  DrawOpeningWindow(width_, height_, yOffset_);
  if (guide_ != nullptr) guide_->Activate();
  DrawAutoSave();
  // The window, guide and autosave are handled in every state, but the rows appear only while
  // editing or saving.
  if (CurrentState() != kEditing && CurrentState() != kSaving) return 0;
  SetTexts();
  const int w = OpenedSize(width_);
  // Both sizes come from OpenedSize, so the rows and the cursor mark keep to the window's current
  // edges.
  const int top = kKeyFirstRowY - OpenedSize(height_) / 2;
  DrawTextSlot(kCursorSlot, static_cast<float>(titlemenu::kCentreX - w / 2),
               static_cast<float>(top + kRowHeight * cursor_), kTextDepth, 1.0f, kChosenColour);
  for (int row = 0; row < kRows; ++row) DrawRow(row, top, row == cursor_ ? kChosenColour : kOtherColour);
  return 0;
}

void CKeyConfigMenu::DrawRow(int row, int top, uint32_t colour) {
  const auto y = static_cast<float>(top + kRowHeight * row);
  // The two caption rows have no glyph or columns; each is a single text centred by its own width.
  if (row == kFinishRow || row == kDefaultsRow) {
    const int slot = row == kFinishRow ? kFinishSlot : kDefaultsSlot;
    DrawTextSlot(slot, CGeneralWindow::CentredTextX(slot), y, kTextDepth, 1.0f, colour);
    return;
  }
  DrawGlyph(row, y, colour);
  SetRowTexts(row);
  DrawTextSlot(kKeySlot, static_cast<float>(keyX_), y, kTextDepth, 1.0f, colour);
  DrawTextSlot(kButtonSlot, static_cast<float>(padX_), y, kTextDepth, 1.0f, colour);
}

void CKeyConfigMenu::DrawGlyph(int row, float y, uint32_t colour) const {
  Global* global = Global::Existing();
  if (global == nullptr || global->systemUI == nullptr) return;
  // DrawRow returns early for rows 0 and 11, so only rows 1 to 10 get here and the index needs no
  // check.
  const RowLayout& layout = kRowLayout[row];
  const auto x = static_cast<float>(iconX_);
  if (layout.part >= 0) {
    global->systemUI->DrawPart(layout.part, colour, x, y, 1.0f, 1.0f, kTextDepth);
  } else {
    global->systemUI->DrawSheetRect(x, y, kTextDepth, {layout.cutX, layout.cutY, kCutSize, kCutSize},
                                    {0.0f, 0.0f, kCutSize, kCutSize}, kChosenColour);
  }
}
