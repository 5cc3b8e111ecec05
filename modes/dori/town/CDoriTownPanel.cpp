// The town's entry panel: the new look's bar along the bottom and the classic look's rows, with their icons and numbers.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriItemIcon.h"
#include "modes/dori/DoriScreen.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/town/CDoriTown.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"

namespace {

using dori::kLayoutScale;
constexpr float kPanelDepth = 200.0f;
using dori::kWhite;
constexpr uint32_t kFaded = 0x80FFFFFFu;
constexpr uint32_t kKeyGrey = 0xFF808080u;
constexpr uint32_t kDimGold = 0xFF6B6023u;
constexpr uint32_t kPriceGold = 0xFFB2A03Cu;
constexpr uint32_t kLabelGrey = 0xFFBDBDBDu;
constexpr uint32_t kLabelDark = 0xFF282828u;
constexpr uint32_t kShadowBlack = 0xFF000000u;
// Alpha byte alone, to be ORed with a 24-bit colour; a full ARGB constant here would mix its bits
// into that colour.
constexpr uint32_t kHalfAlpha = 0x80000000u;
constexpr uint32_t kOpaque = 0xFF000000u;
// Texture 64 holds the panel's digits, icons and the goddess.
constexpr int32_t kSheet = 64;
constexpr float kItemIconSize = 64.0f;
constexpr float kGoddessU = 0.0f;
constexpr float kGoddessV = 192.0f;
// Text slots: the entries' labels and prices, the key help and the classic stat differences.
constexpr int kHelpSlot = 22;
constexpr int kHelpText = 147;
constexpr int kDiffSlot = 20;
constexpr int kHelpKeyPart = 36;
constexpr int kEntryKeyParts[CDoriTown::kEntries] = {35, 37};
// The new look's bar.
constexpr float kBarRight = 1194.0f;
constexpr float kBarCentre = 1204.0f;
constexpr float kKeyGap = 52.0f;
constexpr float kEntryGap = 38.0f;
constexpr float kBarY = 654.0f;
constexpr float kPictureY = 588.0f;
constexpr float kPanelAttributeY = 620.0f;
constexpr uint32_t kStatMask = 0x30036DBu;
// Bits 19 to 23. It must agree with kFirstElementBit and kElements, which walk the same five bits
// when the icons are drawn.
constexpr uint32_t kElementMask = 0xF80000u;
// A 32-wide icon plus the 36 that DrawPanelNumber returns for a one-digit value.
constexpr int kStatWidth = 68;
constexpr int kElementWidth = 32;
constexpr float kElementGap = 4.0f;
// The classic rows, in layout units after the panel's place.
constexpr float kClassicRow = 20.0f;
constexpr float kClassicLabel = 24.0f;
constexpr float kClassicIcon = 268.0f;
constexpr float kClassicAttributes = 318.0f;
constexpr float kClassicDiff = 338.0f;
// Already divided into screen units, like kClassicDiffGap below; the other classic offsets are
// divided where they are used.
constexpr float kClassicIconStep = 20.0f / kLayoutScale;
constexpr float kClassicDiffGap = 100.0f;
constexpr int kSeparatorPart = 109;
// Bits 0 to 14 stand for a stat comparison and make room for a difference; bits from 15 on show a
// sprite alone.
constexpr int kComparisonBits = 15;
constexpr int kAttributeBits = 24;

// One group of the new look's attribute row: its bits, icon and stat value.
struct StatGroup {
  uint32_t bits;
  int icon;
  // Index into the view's compare.diffs, while icon is the cell number DrawPanelIcon takes.
  int stat;
};
// Drawn in this order, not in bit order. A group is drawn once if either of its bits is set: 0x18,
// bits 3 and 4, gives icon 1 and diffs[2]. The "equal" bits 2, 5, 8, 11 and 14 are in no group, so
// an unchanged stat takes no place in the row.
constexpr StatGroup kStatGroups[] = {
    {0x3000000u, 16, 0}, {0x3u, 0, 1}, {0x18u, 1, 2}, {0x28000u, 17, 3}, {0xC0u, 3, 4}, {0x600u, 4, 5}, {0x3000u, 5, 6},
};
constexpr int kFirstElementBit = 19;
constexpr int kFirstElementIcon = 7;
constexpr int kElements = 5;

uint32_t EnabledColour(bool enabled) { return enabled ? kWhite : kFaded; }

void DrawSystemPart(int part, uint32_t colour, float x, float y, float z) {
  Global* global = Global::Existing();
  if (global != nullptr && global->systemUI != nullptr) global->systemUI->DrawPart(part, colour, x, y, 1.0f, 1.0f, z);
}

// The classic look's attribute sprite of bit b (0-23).
int ClassicAttributePart(int bit) {
  // Three neighbouring bits share a sprite: bit 7 gives group 2, part 106. A table is needed
  // because the part numbers skip 105.
  if (bit < 15) {
    static constexpr int kGroups[] = {103, 104, 106, 107, 108};
    return kGroups[bit / 3];
  }
  // Bits 15 to 17 map to parts 119 to 121, and bits 18 to 23 to parts 110 to 115.
  if (bit <= 17) return 119 + (bit - 15);
  return 110 + (bit - 18);
}

// The item's icon when its cell lies inside the item sheet.
void DrawItemIcon(int32_t itemId, float x, float y, uint32_t colour) {
  DrawDoriItemIcon(itemId, x, y, kPanelDepth, kItemIconSize, colour);
}

}  // namespace

