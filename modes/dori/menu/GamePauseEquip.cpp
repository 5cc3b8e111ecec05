// The equipment page's slide and drawing.
#include "modes/dori/menu/GamePauseEquip.h"

#include <cstdio>

#include "modes/dori/DoriItemIcon.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/TextTable.h"
#include "world/chars/CCharDori.h"

namespace {

// Slides a panel of equipment icons and six status values in from the right edge of the screen and
// draws it. Reset takes the hero and parks the page hidden; SlideIn and SlideOut only choose a
// direction, and UpdateSlide, run once a frame, turns the frame count into leftX and rightX. Draw
// places everything from rightX, so it never looks at the slide state.
constexpr float kDepth = 4001.0f;
constexpr float kShadowDepth = 3999.0f;
constexpr float kTop = 270.0f;
constexpr float kShadowWidth = 460.0f;
constexpr float kShadowHeight = 220.0f;
constexpr float kShadowLip = -10.0f;
constexpr float kShadowRange = 830.0f;
constexpr uint32_t kEquipShadow = 0x7F000000u;
constexpr uint32_t kClear = 0x00000000u;
constexpr uint32_t kTextColour = 0xFFE5E5E5u;
constexpr float kIcon = 64.0f;
// Where the icons of parts 0 to 4 (head, body, foot, right hand, left hand) stand.
constexpr float kIconOffsets[kWornParts] = {0.0f, 64.0f, 256.0f, 128.0f, 192.0f};
constexpr float kFirstStatusRowY = 360.0f;
constexpr float kStatusRowStep = 42.0f;
constexpr float kValueRight = 320.0f;
// The status values of the rows: attack, defence, speed, weight, hit and dodge.
constexpr int kRowStats[GamePauseEquip::kStatusRows] = {kStatAtk, kStatDef, kStatSpeed, kStatWeight, kStatHit, kStatDodge};

}  // namespace

GamePauseEquip::~GamePauseEquip() = default;

// The cast gives null when there is no root or it is of another kind, and the page then draws its
// labels without icons or values. hero is read once here and only borrowed, so it has to outlive
// the page's draws or be taken again by another Reset.
void GamePauseEquip::Reset() {
  auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  hero = root != nullptr ? root->State().ownHero : nullptr;
  // kOpen means at rest on either side; shown tells whether that rest is on screen.
  slideState = kOpen;
  frameCounter = 0;
  shown = false;
  leftX = kHiddenLeft;
  rightX = kScreenWidth;
}

void GamePauseEquip::SlideIn() {
  slideState = kOpening;
  pendingWait = 1;
}

void GamePauseEquip::SlideOut() {
  slideState = kClosing;
  pendingWait = 1;
}

void GamePauseEquip::SetRestPosition() {
  leftX = shown ? kShownLeft : kHiddenLeft;
  rightX = shown ? kScreenWidth - static_cast<float>(width) : kScreenWidth;
}

void GamePauseEquip::UpdateSlide() {
  if (slideState != kOpening && slideState != kClosing) return;
  const bool opening = slideState == kOpening;
  // The last step snaps to the exact resting place and goes back to kOpen for both directions.
  if (StepWait()) {
    shown = opening;
    SetRestPosition();
    slideState = kOpen;
    return;
  }
  const float c = static_cast<float>(frameCounter);
  const float f = static_cast<float>(frameCount > 0 ? frameCount : 1);
  const float w = static_cast<float>(width);
  if (opening) {
    leftX = c * kLeftTravel / f + kHiddenLeft;
    // With a width of 396, rightX runs from 1280 to 884; halfway it is 1082.
    rightX = kScreenWidth - w * c / f;
  } else {
    leftX = kShownLeft - c * kLeftTravel / f;
    rightX = w * c / f - w + kScreenWidth;
  }
}

void GamePauseEquip::Draw() {
  const float right = rightX;
  // The shadow band follows the page and stays off screen once it has gone.
  const float band = right != 0.0f && right < kScreenWidth
                         ? right * kShadowRange / (kScreenWidth - static_cast<float>(width))
                         : kScreenWidth;
  DrawRectGradient(0, band, kTop, kShadowWidth, kShadowHeight, kShadowDepth, kEquipShadow, kEquipShadow, kClear,
                   kClear);
  DrawRectGradient(0, band, kTop, kShadowWidth, kShadowLip, kShadowDepth, kEquipShadow, kEquipShadow, kClear, kClear);
  if (hero != nullptr) {
    for (int part = 0; part < kWornParts; ++part) {
      const DoriPart* worn = hero->GetEquipRecord(part);
      // A part without an item leaves a gap, as the offsets belong to the parts.
      if (worn == nullptr || worn->item < 0) continue;
      // Item 37 sits in column 5 of row 2, so its cell starts at u 320, v 128.
      const float u = static_cast<float>(worn->item % kDoriItemIconsPerRow) * kIcon;
      const float v = static_cast<float>(worn->item / kDoriItemIconsPerRow) * kIcon;
      DrawSprite(0, kIconSlot, right + kIconOffsets[part], kTop, kDepth, 0.0f, 0.0f, kIcon, kIcon, u, v, kIcon, kIcon,
                 0xFFFFFFFFu, DrawPacket::kScreenSpriteCopy);
    }
  }
  for (int row = 0; row < kStatusRows; ++row) {
    const float y = kFirstStatusRowY + kStatusRowStep * static_cast<float>(row);
    SetTextSlot(0, GetTextById(kFirstLabelText + row), kLabelSlot, 0, 0.0f, 0);
    DrawTextSlot(kLabelSlot, right, y, kDepth, 1.0f, kTextColour);
    char value[16] = "";
    if (hero != nullptr) std::snprintf(value, sizeof value, "%4d", hero->attributes[kRowStats[row]]);
    SetTextSlot(0, value, kValueSlot, 0, 0.0f, 0);
    // Subtracting the text's width makes the values end in one column, 320 right of the page's
    // edge.
    DrawTextSlot(kValueSlot, right + kValueRight - static_cast<float>(GetTextSlotWidth(kValueSlot)), y, kDepth, 1.0f,
                 kTextColour);
  }
}
