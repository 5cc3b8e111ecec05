// The quest root's heads-up display: the own hero's status, the remaining time and the other players' plates.
#include <algorithm>
#include <cstdio>

#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriItemIcon.h"
#include "modes/dori/DoriText.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/LookFlag.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/system/CSystemUI.h"
#include "world/chars/CCharDori.h"

namespace {

// DrawHud switches this node off on entry and on again only past its visibility checks, so a
// hidden HUD leaves it off.
constexpr const char* kBattleUiNode = "DoriBattleUI";
// The HUD's sheets by texture slot.
constexpr int32_t kHudSheet = 61;
constexpr int32_t kIconSheet = 62;
constexpr int32_t kDigitSheet = 64;
constexpr int kIconCells = kDoriItemIconsPerRow * kDoriItemIconsPerRow;  // a 1024-pixel sheet of 64-pixel cells
constexpr float kIconSize = 64.0f;
constexpr float kBaseX = 86.0f;
constexpr float kBaseY = 36.0f;
constexpr float kBaseDepth = 800.0f;
using dori::kWhite;
constexpr uint32_t kBarBehind = 0xC8646464u;
constexpr uint32_t kLowHpRed = 0xFFFF0000u;
constexpr uint32_t kNewGold = 0xFFB7A022u;
// The new look draws its level from digit cells and reuses this slot for the separator between
// current and maximum HP.
constexpr int kHudLevelSlot = 23;
constexpr int kHpSlot = 24;
constexpr int kHpNowSlot = 25;
constexpr int kButtonGlyphPart = 39;
constexpr int kGoldDigits = 8;
// Glyphs 0 to 9 are the digits, so "G" is 10 and the blank cell 11.
constexpr int kGoldGlyphG = 10;
constexpr float kPulseStart = 2.0f;
// The pulse falls from 2 to 1 over about 30 calls of DrawHandItem.
constexpr float kPulseFall = 1.0f / 30.0f;
// The online experience gauge keeps its right edge: 177 pixels times this factor is 109, and it
// starts 68 further right, with 68 + 109 = 177.
constexpr float kOnlineExpFactor = 0.6158192f;

// Source and drawn sizes are separate, so a caller can stretch a cell, or shrink both together to
// cut a gauge short.
void Sheet(int32_t texture, float x, float y, float z, const TexRect& src, float width, float height,
           uint32_t colour) {
  DrawSprite(0, texture, x, y, z, 0.0f, 0.0f, width, height, src.x, src.y, src.width, src.height, colour,
             DrawPacket::kScreenSpriteCopy);
}

using dori::SetSlotText;

// The share is held to 0 to 1, so a gauge never draws past its ends: 30 of 120 gives 0.25, and a
// negative part gives 0. A whole of zero or less gives 0 instead of a division.
float Fill(int32_t part, int32_t whole) {
  if (whole <= 0) return 0.0f;
  return std::clamp(static_cast<float>(part) / static_cast<float>(whole), 0.0f, 1.0f);
}

// Glyph i of the gold number row: the digits, then "G", then a blank.
void DrawGoldGlyph(const tagCscvBallance* row, int glyph, float x, float y, float scale, uint32_t colour) {
  // The table row holds the first cell's corner in values 0 and 1 and the cell size in 2 and 3;
  // glyph 3 starts three widths to the right.
  const float width = row->value[2];
  const float height = row->value[3];
  Sheet(kDigitSheet, x, y, kBaseDepth, {row->value[0] + width * static_cast<float>(glyph), row->value[1], width, height},
        width * scale, height * scale, colour);
}

// The HP gauge's colour in the classic look: yellow to red as it empties,
// flickering red at a fifth or less.
uint32_t ClassicHpColour(float fill) {
  if (fill > 0.2f) {
    // Green rises twice as fast as the fill and stops at 255, so the upper half is yellow; a fill
    // of 0.25 gives 63 * 2 = 126, an orange.
    const int green = std::min(255, 2 * static_cast<int>(fill * 255.0f));
    return 0xFFFF0000u | (static_cast<uint32_t>(green) << 8);
  }
  const uint32_t n = ProcessFrameCount();
  if (n % 30 >= 16) return kLowHpRed;
  // Only the upper four bits of green change. The n / 15 term makes each 30-frame cycle start at
  // 0, since 30k + 2k is a multiple of 16; frame 5 gives 0xFFFF5000.
  return (kLowHpRed & ~0xF000u) | (((n + n / 15) & 0xFu) << 12);
}

uint32_t NewHpColour(float fill) {
  if (fill > 0.2f) return 0xB2FFFFFFu;
  const uint32_t t = ProcessFrameCount() % 30;
  // Alpha climbs from 0 to 255 in frames 0 to 15, drops to 17 at frame 16 and climbs again to 238
  // at frame 29.
  const uint32_t alpha = t <= 15 ? t * 255 / 15 : (t - 15) * 255 / 15;
  return (alpha << 24) | 0x00FFFFFFu;
}

}  // namespace

