// The stage information box: its slide to and from either edge, the side change, and its rows in both looks.
#include "modes/dori/menu/StageBaseInfo.h"

#include <algorithm>

#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriScreen.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/Global.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/CSystemUI.h"

namespace {

constexpr int kInfoLayer = 4;
constexpr int kSprite = DrawPacket::kScreenSpriteCopy;
constexpr int kWindowStyle = 0;  // the window frame whose pieces start at sheet cell 49
constexpr int32_t kModernWidth = 482;
constexpr int32_t kModernHeight = 550;
// The full height, with room for all three optional rows; WindowHeight takes 32 off for each one
// that is not shown.
constexpr int32_t kClassicBoxHeight = 512;
constexpr int32_t kClassicMinWidth = 372;
// Used both to shrink the window and to step the optional rows in DrawModern, so frame and rows
// stay in agreement.
constexpr int32_t kModernRowHeight = 66;
constexpr int32_t kClassicRowHeight = 32;
using dori::kWhite;
constexpr uint32_t kText = 0xFFE5E5E5u;
constexpr uint32_t kDimmedRow = 0xFF7F7F7Fu;
using dori::kSeparatorColour;
constexpr uint32_t kModernWindow = 0xCCFFFFFFu;
constexpr uint32_t kClassicWindow = 0x7FFFFFFFu;
using dori::kScreenWidth;
constexpr float kSmallText = 0.625f;
constexpr float kCell = 64.0f;

CSystemUI* SystemUI() {
  Global* global = Global::Existing();
  return global != nullptr ? global->systemUI : nullptr;
}

void DrawCentred(int slot, float centreX, float y, float depth, float scale, uint32_t colour) {
  DrawTextSlot(slot, centreX - static_cast<float>(GetTextSlotWidth(slot)) * scale / 2.0f, y, depth, scale, colour);
}

// The resting margin and the distance the box moves, per look.
int32_t Margin(bool classic) { return classic ? 96 : 40; }
// The left slide starts at x = -travel. In the modern look that is -(482 - 64) = -418, which
// leaves the last 64 of the width inside the screen; the classic box starts wholly outside.
int32_t Travel(bool classic, int32_t width) { return classic ? width : width - 64; }

}  // namespace

StageBaseInfo::StageBaseInfo() {
  slideState = kOpen;
  if (IsClassicLook()) {
    height = kClassicBoxHeight;
    width = MeasureWidth();
  } else {
    width = kModernWidth;
    height = kModernHeight;
  }
  // Must follow the width, because the resting place on the right side is computed from it.
  SetRestPosition();
}

StageBaseInfo::~StageBaseInfo() = default;

float StageBaseInfo::RestX() const {
  const bool classic = IsClassicLook();
  const int32_t margin = Margin(classic);
  return static_cast<float>(rightSide ? static_cast<int32_t>(kScreenWidth) - margin - width : margin);
}

// Measures slots 0 to 7 and 35 to 37. Optional texts count even while their row is not shown, so
// toggling a row does not change the width.
int32_t StageBaseInfo::MeasureWidth() const {
  int32_t widest = kClassicMinWidth;
  for (int slot = 0; slot < kRowSlots; ++slot) widest = std::max(widest, GetTextSlotWidth(slot));
  for (int row = 0; row < kOptionalRows; ++row) widest = std::max(widest, GetTextSlotWidth(kFirstOptionalSlot + row));
  return widest;
}

void StageBaseInfo::Open() {
  pendingWait = 1;
  slideState = kOpening;
}

void StageBaseInfo::Close() {
  pendingWait = 1;
  slideState = kClosing;
}

// Turning is a closing with a note attached: UpdateSlide reads the request when the box has left,
// flips the side and starts the opening.
void StageBaseInfo::Turn() {
  turnRequest = true;
  Close();
}

