// The sound options page: volume rows adjusted with left and right, the reset row, and the autosave when leaving changed.
#include "frontend/COptionMenu.h"

#include <algorithm>

#include "frontend/TitleMenuParts.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/Global.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CGeneralWindow.h"
#include "runtime/ui/system/OperateExpl.h"

namespace {

// These four are text table ids, resolved through GetTextById each time SetTexts fills the slots.
constexpr int kBgmCaption = 150;
constexpr int kSeCaption = 151;
constexpr int kResetCaption = 332;
constexpr int kSaveCaption = 28;
// The volume rows are wider by the six digits at their right.
constexpr int kDigitsWidth = 320;
constexpr int kOptionFirstRowY = 368;
constexpr int kCaptionIndent = 32;
constexpr int kDigitsRightMargin = 32;
constexpr uint32_t kDimChosenColour = 0x3FFFFFFFu;
constexpr uint32_t kDimOtherColour = 0x3F7F7F7Fu;
// The array is sized by kMaxVolume while the strings are listed by hand. Raising kMaxVolume
// without adding strings would leave null pointers at the end, and SetTexts passes every entry on.
constexpr const char* kDigits[COptionMenu::kMaxVolume + 1] = {"0", "1", "2", "3", "4", "5"};
// The font the reset caption is laid out in; every other slot uses 0.
constexpr uint32_t kResetFont = 1;
// Global::SetBgmPause: neither pause nor resume, the state applied again.
constexpr int kReapplyPause = 2;

// Left or right (left first) moves a volume within 0 to 5 with the cursor
// sound; at either end the key is silent. The new volume.
int SteppedVolume(int volume) {
  // Left decides alone when both keys repeat in one frame: at volume 0 the function returns there,
  // without looking at right.
  if (CGeneralWindow::Repeated(logical_key::kLeft)) {
    if (volume <= 0) return volume;
    PlaySE(CSoundMgr::kCursor);
    return volume - 1;
  }
  if (CGeneralWindow::Repeated(logical_key::kRight)) {
    if (volume >= COptionMenu::kMaxVolume) return volume;
    PlaySE(CSoundMgr::kCursor);
    return volume + 1;
  }
  return volume;
}

void SetBgmVolume(int volume) {
  // Without a Global the new volume is dropped.
  if (Global* global = Global::Existing()) global->SetBGMVolume(volume);
}

void SetSeVolume(int volume) {
  if (Global* global = Global::Existing()) global->SetSEVolume(volume);
}

}  // namespace

COptionMenu::COptionMenu(uint8_t embedded) : SavingOptionPage(embedded) {}

COptionMenu::~COptionMenu() = default;

int COptionMenu::Init(int, const char*) {
  // The slots must hold their captions before the loop below can measure them.
  SetTexts();
  width_ = 0;
  // The widest slot decides the width, and the loop relies on the caption slots being numbered 1
  // to 4 without a gap. A volume caption of 200 counts as 520 plus the margin, so it beats a save
  // caption of 400. The save caption takes part although Draw never shows it.
  for (int slot = kBgmSlot; slot <= kSaveSlot; ++slot) {
    const int extra = slot == kBgmSlot || slot == kSeSlot ? kDigitsWidth : 0;
    width_ = std::max(width_, GetTextSlotWidth(slot) + titlemenu::kCaptionMargin + extra);
  }
  height_ = kRows * kRowHeight;
  // These two values are the baseline for IsChanged and are not touched again while the page is
  // open.
  bgmAtEntry_ = GetBGMVolume();
  seAtEntry_ = GetSEVolume();
  Global* global = Global::Existing();
  // This goes straight to the sound manager and not through Global, because the chosen volume
  // itself does not change here, only the level being played.
  if (global != nullptr && global->soundMgr != nullptr) global->soundMgr->SetBGMVolume(bgmAtEntry_);
  guide_ = std::make_unique<OperateExpl>(kVolumeGuideKind, kGuideDepth);
  return 0;
}

int COptionMenu::Exit() {
  // The loop covers slots 1 to 10, the captions and the six digits. The cursor glyph sits apart in
  // slot 18 and needs its own call.
  for (int slot = kBgmSlot; slot < kFirstDigitSlot + kMaxVolume + 1; ++slot) SetTextSlotF("", 0, slot, 0.0f, 0);
  SetTextSlotF("", 0, kCursorSlot, 0.0f, 0);
  EndAutoSave();
  guide_.reset();
  Global* global = Global::Existing();
  // This is the counterpart of the direct volume call in Init: that call bypassed Global, so
  // Global has to apply its pause state again.
  if (global != nullptr && global->soundMgr != nullptr) global->SetBgmPause(kReapplyPause);
  return 0;
}