// The other players' plates come before the own hero's test, so they are drawn even while there is
// no own hero. The look chosen here decides the layout, but both layouts end in DrawHandItem.
void CDoriZemra::DrawHud() {
  SetUINodeActive(kBattleUiNode, 0);
  if (state_.hud == 0 || hudShown == 0) return;
  DrawPlayerPlates();
  SetUINodeActive(kBattleUiNode, 1);
  CCharDori* hero = state_.ownHero;
  if (hero == nullptr) return;
  if (IsClassicLook()) {
    DrawClassicHud(*hero);
  } else {
    DrawNewHud(*hero);
  }
}

void CDoriZemra::DrawClassicHud(CCharDori& hero) {
  Sheet(kHudSheet, kBaseX, kBaseY, kBaseDepth, {0, 32, 320, 64}, 320, 64, kWhite);
  Sheet(kHudSheet, kBaseX + 6, kBaseY, kBaseDepth - 4, {320, 0, 96, 32}, 96, 32, 0xFF000000u);
  Vec2 face;
  const int32_t faceTexture = hero.GetPortrait(&face, state_.playerNumber);
  // The source is a 32 by 14 window centred on the portrait's face point: a face at (100, 50) is
  // read from (84, 43). It is stretched to 64 by 24.
  Sheet(faceTexture, kBaseX + 24, kBaseY + 4, kBaseDepth - 2, {face.x - 16, face.y - 7, 32, 14}, 64, 24, kWhite);

  const int32_t hp = *hero.GetHpPtr();
  const int32_t maxHp = hero.GetMaxHp();
  const float hpFill = Fill(hp, maxHp);
  // Source and drawn widths shrink together, so the gauge is cut off at its end and not squeezed:
  // at half HP, 144 source pixels fill 146.
  Sheet(kHudSheet, kBaseX + 32, kBaseY + 32, kBaseDepth - 10, {64, 128, 288 * hpFill, 32}, 292 * hpFill, 32,
        ClassicHpColour(hpFill));
  Sheet(kHudSheet, kBaseX + 32, kBaseY + 32, kBaseDepth - 15, {64, 128, 288, 32}, 292, 32, kBarBehind);

  const int32_t levelStart = hero.expLevelStart;
  // Experience is measured inside the current level: with a start of 100, a next level at 300 and
  // 150 held, the fill is 50 / 200 = 0.25.
  const float expFill = Fill(std::max(0, hero.exp - levelStart), hero.GetExpForLevel(hero.level) - levelStart);
  Sheet(kHudSheet, kBaseX + 96, kBaseY, kBaseDepth - 10, {64, 96, 224 * expFill, 32}, 224 * expFill, 32, kWhite);
  Sheet(kHudSheet, kBaseX + 96, kBaseY, kBaseDepth - 15, {64, 96, 224, 32}, 224, 32, kBarBehind);

  char text[32];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(hero.level));
  SetSlotText(kHudLevelSlot, text);
  DrawTextSlot(kHudLevelSlot, kBaseX + 224, kBaseY + 6, kBaseDepth + 1, 1.0f, kWhite);
  std::snprintf(text, sizeof text, "%3d  %3d", static_cast<int>(std::max(0, hp)), static_cast<int>(maxHp));
  SetSlotText(kHpSlot, text);
  DrawTextSlot(kHpSlot, kBaseX + 168, kBaseY + 36, kBaseDepth + 1, 1.0f, kWhite);

  if (goldGlyphRow != nullptr) {
    // Padding to eight places keeps the amount right-aligned: 250 becomes five blanks, the digits
    // and "G". Characters other than digits and "G" use the blank cell.
    std::snprintf(text, sizeof text, "%8dG", static_cast<int>(hero.gold));
    float x = kBaseX + 80;
    for (const char* c = text; *c != '\0'; ++c) {
      const int glyph = *c >= '0' && *c <= '9' ? *c - '0' : *c == 'G' ? kGoldGlyphG : kGoldGlyphG + 1;
      DrawGoldGlyph(goldGlyphRow, glyph, x, kBaseY + 68, 2.0f, kWhite);
      x += goldGlyphRow->value[2] * 2.0f;
    }
  }
  Sheet(kHudSheet, kBaseX + 16, kBaseY + 66, kBaseDepth - 1, {0, 96, 64, 64}, 64, 64, 0x88FFFFFFu);
  DrawHandItem(hero, kBaseX + 16, kBaseY + 66);
}