bool CDoriTown::EntryPanelShown() const {
  // The null test must stay first, since the later conditions go through root_.
  if (root_ == nullptr || !panelShown_ || !root_->QuestFlagOn(CDoriZemra::kQuestTimerOn) ||
      root_->onlinePauseMenu != nullptr) {
    return false;
  }
  const int32_t quest = root_->State().questState;
  // Both ranges include their ends, so the states from opening to closing must keep consecutive
  // numbers.
  if ((quest >= CDoriZemra::kQuestPauseOpen && quest <= CDoriZemra::kQuestPauseClose) ||
      (quest >= CDoriZemra::kQuestStatusOpen && quest <= CDoriZemra::kQuestStatusClose)) {
    return false;
  }
  return !root_->IsEventRunning();
}

// Draws a sign cell and then the digits, and returns how far the caller must move on: 36 for one
// digit, 54 for more. Zero takes the sign cell and colour of positive values.
int CDoriTown::DrawPanelNumber(int32_t value, float x, float y, bool enabled) {
  constexpr float kCell = 16.0f;
  constexpr float kDigitStep = 18.0f;
  const bool negative = value < 0;
  const uint32_t alpha = enabled ? kOpaque : kHalfAlpha;
  const uint32_t colour = alpha | (negative ? 0xBD5858u : 0xBDBDBDu);
  // Half an icon lower than y, so the 16-high figures end level with the 32-high icon drawn at the
  // same y.
  const float top = y + kCell;
  DrawSprite(kDrawLayer, kSheet, x, top, kPanelDepth, 0.0f, 0.0f, kCell, kCell, negative ? 352.0f : 192.0f,
             negative ? 480.0f : 496.0f, kCell, kCell, colour, 0);
  char digits[16];
  // Widened before the absolute value is taken, because the lowest int32_t has no positive
  // counterpart in 32 bits. Its ten digits still fit the buffer.
  const int count = std::snprintf(digits, sizeof digits, "%lld", std::llabs(static_cast<long long>(value)));
  for (int i = 0; i < count; ++i) {
    const float u = 192.0f + kCell * static_cast<float>(digits[i] - '0');
    DrawSprite(kDrawLayer, kSheet, x + kCell + kDigitStep * static_cast<float>(i), top, kPanelDepth, 0.0f, 0.0f, kCell,
               kCell, u, 480.0f, kCell, kCell, colour, 0);
  }
  return count == 1 ? 36 : 54;
}

int CDoriTown::DrawPanelIcon(int icon, float x, float y, bool enabled) {
  constexpr float kCell = 32.0f;
  // Six cells to a row: icon 16 is column 4, row 2, so u is 320 and v is 448.
  const float u = static_cast<float>(icon % 6) * kCell + 192.0f;
  const float v = static_cast<float>(icon / 6) * kCell + 384.0f;
  DrawSprite(kDrawLayer, kSheet, x, y, kPanelDepth, 0.0f, 0.0f, kCell, kCell, u, v, kCell, kCell,
             EnabledColour(enabled), 0);
  return 32;
}

