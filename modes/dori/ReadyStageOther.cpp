// The mode select's stage-ready panel.
#include "modes/dori/ReadyStageOther.h"

#include <algorithm>

#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"

namespace {

// Runs a small menu panel that starts the stage, switches the ghost race or goes back. Open
// chooses the rows and the size and starts the opening; after that Update moves the panel, reads
// the keys and returns the outcome, while Draw paints the current state. The cursor counts visible
// rows, and RowAt turns it into a row's meaning for both Decide and Draw. Once the start is
// decided, Update only waits for the fade.
constexpr int kStartText = 255;
constexpr int kGhostText = 243;
constexpr int kGhostOnText = 118;
constexpr int kGhostOffText = 119;
constexpr int kBackText = 180;
constexpr const char* kMark = "\x81\x84";  // "＞"
constexpr uint32_t kChosen = 0xFFFFFFFFu;
constexpr uint32_t kNotChosen = 0xFF7F7F7Fu;
// The world map's panel has a status row more; this one is a row shorter.
constexpr float kHeightWithGhost = 128.0f;
constexpr float kHeightWithoutGhost = 80.0f;
// Room beside the ghost race's label for its on/off text.
constexpr int kGhostRowMargin = 128;

}  // namespace

ReadyStageOther::~ReadyStageOther() = default;

// The texts must be in their slots before the widths are measured, and the full size must be known
// before the opening starts.
void ReadyStageOther::Open(int stage) {
  stage_ = stage;
  ghostOn_ = Global::GetInstance()->Progress().hard_mode == 0;
  // Whether the row is shown stays fixed until the next Open, while ghostOn_ can be toggled; with
  // hard_mode set the row is hidden and the ghost stays off.
  ghostShown_ = ghostOn_;
  started_ = false;
  cursor = 0;
  SetTexts();
  fullHeight = ghostShown_ ? kHeightWithGhost : kHeightWithoutGhost;
  int widest = std::max(GetTextSlotWidth(kStartSlot), GetTextSlotWidth(kBackSlot)) + 64;
  // The ghost row spans its label plus 128, so 192 leaves 64 over. Labels of 200, 120 and 180 give
  // 264 for the first two, then 372.
  if (ghostShown_) widest = std::max(widest, GetTextSlotWidth(kGhostSlot) + 192);
  fullWidth = static_cast<float>(widest);
  StartOpening(kDepth);
}

// Without the ghost row, index 1 means back instead of the ghost race.
int ReadyStageOther::RowAt(int index) const {
  if (ghostShown_) return index;
  return index == 0 ? kStartRow : kBackRow;
}

int ReadyStageOther::Update() {
  if (started_) {
    if (CPostSeq::FadeRunning() || cursor != 0) return kRunning;
    return ghostOn_ ? kStartWithGhost : kStartWithoutGhost;
  }
  // Keys count only at rest: not while it grows, nor in the frame it gets there.
  const bool atRest = IsOpen();
  Advance();
  // Both cancel and the back row end here, once the closing has run out.
  if (IsClosed()) return kBackedOut;
  if (!atRest) return kRunning;

  const Keys keys = ReadKeys();
  const int rows = Rows();
  if (keys.up) {
    // The cursor wraps: with three rows, up from 0 lands on 2.
    cursor = cursor <= 0 ? rows - 1 : cursor - 1;
    PlaySE(CSoundMgr::kCursor);
  } else if (keys.down) {
    cursor = cursor >= rows - 1 ? 0 : cursor + 1;
    PlaySE(CSoundMgr::kCursor);
  }
  if (keys.decide) {
    Decide();
  } else if (keys.cancel) {
    // One past the last row, so the cursor matches no row.
    cursor = rows;
    PlaySE(CSoundMgr::kCancel);
    StartClosing();
  }
  return kRunning;
}

void ReadyStageOther::Decide() {
  PlaySE(CSoundMgr::kDecide);
  switch (RowAt(cursor)) {
    case kStartRow:
      scenes::FadeToBlack(kFadeFrames);
      // From the next Update on, the keys are no longer read.
      started_ = true;
      break;
    case kGhostRow:
      ghostOn_ = !ghostOn_;
      break;
    default:
      StartClosing();
      break;
  }
}

void ReadyStageOther::SetTexts() {
  SetTextSlot(0, GetTextById(kStartText), kStartSlot, 0, 0.0f, 0);
  SetTextSlot(0, GetTextById(kGhostText), kGhostSlot, 0, 0.0f, 0);
  SetTextSlot(0, GetTextById(ghostOn_ ? kGhostOnText : kGhostOffText), kGhostStateSlot, 0, 0.0f, 0);
  SetTextSlot(0, GetTextById(kBackText), kBackSlot, 0, 0.0f, 0);
  SetTextSlot(0, kMark, kMarkSlot, 0, 0.0f, 0);
}

void ReadyStageOther::Draw() {
  CSystemUI* ui = Global::GetInstance()->systemUI;
  if (ui != nullptr && (width > 0.0f || height > 0.0f)) ui->DrawWindowRect(0, Left(), Top(), kDepth, width, height, kChosen);
  if (!IsOpen()) return;
  // Set again on each draw, so a toggled ghost race shows its new on/off text.
  SetTexts();
  const float textDepth = kDepth + 1.0f;
  for (int index = 0; index < Rows(); ++index) {
    const float y = Top() + kRowStep * static_cast<float>(index);
    const uint32_t colour = index == cursor ? kChosen : kNotChosen;
    if (index == cursor) DrawTextSlot(kMarkSlot, Left(), y, textDepth, 1.0f, kChosen);
    const int row = RowAt(index);
    if (row == kGhostRow) {
      // A label 200 wide gives a half of 164: the label starts 164 left of the centre, and the
      // on/off text ends 164 right of it.
      const int labelWidth = GetTextSlotWidth(kGhostSlot);
      const float half = static_cast<float>(labelWidth + kGhostRowMargin) / 2.0f;
      DrawTextSlot(kGhostSlot, kCentreX - half, y, textDepth, 1.0f, colour);
      DrawTextSlot(kGhostStateSlot, kCentreX + half - static_cast<float>(GetTextSlotWidth(kGhostStateSlot)), y, textDepth,
                   1.0f, colour);
    } else {
      const int slot = row == kStartRow ? kStartSlot : kBackSlot;
      DrawTextSlot(slot, CentredTextX(slot), y, textDepth, 1.0f, colour);
    }
  }
}
