// The knight battle's drawing: the map, the actors and the knight's afterimage, and the HUD with the chant's time, the minimap, the tool panel and the minimap dots.
#include <algorithm>

#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/events/KnightEvent.h"
#include "modes/knight/root/CKnightZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/CSystemUI.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"

namespace {

constexpr uint32_t kHudWhite = 0xFFFFFFFFu;
constexpr float kHudTimeX = 160.0f;
constexpr float kHudTimeY = 8.0f;
constexpr int kHudLayer = 4;
constexpr int32_t kHudSheet = 16;  // the mode's HUD sheet: the panel and the tool icons
constexpr int kHudBlend = 3;
constexpr uint32_t kHudPanelColour = 0xA0FFFFFFu;
constexpr float kHudIconSize = 32.0f;
constexpr float kHudDotSize = 2.0f;

// The minimap colour of a unit kind, first match first; 0 draws no dot.
uint32_t HudDotColour(int32_t kind) {
  struct KindColour {
    int32_t mask;
    uint32_t colour;
  };
  static constexpr KindColour kColours[] = {
      {knightkind::kKnight, 0xFFFFFFFFu}, {knightkind::kPriest, 0xFF00FF00u}, {knightkind::kEnemies, 0xFFFF0000u},
      {knightkind::kBell, 0xFF0000FFu},   {knightkind::kMannequin, 0xFFFF00FFu}, {knightkind::kEffect, 0u},
  };
  for (const KindColour& entry : kColours) {
    if ((kind & entry.mask) != 0) return entry.colour;
  }
  return 0xFFFFFF00u;
}

}  // namespace

int CKnightBattle::PreUpdate() {
  if (maps[0] != nullptr) maps[0]->Draw(kHudWhite, 0);
  return 0;
}

int CKnightBattle::Draw() {
  if (!HasCharacters()) return 0;
  engine->Draw();
  if (knight->state >= KnightCtrl::kKnockedOut && knight->state <= KnightCtrl::kRise) {
    Knight_DrawAfterimage(knight.get());
  }
  return 0;
}

int CKnightBattle::PostDraw() {
  if (!HasCharacters() || ScriptOrChoice()) return 0;
  SetScriptWaitsOn();
  if (state >= kStateDefeat && state <= kStateRetry) return 0;
  Global* global = Global::Existing();
  if (global != nullptr && global->systemUI != nullptr) {
    global->systemUI->DrawNumber(std::max(timer->GetRemain(), 0), kHudTimeX, kHudTimeY);
  }
  engine->DrawMinimap();
  Knight_Draw(knight.get());
  Priest_Draw(sage.get());
  DrawToolPanel();
  KnightEvent_DrawHUD(events.get());
  DrawMinimapDots();
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->FlushQuads();
  return 0;
}

void CKnightBattle::DrawToolPanel() {
  DrawSprite(kHudLayer, kHudSheet, 8.0f, 72.0f, 500.0f, 0.0f, 0.0f, 48.0f, 224.0f, 0.0f, 64.0f, 48.0f, 224.0f,
             kHudPanelColour, kHudBlend);
  if (root == nullptr) return;
  // The count comes from the made tools of the save; the icon list has room for kTools.
  const int count = std::clamp(knight->toolReserve, 0, static_cast<int32_t>(CKnightZemra::kTools));
  for (int i = count - 1; i >= 0; --i) {
    const float icon = static_cast<float>(root->toolIcons[i]) * kHudIconSize;
    DrawSprite(kHudLayer, kHudSheet, 16.0f, 216.0f - kHudIconSize * static_cast<float>(i), 510.0f, 0.0f, 0.0f,
               kHudIconSize, kHudIconSize, icon, 0.0f, kHudIconSize, kHudIconSize, kHudWhite, kHudBlend);
  }
}

void CKnightBattle::DrawMinimapDots() {
  const int count = static_cast<int>(std::min<uint32_t>(engine->SpawnCount(), CToviActionEngine::kMaxActors));
  for (int i = 0; i < count; ++i) {
    const ActionActor& actor = engine->Actor(i);
    if (actor.active == 0 || actor.unit == nullptr || actor.positionNode == nullptr) continue;
    const uint32_t colour = HudDotColour(actor.unit->kind);
    if (colour != 0) engine->DrawMinimapDot(colour, kHudDotSize, actor.positionNode->x, actor.positionNode->y);
  }
}
