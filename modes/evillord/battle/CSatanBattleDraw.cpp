// The evil-lord battle's drawing: the tinted map, the countdown, the summon HUD's visibility, the units with their HP bars and minimap dots, the gauges and the banner.
#include <algorithm>
#include <cstring>

#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/events/EventCommonCommands.h"
#include "modes/evillord/battle/SatanTimeColor.h"
#include "modes/evillord/root/SatanRecords.h"
#include "platform/graphics/Colours.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/data/DataContext.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/system/CSystemUI.h"
#include "world/action/CToviActionEngine.h"
#include "runtime/draw/DrawPacket.h"
#include "world/map/CMapChip.h"
#include "world/unit/UnitFields.h"

namespace {

constexpr int kMarkHudLayer = 4;
// HP bars and gauges are placed in view coordinates: the camera is taken off already.
constexpr int kMarkPlainRect = DrawPacket::kScreenSprite;
constexpr uint32_t kMarkClear = 0x00000000u;
constexpr uint32_t kMarkGreen = 0xFF00FF00u;
constexpr uint32_t kMarkRed = 0xFFFF0000u;
constexpr uint32_t kMarkYellow = 0xFFFFFF00u;
constexpr float kMarkCountdownX = 160.0f;
constexpr float kMarkCountdownY = 8.0f;
constexpr int kMarkLastMarkedActor = 512;
constexpr int32_t kMarkLastBarredUnit = 256;  // units from here on are effects and summons' parts
constexpr int32_t kMarkUnbarredKinds = satankind::kMao | satankind::kBig4;
constexpr float kMarkDotSize = 2.0f;
constexpr float kMarkGaugeWidth = 32.0f;
constexpr float kMarkGaugeHeight = 5.0f;
// By style 1..10: the gauge's back in colour s, its fill in colour s + 1.
constexpr uint32_t kMarkGaugeColours[] = {0,           0xFF404040u, 0xFF00FF00u, 0xFFFF0000u, 0xFF0000FFu, 0xFFFF00FFu,
                                      0xFFFFFF00u, 0xFF00FFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF00FF00u};

// Without a renderer the offset stays 0, 0, and view positions equal map positions.
Vec2 MarkCameraOffset() {
  Vec2 camera{};
  if (const CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->GetCameraOffset(camera.x, camera.y);
  return camera;
}

// States 4 to 6 are the pause menu's in Update: opening, open and closing.
bool MarkInPause(int32_t state) { return state >= 4 && state <= 6; }

}  // namespace

// Runs ahead of the units' drawing, with the map's colour worked out anew each frame from the time
// left. Needs maps[0] and the timer to be in place before the first frame.
int CSatanBattle::PreUpdate() {
  maps[0]->Draw(GetTimeLimitColor(timer->GetRemain()), 0);
  DrawPickups();
  return 0;
}

int CSatanBattle::PostUpdate() { return 0; }
int CSatanBattle::PostDraw() { return 0; }

int CSatanBattle::Draw() {
  Global* global = Global::Existing();
  if (timer->running2 != 0 && global != nullptr && global->systemUI != nullptr) {
    // The time can run below 0 on its last step, so the number shown is held at 0.
    global->systemUI->DrawNumber(std::max(timer->GetRemain(), 0), kMarkCountdownX, kMarkCountdownY);
  }
  // While a script runs or an event window is open, the summon HUD, minimap, HP bars and dots are
  // left out; the ring, the units and the commander's gauge are still drawn.
  const bool still = ScriptOrWindow();
  if (summonHud != nullptr) CBaseUI::SetChildActive(summonHud, still ? 0 : 1, "UI");
  DrawSummonRing();
  engine->Draw();

  if (const ActionActor* commander = summon.commander;
      commander != nullptr && commander->unit != nullptr && commander->positionNode != nullptr) {
    const int32_t wait = UnitInt(*commander->unit, evillordunit::kWaitFrames);
    // The gauge empties as the step counter nears the wait and is gone once it gets there. With a
    // wait of 120 and a counter of 30, 90 of 120 is left, which fills 24 of the 32 pixels. The
    // offset of 16 centres it on the commander.
    if (wait > commander->stepCounter) {
      const Vec2 camera = MarkCameraOffset();
      DrawGauge(1, commander->positionNode->x - camera.x - 16.0f, commander->positionNode->y - camera.y + 16.0f, 10.0f,
                wait, wait - commander->stepCounter);
    }
  }
  if (still) return 0;
  // No script or window is up at this point, so skipping ends here too, as it does in UpdatePlay.
  events.skipOn = 0;
  engine->DrawMinimap();
  DrawActorMarks();
  return 0;
}

void CSatanBattle::DrawActorMarks() {
  const Vec2 camera = MarkCameraOffset();
  // Bars belong to running play: they go while the countdown is switched off and while the pause
  // menu is up. The minimap dots do not depend on this.
  const bool barsShown = hpBars != 0 && timer->running2 != 0 && !MarkInPause(state);
  const int count = static_cast<int>(std::min<uint32_t>(engine->SpawnCount(), kMarkLastMarkedActor));
  for (int i = 0; i < count; ++i) {
    const ActionActor& actor = engine->Actor(i);
    if (actor.active == 0 || actor.unit == nullptr || actor.positionNode == nullptr) continue;
    const UnitRecord& unit = *actor.unit;
    const float x = actor.positionNode->x;
    const float y = actor.positionNode->y;
    const float sx = x - camera.x;
    const float sy = y - camera.y;
    const bool playerSide = (unit.kind & satankind::kPlayerSide) != 0;
    // The unit's own point must lie inside the view. A maximum of 1 gets no bar, which also keeps
    // the division below away from 0; SpawnCounted raises a maximum of 0 to 1, so such units stay
    // without one.
    if (barsShown && actor.hp > 0 && sx > 0.0f && sx < viewWidth && sy > 0.0f && sy < viewHeight &&
        unit.id < kMarkLastBarredUnit && (unit.kind & kMarkUnbarredKinds) == 0 && unit.maxHp > 1) {
      DrawRect(kMarkHudLayer, sx - 13.0f, sy + 15.0f, 26.0f, 4.0f, 0.0f, kMarkPlainRect, colour::kBlack);
      // Recruitable comes before the side, so a recruitable enemy shows yellow and not red.
      const uint32_t fill = actor.recruitable != 0 ? kMarkYellow : playerSide ? kMarkGreen : kMarkRed;
      // A full bar is 24 pixels: 30 HP of 40 fills 18. The black back is 26 by 4, which leaves a
      // border of one pixel around the fill.
      const float width = 24.0f * static_cast<float>(actor.hp) / static_cast<float>(unit.maxHp);
      DrawRect(kMarkHudLayer, sx - 12.0f, sy + 16.0f, width, 2.0f, 10.0f, kMarkPlainRect, fill);
    }
    // The first match wins, so a kMao unit is white even if it is also on the player's side, and
    // yellow is left for units that match none of the tests.
    const uint32_t dot = (unit.kind & satankind::kMao) != 0    ? colour::kWhite
                         : playerSide                          ? kMarkGreen
                         : (unit.kind & satankind::kEnemy) != 0 ? kMarkRed
                                                                : kMarkYellow;
    // The dot takes the map position, not the view position the bars use, so units outside the
    // view are marked as well.
    engine->DrawMinimapDot(dot, kMarkDotSize, x, y);
  }
}

void CSatanBattle::DrawGauge(int style, float x, float y, float depth, int32_t maximum, int32_t value) {
  // The fill reads entry s + 1, so s must stay below the table's last index, 10. Styles under 1
  // become 1 and styles over 9 become 8; style 9 is the highest used as given and reads entries 9
  // and 10.
  const int s = style < 1 ? 1 : style > 9 ? 8 : style;
  DrawRect(kMarkHudLayer, x, y, kMarkGaugeWidth, kMarkGaugeHeight, depth, kMarkPlainRect, kMarkGaugeColours[s]);
  if (maximum == 0) return;  // nothing to fill
  // Both numbers become floats before the division; whole numbers would give 0 for a gauge that is
  // not full.
  const float fill = static_cast<float>(value) / static_cast<float>(maximum) * kMarkGaugeWidth;
  DrawRect(kMarkHudLayer, x, y, fill, kMarkGaugeHeight, depth + 1.0f, kMarkPlainRect, kMarkGaugeColours[s + 1]);
}

// Called from Update, not from Draw, while bannerFrames is 0 or more. Without a font device the
// black band is left out along with the text.
void CSatanBattle::DrawBanner() {
  const Global* global = Global::Existing();
  if (global == nullptr || global->fontDevice == nullptr) return;
  const EventBannerText text = EventBanner_Place(kBannerSlot, viewWidth, 2.5f);
  const float x = text.x;
  const float scale = text.scale;
  DrawRectGradient(kMarkHudLayer, 0.0f, 238.0f, 960.0f, 32.0f, 92.0f, colour::kBlack, colour::kBlack, colour::kBlack, colour::kBlack);
  // This strip covers y 222 to 238 and meets the solid band, which runs from 238 to 270, so the
  // band has a soft upper edge.
  DrawRectGradient(kMarkHudLayer, 0.0f, 222.0f, 960.0f, 16.0f, 92.0f, kMarkClear, kMarkClear, colour::kBlack, colour::kBlack);
  global->fontDevice->DrawText(kBannerSlot, x, 228.0f, 301.0f, scale, colour::kBlack);
  // The red text lies two pixels up and left of the black one and one step higher in depth, which
  // makes the black copy its shadow.
  global->fontDevice->DrawText(kBannerSlot, x - 2.0f, 226.0f, 302.0f, scale, kMarkRed);
}