void CDoriTown::DrawEntryPanel(float x, float y) {
  if (!EntryPanelShown()) return;
  // The help text is put in its slot on the first draw that gets past the check above, before
  // either layout measures or draws that slot.
  if (!helpTextSet_) {
    const char* help = GetTextById(kHelpText);
    SetTextSlot(0, help != nullptr ? help : "", kHelpSlot, 0, 0.0f, 0);
    helpTextSet_ = true;
  }
  if (ClassicLayout()) {
    DrawEntryPanelClassic(x, y);
  } else {
    DrawEntryPanelNew(x, y);
  }
}

// The place passed in is ignored, as the bar has fixed coordinates. Label slots are numbered entry
// * 2 and price slots one more, so slots 0 and 1 serve the first entry and slot 2 the second.
void CDoriTown::DrawEntryPanelNew(float /*x*/, float /*y*/) {
  // Laid out leftwards from the bar's right end: the help, then entry 1.
  float left = kBarRight - static_cast<float>(GetTextSlotWidth(kHelpSlot));
  DrawTextSlot(kHelpSlot, left, kBarY - 2.0f, kPanelDepth, 1.0f, kWhite);
  DrawSystemPart(kHelpKeyPart, kWhite, left - kKeyGap, kBarY, kPanelDepth);
  // From here left is the edge of what is already laid out. A help text 100 wide starts at 1094
  // and its key at 1042; a second label 80 wide then starts at 924.
  left -= kKeyGap;
  const TownEntryView& second = views_[1];
  if (second.kind != kEntryNone) {
    left -= kEntryGap + static_cast<float>(GetTextSlotWidth(2));
    DrawTextSlot(2, left, kBarY, kPanelDepth, 1.0f, EnabledColour(second.enabled != 0));
    DrawSystemPart(kEntryKeyParts[1], kWhite, left - kKeyGap, kBarY + 2.0f, kPanelDepth);
  }
  const TownEntryView& first = views_[0];
  if (first.kind == kEntryNone) return;
  const bool enabled = first.enabled != 0;
  const bool shop = first.kind == kEntryShop;
  // Other kinds get no flags, which switches off the attribute row and its width.
  const uint32_t flags = shop ? first.compare.flags : 0u;
  const bool attributes = (flags & (kStatMask | kElementMask)) != 0;
  int width = kStatWidth * std::popcount(flags & kStatMask) + kElementWidth * std::popcount(flags & kElementMask);
  // The block is as wide as the wider of attributes and label. Flags 0x80001 need 68 + 32 = 100;
  // with a label of 200 the width is 200 and start becomes (1204 - 200) / 2 = 502.
  width = std::max(width, GetTextSlotWidth(0));
  const float start = (kBarCentre - static_cast<float>(width)) / 2.0f;
  const bool picture = first.kind == kEntryGoddess || (shop && currentObject_ >= 0);
  const uint32_t pictureColour = EnabledColour(enabled);
  if (first.kind == kEntryGoddess) {
    DrawSprite(kDrawLayer, kSheet, start - kItemIconSize, kPictureY, kPanelDepth, 0.0f, 0.0f, kItemIconSize,
               kItemIconSize, kGoddessU, kGoddessV, kItemIconSize, kItemIconSize, pictureColour, 0);
  } else if (picture) {
    DrawItemIcon(first.itemId, start - kItemIconSize, kPictureY, pictureColour);
  }
  // The key stands 116 left of the text whether or not a picture fills the gap, so it keeps its
  // distance for every kind of entry.
  DrawSystemPart(kEntryKeyParts[0], enabled ? kWhite : kDimGold, start - kItemIconSize - kKeyGap, kBarY,
                 kPanelDepth);
  if (first.priceLength > 0) DrawTextSlot(1, start, kBarY, kPanelDepth, 1.0f, enabled ? kPriceGold : kDimGold);
  float labelY = kBarY;
  // The label rises to clear what lies below it: 590 over the attribute row, 606 beside a picture
  // without one, 622 over a price alone, and the bar's own line when there is neither.
  if (picture) {
    labelY = attributes ? 590.0f : 606.0f;
  } else if (first.priceLength > 0) {
    labelY = 622.0f;
  }
  DrawTextSlot(0, start, labelY, kPanelDepth, 1.0f, enabled ? kLabelGrey : kLabelDark);
  if (!attributes) return;
  float ax = start;
  for (const StatGroup& group : kStatGroups) {
    if ((flags & group.bits) == 0) continue;
    ax += static_cast<float>(DrawPanelIcon(group.icon, ax, kPanelAttributeY, enabled));
    ax += static_cast<float>(DrawPanelNumber(first.compare.diffs[group.stat], ax, kPanelAttributeY, enabled));
  }
  for (int i = 0; i < kElements; ++i) {
    // Bit and icon advance together: bit 21 is i = 2 and shows icon 9. No number follows, so a
    // small gap is added instead.
    if ((flags & (1u << (kFirstElementBit + i))) == 0) continue;
    ax += static_cast<float>(DrawPanelIcon(kFirstElementIcon + i, ax, kPanelAttributeY, enabled)) + kElementGap;
  }
}