void COptionMenu::Edit() {
  const CGeneralWindow::Keys keys = CGeneralWindow::ReadKeys();
  // The cursor moves before the switch, so left and right in the same frame already act on the
  // newly chosen row.
  titlemenu::MoveCursor(cursor_, kRows, keys);
  // The guide's mode is read once and handed back with each kind, so changing rows changes the
  // guide's kind but keeps its mode.
  const int mode = guide_ != nullptr ? guide_->Mode() : 0;
  switch (cursor_) {
    case kBgmRow:
      if (guide_ != nullptr) guide_->SetKind(kVolumeGuideKind, mode);
      ChangeBGMVolume();
      break;
    case kSeRow:
      if (guide_ != nullptr) guide_->SetKind(kVolumeGuideKind, mode);
      ChangeSEVolume();
      break;
    default:
      if (guide_ != nullptr) guide_->SetKind(kResetGuideKind, mode);
      // The reset takes effect at once but leaves the page open. The early return means a cancel
      // in the same frame is ignored, and the new volumes count as a change only if they differ
      // from those at entry.
      if (keys.decide) {
        PlaySE(CSoundMgr::kDecide);
        SetBgmVolume(kDefaultVolume);
        SetSeVolume(kDefaultVolume);
        return;
      }
      break;
  }
  if (!keys.cancel) return;
  // Only the end result counts: going from 3 to 4 and back to 3 leaves as unchanged.
  Leave(IsChanged());
  PlaySE(CSoundMgr::kCancel);
}

void COptionMenu::ChangeBGMVolume() {
  const int volume = GetBGMVolume();
  const int stepped = SteppedVolume(volume);
  // The setter is skipped when the volume is at an end or no key was pressed, so Global is not
  // called on idle frames.
  if (stepped != volume) SetBgmVolume(stepped);
}

void COptionMenu::ChangeSEVolume() {
  const int volume = GetSEVolume();
  const int stepped = SteppedVolume(volume);
  if (stepped != volume) SetSeVolume(stepped);
}

bool COptionMenu::IsChanged() const { return GetBGMVolume() != bgmAtEntry_ || GetSEVolume() != seAtEntry_; }

// Init calls this to measure the captions, and Draw calls it again on each editing frame. Digit n
// goes to slot 5 + n, which DrawVolumeRow relies on.
void COptionMenu::SetTexts() {
  SetTextSlot(0, GetTextById(kBgmCaption), kBgmSlot, 0, 0.0f, 0);
  SetTextSlot(0, GetTextById(kSeCaption), kSeSlot, 0, 0.0f, 0);
  SetTextSlot(kResetFont, GetTextById(kResetCaption), kResetSlot, 0, 0.0f, 0);
  SetTextSlot(0, GetTextById(kSaveCaption), kSaveSlot, 0, 0.0f, 0);
  for (int digit = 0; digit <= kMaxVolume; ++digit) SetTextSlot(0, kDigits[digit], kFirstDigitSlot + digit, 0, 0.0f, 0);
  SetTextSlot(0, titlemenu::kCursorMark, kCursorSlot, 0, 0.0f, 0);
}

int COptionMenu::Draw() {
  DrawOpeningWindow(width_, height_);
  if (guide_ != nullptr) guide_->Activate();
  // The window and the guide appear in every state, but the rows are drawn only while editing.
  if (CurrentState() != kEditing) return 0;
  SetTexts();
  const int w = width_;
  // The block of rows is centred on kOptionFirstRowY: with a height of 120 the first row starts at
  // 368 - 60 = 308.
  const int top = kOptionFirstRowY - height_ / 2;
  const int left = titlemenu::kCentreX - w / 2;
  DrawTextSlot(kCursorSlot, static_cast<float>(left), static_cast<float>(top + kRowHeight * cursor_), kTextDepth, 1.0f,
               kChosenColour);
  DrawVolumeRow(kBgmRow, GetBGMVolume(), left, titlemenu::kCentreX + w / 2, top);
  DrawVolumeRow(kSeRow, GetSEVolume(), left, titlemenu::kCentreX + w / 2, top + kRowHeight);
  DrawTextSlot(kResetSlot, CGeneralWindow::CentredTextX(kResetSlot), static_cast<float>(top + 2 * kRowHeight), kTextDepth, 1.0f,
               cursor_ == kResetRow ? kChosenColour : kOtherColour);
  return 0;
}

// The caption at the left; the six digits at the right, the row's volume
// bright and the others faint.
void COptionMenu::DrawVolumeRow(int row, int volume, int left, int right, int y) const {
  const bool chosen = cursor_ == row;
  DrawTextSlot(row == kBgmRow ? kBgmSlot : kSeSlot, static_cast<float>(left + kCaptionIndent), static_cast<float>(y),
               kTextDepth, 1.0f, chosen ? kChosenColour : kOtherColour);
  // The width of "0" serves as the unit for all digits. Six digits with five gaps of one digit
  // take 11 units, so with d = 20 and right = 900 the first starts at 648 and the last ends at
  // 868, exactly the margin away from the edge.
  const int d = GetTextSlotWidth(kFirstDigitSlot);
  const int firstX = right - kDigitsRightMargin - 11 * d;
  for (int digit = 0; digit <= kMaxVolume; ++digit) {
    // The digit's match with the volume picks bright or faint, and the row's choice picks the
    // shade within that, so the current volume stays readable on the row without the cursor.
    const uint32_t colour =
        digit == volume ? (chosen ? kChosenColour : kOtherColour) : (chosen ? kDimChosenColour : kDimOtherColour);
    DrawTextSlot(kFirstDigitSlot + digit, static_cast<float>(firstX + 2 * d * digit), static_cast<float>(y),
                 kTextDepth, 1.0f, colour);
  }
}
