// The knight's HUD (stamina and HP gauges with their numbers, the tool in hand, the button guide) and the body he leaves while knocked out.
#include <algorithm>

#include "modes/knight/chars/KnightCtrl.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/WholeNumber.h"

namespace {

constexpr int kCtrlHudLayer = 4;
constexpr int32_t kCtrlHudTexture = 26;
constexpr int kCtrlHudKind = DrawPacket::kScreenSpriteCopy;
constexpr uint32_t kCtrlHudWhite = 0xFFFFFFFFu;
constexpr uint32_t kCtrlHudRed = 0xFFFF0000u;
constexpr float kCtrlHudBarWidth = 160.0f;
constexpr float kCtrlHudBarHeight = 16.0f;
constexpr int kCtrlHudNumberCap = 999;
constexpr float kCtrlHudDigitDepth = 300.4f;

void CtrlHudSprite(float x, float y, float depth, float width, float height, float u, float v, uint32_t colour) {
  DrawSprite(kCtrlHudLayer, kCtrlHudTexture, x, y, depth, 0.0f, 0.0f, width, height, u, v, width, height, colour, kCtrlHudKind);
}

// A bar cut to the share of its full width; nothing for a share that is not above 0 (or no full value).
void CtrlHudBar(float x, float y, float depth, float u, float v, float value, float full, uint32_t colour) {
  if (!(full > 0.0f) || !(value > 0.0f)) return;
  const float width = kCtrlHudBarWidth * std::min(value / full, 1.0f);
  CtrlHudSprite(x, y, depth, width, kCtrlHudBarHeight, u, v, colour);
}

// Up to three digits, ones at the right-most of the three positions, leading zeros left out.
void CtrlHudNumber(int value, float firstX, float y) {
  const int n = std::clamp(value, 0, kCtrlHudNumberCap);
  const int digits[3] = {n / 100, n / 10 % 10, n % 10};
  const int first = n >= 100 ? 0 : n >= 10 ? 1 : 2;
  for (int i = first; i < 3; ++i) {
    CtrlHudSprite(firstX + 6.0f * static_cast<float>(i), y, kCtrlHudDigitDepth, 8.0f, 16.0f,
              static_cast<float>(digits[i] * 16), 0.0f, kCtrlHudWhite);
  }
}

}  // namespace

void Knight_Draw(KnightCtrl* knight) {
  if (knight == nullptr || knight->actor == nullptr) return;
  const float hp = static_cast<float>(knight->actor->hp);
  CtrlHudBar(56.0f, 8.0f, 300.0f, 32.0f, 48.0f, knight->staminaMax, knight->staminaScale, kCtrlHudRed);
  CtrlHudBar(56.0f, 8.0f, 300.1f, 32.0f, 48.0f, knight->stamina, knight->staminaScale, kCtrlHudWhite);
  CtrlHudBar(24.0f, 24.0f, 300.2f, 32.0f, 64.0f, hp, static_cast<float>(knight->maxHp), kCtrlHudWhite);
  CtrlHudSprite(8.0f, 8.0f, 300.3f, 160.0f, 32.0f, 0.0f, 16.0f, kCtrlHudWhite);
  CtrlHudNumber(knight->actor->hp, 92.0f, 25.0f);
  CtrlHudNumber(knight->maxHp, 130.0f, 25.0f);
  CtrlHudNumber(Whole(knight->stamina), 112.0f, 10.0f);

  // The tool in hand in its frame (the frame cell sits left of the stamina bar on the sheet).
  CtrlHudSprite(420.0f, 220.0f, 100.0f, 32.0f, 32.0f, 0.0f, 48.0f, kCtrlHudWhite);
  if (knight->tool != nullptr && knight->toolTex != nullptr && knight->toolTex->packet.textureId >= 0) {
    const DrawPacket& tool = knight->toolTex->packet;
    DrawSprite(kCtrlHudLayer, tool.textureId, 420.0f, 220.0f, 101.0f, 0.0f, 0.0f, 32.0f, 32.0f, tool.srcU, tool.srcV,
               tool.srcW, tool.srcH, kCtrlHudWhite, kCtrlHudKind);
  }
  DrawTextSlot(knight->textSlots[0], 410.0f, 204.0f, 1000.0f, 1.0f, kCtrlHudWhite);
  DrawTextSlot(knight->textSlots[4], 80.0f, 230.0f, 1000.0f, 1.0f, kCtrlHudWhite);
  DrawTextSlot(knight->textSlots[2], 200.0f, 240.0f, 1000.0f, 1.0f, kCtrlHudWhite);
  DrawTextSlot(knight->textSlots[1], 200.0f, 220.0f, 1000.0f, 1.0f, kCtrlHudWhite);
  DrawTextSlot(knight->textSlots[3], 320.0f, 230.0f, 1000.0f, 1.0f, kCtrlHudWhite);
}

void Knight_DrawAfterimage(KnightCtrl* knight) {
  if (knight == nullptr || knight->afterimageTex == nullptr) return;
  if (knight->state < KnightCtrl::kKnockedOut || knight->state > KnightCtrl::kRise) return;
  knight->afterimageTex->DrawAt(knight->afterimagePos[0], knight->afterimagePos[1], knight->afterimageTex->packet.depth);
}
