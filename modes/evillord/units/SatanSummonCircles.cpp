// The circles a summon leaves on the ground: eight shared records, each sparkling and fading over 16 frames.
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/units/SatanSummon.h"
#include "compat/win32/Random.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "world/effect/EffectPool.h"

namespace {

// Keeps the marks left where units are summoned. Adding one claims a record from a shared pool,
// and the step sparks, draws and ages each active record until it is free again. One drawable
// serves all the circles, so its colour, blend and size are set afresh before each draw. Drawing
// and ageing happen in the same step, so a frame that skips it does neither.
constexpr int32_t kCircleFrames = 16;
constexpr int kCircleSparkPeriod = 4;
constexpr int kCircleGlowEffect = 101;
constexpr int kCircleSparkEffect = 16;
constexpr float kCircleGlowHeight = 50.0f;
constexpr int kCircleEffectLayer = 3;
constexpr int kCircleCamera = 1;
constexpr int kCircleSparkSpread = 32;

}  // namespace

void CSatanBattle::AddSummonCircle(float x, float y) {
  // With every record busy, the first one is overwritten.
  SummonCircle* circle = &circles[0];
  for (SummonCircle& c : circles) {
    if (c.active == 0) {
      circle = &c;
      break;
    }
  }
  *circle = SummonCircle{1, x, y, 0};
}

void SatanBattle_StepSummonCircles(CSatanBattle& battle) {
  CDrawTex* drawable = battle.summonCircleTex;
  for (SummonCircle& c : battle.circles) {
    if (c.active == 0) continue;
    const int32_t n = c.frames;
    const float fx = c.x + 2.0f * static_cast<float>(n);
    const float fy = c.y + static_cast<float>(n);
    // Goes by the global frame count, not the circle's own, so all live circles spark in the same
    // frames.
    if (ProcessFrameCount() % kCircleSparkPeriod == 0) {
      EffectEntry(kCircleCamera, kCircleEffectLayer, fx, fy, kCircleGlowHeight, kCircleGlowEffect, 0, 0.0f, 0.0f);
      const float dx = static_cast<float>(compat::rand() % kCircleSparkSpread - kCircleSparkSpread / 2);
      const float dy = static_cast<float>(compat::rand() % kCircleSparkSpread - kCircleSparkSpread / 2);
      EffectEntry(kCircleCamera, kCircleEffectLayer, fx + dx, fy + dy, 0.0f, kCircleSparkEffect, 0, 0.0f, 0.0f);
    }
    if (drawable != nullptr) {
      const float w = static_cast<float>(4 * n + 32);
      const float h = static_cast<float>(2 * n + 16);
      // Fades from white to black over the circle's frames; added, so black is gone.
      const uint32_t g = static_cast<uint32_t>(static_cast<float>(kCircleFrames - n) * 0.0625f * 255.0f) & 0xFFu;
      // Puts the same grey level in three colour bytes: n = 8 gives 127, so 0x7F7F7F.
      drawable->packet.SetColour(g + 256u * g + 65536u * g);
      drawable->packet.blend = DrawPacket::kBlendOne;
      drawable->SetDestRect(0.0f, 0.0f, w, h);
      // Half the size is taken off so that the circle grows about its centre, from 32 by 16 to 92
      // by 46.
      drawable->DrawAt(c.x - w / 2.0f, c.y - h / 2.0f, 0.0f);
    }
    c.frames = n + 1;
    if (c.frames >= kCircleFrames) c.active = 0;
  }
}