// Each call places x from frameCounter until StepWait reports the end of the wait, then sets the
// final position and state. The two looks differ only in travel and margin.
void StageBaseInfo::UpdateSlide() {
  const bool classic = IsClassicLook();
  const int32_t travel = Travel(classic, width);
  const int32_t margin = Margin(classic);
  const int32_t run = travel + margin;
  // frames is a divisor below, so a frameCount of zero is raised to 1.
  const int32_t frames = std::max(frameCount, 1);
  if (slideState == kOpening) {
    if (StepWait()) {
      SetRestPosition();
      shownState = kShown;
      slideState = kOpen;
    } else {
      // Multiplying before dividing keeps the integer steps even. Classic, left side, width 372:
      // run is 372 + 96 = 468, so halfway moved is 234 and x is 234 - 372 = -138.
      const int32_t moved = run * frameCounter / frames;
      x = static_cast<float>(rightSide ? static_cast<int32_t>(kScreenWidth) - moved : moved - travel);
    }
  } else if (slideState == kClosing) {
    if (StepWait()) {
      // Parks the box 48 beyond its edge; on the left x = -width - 48 puts its right border at
      // -48.
      x = rightSide ? kScreenWidth + 48.0f : static_cast<float>(-width - 48);
      shownState = kHidden;
      if (turnRequest) {
        pendingWait = 1;
        slideState = kOpening;
        // The side flips only after the box is parked outside, so the jump is not seen. The next
        // call computes x from the new edge.
        rightSide = !rightSide;
        turnRequest = false;
      } else {
        // kOpen here means that no slide is running. shownState tells a hidden box from a resting
        // one, which is why AtRest tests both.
        slideState = kOpen;
      }
    } else {
      // The opening's run in reverse: on the left x goes from the margin down to -travel, for a
      // classic width of 372 from 96 to -372.
      const int32_t moved = run * frameCounter / frames;
      x = static_cast<float>(rightSide ? static_cast<int32_t>(kScreenWidth) - margin - travel + moved : margin - moved);
    }
  }
}

// Example: one optional row shown gives 550 - 2 * 66 = 418 in the modern look and 512 - 2 * 32 =
// 448 in the classic one.
int32_t StageBaseInfo::WindowHeight(bool classic) const {
  const int32_t row = classic ? kClassicRowHeight : kModernRowHeight;
  int32_t shown = height;
  for (bool on : optionalShown) shown -= on ? 0 : row;
  return shown;
}

// Two medals share a column and medal 0 sits one cell lower: 0 gives (384, 64), 1 gives (384, 0),
// 2 and 3 give (448, 0). Callers rule out kNoMedal first, since -1 / 2 is 0 and would yield medal
// 1's cell.
void StageBaseInfo::MedalCell(int32_t medal, float* u, float* v) {
  *u = 384.0f + kCell * static_cast<float>(medal / 2);
  *v = medal == 0 ? kCell : 0.0f;
}

void StageBaseInfo::Draw() {
  if (IsClassicLook()) {
    DrawClassic();
  } else {
    DrawModern();
  }
}

void StageBaseInfo::DrawClassic() {
  width = MeasureWidth();
  // The width was just measured anew, and on the right side x depends on it. A sliding or hidden
  // box is left alone, or it would be pulled back to its resting place.
  if (slideState == kOpen && shownState != kHidden) SetRestPosition();
  const float w = static_cast<float>(width);
  if (CSystemUI* ui = SystemUI()) {
    ui->DrawWindowRect(kWindowStyle, x, 86.4f, kDepth, w, static_cast<float>(WindowHeight(true)), kClassicWindow);
  }
  const float centre = x + w / 2.0f;
  static constexpr float kRowY[kRowSlots] = {102.4f, 134.4f, 198.4f, 230.4f, 294.4f, 326.4f, 390.4f, 422.4f};
  for (int slot = 0; slot < kRowSlots; ++slot) {
    // Slots 6 and 7 answer to rowActive[0] and [1]; the slot test comes first so that the index
    // cannot be negative.
    const bool dimmed = slot >= 6 && !rowActive[slot - 6];
    DrawCentred(slot, centre, kRowY[slot], kTextDepth, 1.0f, dimmed ? kDimmedRow : kWhite);
  }
  float y = 486.4f;
  for (int row = 0; row < kOptionalRows; ++row) {
    // A skipped row does not advance y, so the shown ones close up and fit the height from
    // WindowHeight.
    if (!optionalShown[row]) continue;
    DrawCentred(kFirstOptionalSlot + row, centre, y, kTextDepth, 1.0f, kWhite);
    y += static_cast<float>(kClassicRowHeight);
  }
  if (medal != kNoMedal) {
    float u = 0.0f, v = 0.0f;
    MedalCell(medal, &u, &v);
    // Centres the 64-pixel medal on the window's top corner that faces the middle of the screen:
    // half of it lies outside, and 54.4 + 32 is the window's top, 86.4.
    const float medalX = rightSide ? x - 32.0f : x + w - 32.0f;
    DrawSprite(kInfoLayer, kMedalTexture, medalX, 54.4f, 200.0f, 0.0f, 0.0f, kCell, kCell, u, v, kCell, kCell, kWhite,
               kSprite);
  }
}

