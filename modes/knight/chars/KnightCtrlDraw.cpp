// The knight's HUD (stamina and HP gauges with their numbers, the tool in hand, the button guide) and the body he leaves while knocked out.
#include <algorithm>

#include "modes/knight/chars/KnightCtrl.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/WholeNumber.h"

namespace {

constexpr int kHudLayer = 4;
constexpr int32_t kHudTexture = 26;
constexpr int kHudKind = DrawPacket::kScreenSpriteCopy;
constexpr uint32_t kHudWhite = 0xFFFFFFFFu;
constexpr uint32_t kHudRed = 0xFFFF0000u;
constexpr float kHudBarWidth = 160.0f;
constexpr float kHudBarHeight = 16.0f;
constexpr int kHudNumberCap = 999;
constexpr float kHudDigitDepth = 300.4f;

void HudSprite(float x, float y, float depth, float width, float height, float u, float v, uint32_t colour) {
  DrawSprite(kHudLayer, kHudTexture, x, y, depth, 0.0f, 0.0f, width, height, u, v, width, height, colour, kHudKind);
}

// A bar cut to the share of its full width; nothing for a share that is not above 0 (or no full value).
void HudBar(float x, float y, float depth, float u, float v, float value, float full, uint32_t colour) {
  if (!(full > 0.0f) || !(value > 0.0f)) return;
  const float width = kHudBarWidth * std::min(value / full, 1.0f);
  HudSprite(x, y, depth, width, kHudBarHeight, u, v, colour);
}

// Up to three digits, ones at the right-most of the three positions, leading zeros left out.
void HudNumber(int value, float firstX, float y) {
  const int n = std::clamp(value, 0, kHudNumberCap);
  const int digits[3] = {n / 100, n / 10 % 10, n % 10};
  const int first = n >= 100 ? 0 : n >= 10 ? 1 : 2;
  for (int i = first; i < 3; ++i) {
    HudSprite(firstX + 6.0f * static_cast<float>(i), y, kHudDigitDepth, 8.0f, 16.0f,
              static_cast<float>(digits[i] * 16), 0.0f, kHudWhite);
  }
}

}  // namespace

void Knight_Draw(KnightCtrl* knight) {
  if (knight == nullptr || knight->actor == nullptr) return;
  const float hp = static_cast<float>(knight->actor->hp);
  HudBar(56.0f, 8.0f, 300.0f, 32.0f, 48.0f, knight->staminaMax, knight->staminaScale, kHudRed);
  HudBar(56.0f, 8.0f, 300.1f, 32.0f, 48.0f, knight->stamina, knight->staminaScale, kHudWhite);
  HudBar(24.0f, 24.0f, 300.2f, 32.0f, 64.0f, hp, static_cast<float>(knight->maxHp), kHudWhite);
  HudSprite(8.0f, 8.0f, 300.3f, 160.0f, 32.0f, 0.0f, 16.0f, kHudWhite);
  HudNumber(knight->actor->hp, 92.0f, 25.0f);
  HudNumber(knight->maxHp, 130.0f, 25.0f);
  HudNumber(Whole(knight->stamina), 112.0f, 10.0f);

  // The tool in hand in its frame (the frame cell sits left of the stamina bar on the sheet).
  HudSprite(420.0f, 220.0f, 100.0f, 32.0f, 32.0f, 0.0f, 48.0f, kHudWhite);
  if (knight->tool != nullptr && knight->toolTex != nullptr && knight->toolTex->packet.textureId >= 0) {
    const DrawPacket& tool = knight->toolTex->packet;
    DrawSprite(kHudLayer, tool.textureId, 420.0f, 220.0f, 101.0f, 0.0f, 0.0f, 32.0f, 32.0f, tool.srcU, tool.srcV,
               tool.srcW, tool.srcH, kHudWhite, kHudKind);
  }
  DrawTextSlot(knight->textSlots[0], 410.0f, 204.0f, 1000.0f, 1.0f, kHudWhite);
  DrawTextSlot(knight->textSlots[4], 80.0f, 230.0f, 1000.0f, 1.0f, kHudWhite);
  DrawTextSlot(knight->textSlots[2], 200.0f, 240.0f, 1000.0f, 1.0f, kHudWhite);
  DrawTextSlot(knight->textSlots[1], 200.0f, 220.0f, 1000.0f, 1.0f, kHudWhite);
  DrawTextSlot(knight->textSlots[3], 320.0f, 230.0f, 1000.0f, 1.0f, kHudWhite);
}

void Knight_DrawAfterimage(KnightCtrl* knight) {
  if (knight == nullptr || knight->afterimageTex == nullptr) return;
  if (knight->state < KnightCtrl::kKnockedOut || knight->state > KnightCtrl::kRise) return;
  knight->afterimageTex->DrawAt(knight->afterimagePos[0], knight->afterimagePos[1], knight->afterimageTex->packet.depth);
}