void CDoriZemra::DrawNewHud(CCharDori& hero) {
  const bool online = state_.online;
  Sheet(kHudSheet, kBaseX, kBaseY + 32, kBaseDepth, {32, 64, 298, 32}, 298, 32, kWhite);
  const int32_t hp = *hero.GetHpPtr();
  const int32_t maxHp = hero.GetMaxHp();
  const float hpFill = Fill(hp, maxHp);
  Sheet(kHudSheet, kBaseX, kBaseY + 32, kBaseDepth - 10, {64, 128, 288 * hpFill, 32}, 288 * hpFill, 32,
        NewHpColour(hpFill));

  const int32_t levelStart = hero.expLevelStart;
  const float expFill = Fill(std::max(0, hero.exp - levelStart), hero.GetExpForLevel(hero.level) - levelStart);
  const float factor = online ? kOnlineExpFactor : 1.0f;
  const float expX = kBaseX + (online ? 68.0f : 0.0f);
  Sheet(kHudSheet, expX, kBaseY + 20, kBaseDepth - 15, {32, 48, 177, 12}, 177 * factor, 12, kWhite);
  // The online factor narrows only the drawn width; the source still follows the fill alone, so
  // the whole gauge picture is compressed.
  Sheet(kHudSheet, expX, kBaseY + 20, kBaseDepth - 10, {64, 114, 174 * expFill, 12}, 174 * expFill * factor, 12,
        kWhite);

  // The level in digit cells at fixed places, its mark left of the last digit.
  const int level = hero.level;
  float lastX = 340.0f;
  // The first digit is always drawn, so level 0 still shows, and the second only from level 10.
  // Level 42 puts 2 at x 340 and 4 at 316, and lastX ends at 316 for the mark.
  for (int value = level, x = 340; x >= 316 && (x == 340 || level >= 10); value /= 10, x -= 24) {
    const int d = value % 10;
    lastX = static_cast<float>(x);
    // Digit cells lie five to a row: 7 is column 2 of row 1, read from (64, 160).
    Sheet(kDigitSheet, lastX, 38, kBaseDepth + 19, {static_cast<float>(d % 5 * 32), 128.0f + d / 5 * 32.0f, 32, 32}, 32,
          32, kWhite);
  }
  Sheet(kDigitSheet, lastX - 32, 42, kBaseDepth + 19, {192, 128, 32, 32}, 32, 32, kWhite);

  char text[32];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(maxHp));
  SetSlotText(kHpSlot, text);
  // The width is measured from the slot, so the text has to be set first. The maximum then ends at
  // 276 whatever its length.
  const float maxX = kBaseX + 276 - static_cast<float>(GetTextSlotWidth(kHpSlot));
  DrawTextSlot(kHpSlot, maxX, kBaseY + 36, kBaseDepth + 1, 1.0f, kWhite);
  SetSlotText(kHudLevelSlot, "|\x81\x5E|");
  const float markX = maxX - static_cast<float>(GetTextSlotWidth(kHudLevelSlot)) * 0.875f;
  DrawTextSlot(kHudLevelSlot, markX, kBaseY + 36, kBaseDepth + 1, 0.875f, kWhite);
  std::snprintf(text, sizeof text, "%3d", static_cast<int>(std::max(0, hp)));
  SetSlotText(kHpNowSlot, text);
  // The current HP ends 12 pixels inside the fill, but never beyond the separator nor less than 12
  // pixels from the gauge's left. Half full gives 144 - 12 = 132; empty gives 12.
  const float right = std::max(kBaseX + std::min(288 * hpFill - 12, markX - kBaseX), kBaseX + 12);
  DrawTextSlot(kHpNowSlot, right - static_cast<float>(GetTextSlotWidth(kHpNowSlot)), kBaseY + 36, kBaseDepth + 1,
               1.0f, kWhite);

  if (goldGlyphRow != nullptr) {
    float x = kBaseX + 288;
    int gold = std::max(0, static_cast<int>(hero.gold));
    const float step = goldGlyphRow->value[2] * 2.0f;
    // Digits go from right to left, lowest first, without leading blanks: 250 draws 0, 5, 2. The
    // first pass always runs, so no gold shows as 0.
    for (int digits = 0; digits < kGoldDigits && (digits == 0 || gold > 0); ++digits, gold /= 10) {
      x -= step;
      DrawGoldGlyph(goldGlyphRow, gold % 10, x, kBaseY + 96, 2.0f, kNewGold);
    }
    DrawGoldGlyph(goldGlyphRow, kGoldGlyphG, x - step, kBaseY + 96, 2.0f, kWhite);
  }
  DrawHandItem(hero, kBaseX + (online ? 100.0f : 0.0f), kBaseY + 96);
}