// Draws a row for each entry, even an empty one, whose key is then grey. x and y are in layout
// units and are divided by kLayoutScale at each draw.
void CDoriTown::DrawEntryPanelClassic(float x, float y) {
  for (int entry = 0; entry < kEntries; ++entry) {
    const TownEntryView& view = views_[entry];
    const bool enabled = view.enabled != 0;
    const uint32_t colour = EnabledColour(enabled);
    const float rowY = (y + kClassicRow * static_cast<float>(entry)) / kLayoutScale;
    DrawSystemPart(kEntryKeyParts[entry], view.kind != kEntryNone ? kWhite : kKeyGrey, x / kLayoutScale, rowY,
                   kPanelDepth);
    DrawTextSlot(entry * 2, (x + kClassicLabel) / kLayoutScale, rowY, kPanelDepth, 1.0f, colour);
    if (view.priceLength > 0) {
      // Right-aligned in a field of six characters.
      const float priceX = (x + static_cast<float>((6 - view.priceLength) * 16 + 216)) / kLayoutScale;
      DrawTextSlot(entry * 2 + 1, priceX, rowY, kPanelDepth, 1.0f, colour);
    }
    if (view.kind != kEntryShop || currentObject_ < 0) continue;
    DrawItemIcon(view.itemId, (x + kClassicIcon) / kLayoutScale, rowY, colour);
    const uint32_t flags = view.compare.flags;
    float ax = (x + kClassicAttributes) / kLayoutScale;
    bool first = true;
    bool diffShown = false;
    for (int bit = 0; bit < kAttributeBits; ++bit) {
      if ((flags & (1u << bit)) == 0) continue;
      if (!first) DrawSystemPart(kSeparatorPart, kWhite, ax - kClassicIconStep / 2.0f, rowY, kPanelDepth);
      first = false;
      const int part = ClassicAttributePart(bit);
      // The shadow goes down first, two units right and below; the white copy gets its own depth
      // so the two do not share one.
      DrawSystemPart(part, kShadowBlack, ax + 2.0f, rowY + 2.0f, kPanelDepth);
      DrawSystemPart(part, kWhite, ax, rowY, kPanelDepth + 1.0f);
      ax += kClassicIconStep;
      if (bit >= kComparisonBits) continue;
      ax += kClassicDiffGap;
      // The view holds a single difference here, so it is printed once, while later comparison
      // sprites still leave the gap. Bits are walked upwards, so the first comparison sprite is
      // also the first of the row, and the fixed kClassicDiff place lies just past it.
      if (diffShown) continue;
      diffShown = true;
      // Higher, lower or equal: white, red or yellow.
      static constexpr uint32_t kDiffColours[] = {0xFFFFFFu, 0xFF0000u, 0xFFFF00u};
      const long long diff = view.compare.diff;
      char text[32];
      // Full-width plus and minus signs.
      std::snprintf(text, sizeof text, "%s%lld", diff > 0 ? "\x81\x7B" : diff < 0 ? "\x81\x7C" : "", std::llabs(diff));
      // One slot per row, 20 and 21, so the second row's text does not replace the first's; 22 is
      // already the help.
      const int slot = kDiffSlot + entry;
      SetTextSlot(0, text, slot, 0, 0.0f, 0);
      // The bit's place within its group of three picks the colour: bit 4 gives 1, red.
      DrawTextSlot(slot, (x + kClassicDiff) / kLayoutScale, rowY, kPanelDepth, 1.0f,
                   (enabled ? kOpaque : kHalfAlpha) | kDiffColours[bit % 3]);
    }
  }
  const float helpY = (y + kClassicRow * 2.0f) / kLayoutScale;
  DrawSystemPart(kHelpKeyPart, kWhite, x / kLayoutScale, helpY, kPanelDepth);
  DrawTextSlot(kHelpSlot, (x + kClassicLabel) / kLayoutScale, helpY, kPanelDepth, 1.0f, kWhite);
}