void StageBaseInfo::DrawModern() {
  const float w = static_cast<float>(width);
  if (CSystemUI* ui = SystemUI()) {
    ui->DrawWindowRect(kWindowStyle, rightSide ? x : x + 16.0f, 36.0f, kDepth, w,
                       static_cast<float>(WindowHeight(false)), kModernWindow);
  }
  const float across = rightSide ? w - 8.0f : w + 8.0f;
  const float centre = x + across / 2.0f;
  const auto separator = [&](float y) {
    DrawRect(kInfoLayer, x + 24.0f, y, across - 48.0f, 2.0f, kTextDepth, kSprite, kSeparatorColour);
  };
  DrawCentred(0, centre, 67.0f, kTextDepth, 1.0f, kText);
  DrawCentred(1, centre, 99.0f, kTextDepth, 1.0f, kText);
  separator(154.0f);
  DrawTextSlot(2, x + 24.0f, 156.0f, kTextDepth, kSmallText, kWhite);
  DrawCentred(3, centre, 172.0f, kTextDepth, 1.0f, kText);
  separator(220.0f);
  DrawTextSlot(4, x + 24.0f, 222.0f, kTextDepth, kSmallText, kWhite);
  DrawCentred(5, centre, 238.0f, kTextDepth, 1.0f, kText);
  separator(286.0f);
  DrawCentred(6, centre, 304.0f, kTextDepth, 1.0f, rowActive[0] ? kText : kDimmedRow);
  DrawCentred(7, centre, 336.0f, kTextDepth, 1.0f, rowActive[1] ? kText : kDimmedRow);
  if (medal != kNoMedal) {
    float u = 0.0f, v = 0.0f;
    MedalCell(medal, &u, &v);
    DrawSprite(kInfoLayer, kMedalTexture, x + w - 88.0f, 156.0f, kTextDepth, 0.0f, 0.0f, kCell, kCell, u, v, kCell,
               kCell, kWhite, kSprite);
  }
  // The equipment row, then the items, then the routes; each icon's column by row.
  static constexpr int kOrder[kOptionalRows] = {0, 2, 1};
  static constexpr float kIconU[kOptionalRows] = {64.0f, 192.0f, 128.0f};
  float top = 384.0f;
  for (int row : kOrder) {
    if (!optionalShown[row]) continue;
    separator(top);
    // An incomplete row's icon lies 192 further right in the same texture row: row 0 uses 64 when
    // complete and 256 when not.
    const float u = kIconU[row] + (iconComplete[row] ? 0.0f : 192.0f);
    DrawSprite(kInfoLayer, kIconTexture, x + w - 88.0f, top + 2.0f, kTextDepth, 0.0f, 0.0f, kCell, kCell, u, 192.0f,
               kCell, kCell, kWhite, kSprite);
    DrawCentred(kFirstOptionalSlot + row, centre, top + 18.0f, kTextDepth, 1.0f, kText);
    top += static_cast<float>(kModernRowHeight);
  }
}
