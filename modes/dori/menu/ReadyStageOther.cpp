// The mode select's stage-ready panel: its three rows over the world map panel's machinery.
#include "modes/dori/menu/ReadyStageOther.h"

#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/TextTable.h"

namespace {

constexpr int kStartText = 255;
constexpr int kGhostText = 243;
constexpr int kGhostOnText = 118;
constexpr int kGhostOffText = 119;
constexpr int kBackText = 180;
constexpr const char* kMark = "\x81\x84";  // "＞"

}  // namespace

void ReadyStageOther::Open(int32_t course) {
  ReadyStage::Open(!HardMode(), course);
  // Has to follow the base Open, which sets the height. With the ghost race on, 176 - 48 = 128,
  // the world map panel's height for three rows.
  height -= kHeightCut;
}

// The status row is never returned, so the inherited AnimateResult cannot answer kStatus for this
// panel.
ReadyStage::Row ReadyStageOther::RowAt(int32_t index) const {
  switch (index) {
    case 0: return kStartRow;
    case 1: return kGhostRow;
    default: return kBackRow;
  }
}

// Must match the slots SetTexts fills below: the ghost label moves up to the second slot and back
// to the third.
int ReadyStageOther::SlotOf(Row row) const {
  switch (row) {
    case kStartRow: return kStartSlot;
    case kGhostRow: return kSecondSlot;
    default: return kThirdSlot;
  }
}

void ReadyStageOther::SetTexts() {
  SetTextSlot(0, GetTextById(kStartText), kStartSlot, 0, 0.0f, 0);
  SetTextSlotF(GetTextById(kGhostText), 0, kSecondSlot, 0.0f, 0);
  SetTextSlot(0, GetTextById(ghostOn ? kGhostOnText : kGhostOffText), kGhostStateSlot, 0, 0.0f, 0);
  SetTextSlot(0, GetTextById(kBackText), kThirdSlot, 0, 0.0f, 0);
  SetTextSlot(0, kMark, kMarkSlot, 0, 0.0f, 0);
}