// Each call moves the pulse one step, so calling this more than once a frame would shorten the
// effect.
void CDoriZemra::DrawHandItem(CCharDori& hero, float x, float y) {
  const DoriItemRow* held = hero.GetPocketItem(0);
  const int32_t id = held != nullptr ? held->id : -1;
  // The comparison must come before the id is stored. An empty hand counts as -1, so taking the
  // same item up again pulses too.
  if (id != itemIconLastId) itemIconPulse = kPulseStart;
  itemIconLastId = id;
  if (itemIconPulse > 1.0f) itemIconPulse = std::max(1.0f, itemIconPulse - kPulseFall);
  if (id >= 0 && id < kIconCells) {
    const float size = kIconSize * itemIconPulse;
    // Half of the growth goes to each side, so the icon swells about its centre: at 1.5 it is 96
    // pixels wide and moves 16 left and up.
    const float inset = (size - kIconSize) / 2.0f;
    Sheet(kIconSheet, x - inset, y - inset, kBaseDepth + 2,
          {static_cast<float>(id % kDoriItemIconsPerRow) * kIconSize,
           static_cast<float>(id / kDoriItemIconsPerRow) * kIconSize, kIconSize, kIconSize},
          size, size, kWhite);
  }
  // The button glyph does not depend on the item, so it stays beside an empty hand.
  Global* global = Global::Existing();
  if (global != nullptr && global->systemUI != nullptr) {
    global->systemUI->DrawPart(kButtonGlyphPart, kWhite, x + 68, y + 2, 1.0f, 1.0f, kBaseDepth + 3);
  }
}

void CDoriZemra::DrawRemainTime() {
  if (hudShown == 0 || questTimer_.running2 == 0) return;
  // Online, the remaining time is shown only under the hard rule.
  if (state_.online && hardRule == 0) return;
  Global* global = Global::Existing();
  CSystemUI* ui = global != nullptr ? global->systemUI : nullptr;
  if (ui == nullptr) return;
  const int value = std::max(0, CGameTimer::Round10(questTimer_.shownRemaining));
  const CDrawTex* numberPart = ui->Part(CSystemUI::kSwitchable, 21);
  const CDrawTex* digitPart = ui->Part(CSystemUI::kSwitchable, 1);
  const float numberWidth = numberPart != nullptr ? numberPart->packet.width : 0.0f;
  const float digitWidth = digitPart != nullptr ? digitPart->packet.width : 0.0f;
  // A missing part counts as width 0. With widths of 100 and 20 the number starts at 640 - (50 +
  // 60 - 24) = 554.
  ui->DrawNumber(value, 640.0f - (numberWidth * 0.5f + digitWidth * 3.0f - 24.0f), 43.2f);
}

// The other players of an online session; the offline quest has none.
void CDoriZemra::DrawPlayerPlates() {
  if (!state_.online) return;
  // The phase changes every 30 frames and blinks the names of players who are not present.
  blinkPhase = frameCount % 60 < 30 ? 1 : 0;
  for (int k = 1; k < kPlayerSlots; ++k) {
    CCharDori* hero = playerHeroes[k];
    if (hero == nullptr) continue;
    // The classic rows are 64 pixels apart, the new ones 60: slot 2 lies at 112 or at 96.
    const float y = IsClassicLook() ? static_cast<float>(k - 1) * 24.0f / 0.375f + 48.0f
                                    : static_cast<float>((k - 1) * 60 + 36);
    const int slot = hero->playerIndex * 2 + (hero->present != 0 ? 33 : 35);
    char name[40];
    std::snprintf(name, sizeof name, "|%s|", hero->GetName());
    SetSlotText(slot, name);
    if (hero->present == 0 && blinkPhase == 0) continue;
    const float right = 1194.0f - (IsClassicLook() ? 38.0f : 48.0f);
    DrawTextSlot(slot, right - static_cast<float>(GetTextSlotWidth(slot)), y, kBaseDepth, 1.0f, kWhite);
    if (hero->present == 0) continue;
    // The bar is placed by its right edge, so it shrinks towards the right as HP falls.
    const float barWidth = (IsClassicLook() ? 128.0f : 228.0f) * Fill(*hero->GetHpPtr(), hero->GetMaxHp());
    Sheet(kHudSheet, right - barWidth, y + 24, kBaseDepth, {64, 128, barWidth, 16}, barWidth, 16, kWhite);
  }
}
