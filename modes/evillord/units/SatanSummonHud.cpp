// What the summoning shows: the summon HUD design's node callbacks and the power and range rings around the commander.
#include <cmath>
#include <cstdio>

#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/units/SatanSummon.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "world/action/CToviActionEngine.h"

namespace {

// Opens the summon HUD and hooks callbacks to three of its named children, which then pull their
// values from the battle that owns the window, so no caller pushes values into the nodes. The
// rings take a separate path: a battle method that moves their fade and angle on by one step per
// call and then draws them. Both paths read the battle's summon record.
constexpr int kHudOpen = 1;
constexpr int kHudRunning = 2;

constexpr float kRingFadeStep = 0.1f;
constexpr float kRingTurn = 0.0069813174f;  // 0.4 degrees a frame
constexpr float kRingTilt = 0.1f;
constexpr int32_t kRingTexture = 65;
constexpr uint32_t kRangeRingTint = 0x80A0A0A0u;
constexpr int kRingLayer = 2;

// Yields null for a null owner or another kind of scene, so the callbacks test the result before
// they use it.
CSatanBattle* HudBattle(CSeqSkeleton* owner) { return dynamic_cast<CSatanBattle*>(owner); }

// One 128 x 128 ring cell drawn d x d about the point, turned and added.
void DrawRingCell(float x, float y, float d, float srcV, uint32_t tint, float rotation) {
  // Zero power, zero range or a finished fade all give a diameter of 0, and no packet is sent for
  // them.
  if (d <= 0.0f) return;
  DrawPacket packet{};
  // The offset of minus half the size centres the quad on the point. srcV selects the cell, 0 or
  // 128 down the same texture column.
  DrawPacket::Setup(&packet, DrawPacket::kDrawTexSprite, kRingLayer, kRingTexture, x, y, 0.0f, -d / 2.0f, -d / 2.0f,
                    d, d, 128.0f, srcV, 128.0f, 128.0f, 1.0f, 1.0f, rotation, tint, tint, tint, tint);
  packet.blend = DrawPacket::kBlendOne;
  EntryPacket(&packet);
}

}  // namespace

uint32_t SatanBattle_SummonRingColour(float power, float maximum) {
  // Power is graded by quarters of the maximum. With a maximum of 200 a quarter is 50, so 120
  // gives step 2, and 150 or more falls to the default colour. A maximum of 0 counts as step 0
  // instead of dividing by zero.
  const float quarter = maximum * 0.25f;
  const int q = quarter != 0.0f ? static_cast<int>(power / quarter) : 0;
  // The cast truncates toward zero, so with a quarter of 50 a power of -30 is still step 0 and
  // only -50 or less gets here.
  if (q < 0) return 0x804444FFu;
  switch (q) {
    case 0: return 0x80FF0000u;
    case 1: return 0x80FF4400u;
    case 2: return 0x80FF4444u;
    default: return 0x80FF44FFu;
  }
}

void CSatanBattle::DrawSummonRing() {
  // ringFade scales the diameter, not the alpha: from 1 the rings shrink to nothing in about ten
  // calls unless it is raised again. This step and the turn come before the commander test, so
  // they go on without a commander.
  ringFade = std::fmin(std::fmax(ringFade - kRingFadeStep, 0.0f), 1.0f);
  summon.ringAngle -= kRingTurn;
  const ActionActor* commander = summon.commander;
  if (commander == nullptr || commander->positionNode == nullptr) return;
  const float x = commander->positionNode->x;
  const float y = commander->positionNode->y;
  const float range = static_cast<float>(summon.levelStats[1]);
  const float turn = kRingTilt - summon.ringAngle;
  const float full = summon.maxPower != 0.0f ? summon.power / summon.maxPower : 0.0f;
  // With power 50 of 200, range 100 and ringFade 1, the power rings are 50 across and the range
  // ring 200.
  const float d = full * range * 2.0f * ringFade;
  const uint32_t tint = SatanBattle_SummonRingColour(summon.power, summon.maxPower);
  DrawRingCell(x, y, d, 0.0f, tint, turn);
  DrawRingCell(x, y, d, 128.0f, tint, -turn);
  DrawRingCell(x, y, range * 2.0f * ringFade, 128.0f, kRangeRingTint, -turn);
}

int SatanBattle_HudFont(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CSatanBattle* battle = HudBattle(owner);
  auto* font = dynamic_cast<CUIFont*>(node);
  if (message != kHudRunning || battle == nullptr || font == nullptr || font->Record() == nullptr) return 0;
  char text[32];
  // The node's work number picks its counter, so one callback serves several font nodes. Other
  // numbers leave the text alone.
  switch (font->Record()->workNum) {
    case 0: {
      // With 10 enemies placed and 4 defeated, 2 ministers placed and 1 defeated, this shows 7.
      const int32_t left = battle->enemiesPlaced - battle->enemiesDefeated + battle->ministersPlaced -
                           battle->ministersDefeated;
      std::snprintf(text, sizeof(text), "%3d", static_cast<int>(left));
      break;
    }
    case 1:
      // The points with a full-width G (Shift-JIS 0x82 0x66).
      std::snprintf(text, sizeof(text), "%3d\x82\x66", static_cast<int>(battle->summon.collectedPoints));
      break;
    default: return 0;
  }
  font->SetText(text);
  return 0;
}

int SatanBattle_Big4Button(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CSatanBattle* battle = HudBattle(owner);
  if (node == nullptr) return 0;
  if (message == kHudOpen) {
    auto* tex = dynamic_cast<CUITex*>(node);
    if (tex != nullptr && tex->Drawable() != nullptr) tex->Drawable()->packet.blend = DrawPacket::kBlendOne;
  } else if (message == kHudRunning && battle != nullptr) {
    node->SetActive(battle->summon.big4Ready != 0 ? 1 : 0);
  }
  return 0;
}

int SatanBattle_Big4Ready(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CSatanBattle* battle = HudBattle(owner);
  if (message == kHudRunning && battle != nullptr && node != nullptr) {
    node->SetActive(battle->summon.big4Ready != 0 ? 1 : 0);
  }
  return 0;
}

CBaseUI* SatanBattle_OpenSummonHud(CSatanBattle& battle) {
  CBaseUI* hud = OpenUIWindowEx(&DefaultUIDesignCallback, satansummon::kHudDesign, &battle);
  // Without a window there is nothing to hook, and the caller gets null.
  if (hud == nullptr) return nullptr;
  CBaseUI::SetChildCallback(hud, satansummon::kHudBig4Button, &SatanBattle_Big4Button);
  CBaseUI::SetChildCallback(hud, satansummon::kHudBig4Ready, &SatanBattle_Big4Ready);
  CBaseUI::SetChildCallback(hud, satansummon::kHudFont, &SatanBattle_HudFont);
  return hud;
}
