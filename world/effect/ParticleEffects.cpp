// The small particles: flame petals, smoke, sparkles and their emitters, glows and rings, debris, flipbook strips, markers, weather and the marker-removing command.
#include <algorithm>
#include <cmath>

#include "runtime/util/WholeNumber.h"
#include "world/effect/EffectScripts.h"
#include "world/effect/EffectSteps.h"

using effect_steps::Centred;
using effect_steps::Classic;
using effect_steps::Dimmed;
using effect_steps::End;
using effect_steps::FadeDown;
using effect_steps::FirstRun;
using effect_steps::GlowFinish;
using effect_steps::HighDefinition;
using effect_steps::Offset;
using effect_steps::OpaqueFinish;
using effect_steps::OwnLayer;
using effect_steps::PlainFinish;
using effect_steps::Rand;
using effect_steps::RandomAngle;
using effect_steps::SetCell;
using effect_steps::SetColour;
using effect_steps::SetScale;
using effect_steps::Sheet;
using effect_steps::Spawn;
using effect_steps::SpawnHere;
using effect_steps::Strip;
using effect_steps::Turned;

namespace {

// Supplies the per-frame scripts of the small particle effects, which ParticleEffectScript hands
// out by type number. A script does its set-up under FirstRun, then steps motion, scale and fade,
// and either ends the slot or lays out its sprite. All state between frames lives in the slot, and
// counter, p1 and p2 change meaning from type to type. Emitters lay out nothing and spawn other
// types by number. In the classic look several glowing effects fade through their colour instead
// of alpha, so fades often branch on the look.
constexpr int kCommonSheet = 70;

// A spawn point a random distance either side of the effect, y drawn first.
struct Jitter {
  float x, y;
};
// Each offset is a whole number of small-layout pixels, converted afterwards: a spread of 20 with
// a shift of 10 gives -10 to 9.
Jitter JitterYX(const EffectSlot& s, int spreadX, int shiftX, int spreadY, int shiftY) {
  const float dy = EffectPx(static_cast<float>(Rand() % spreadY - shiftY));
  const float dx = EffectPx(static_cast<float>(Rand() % spreadX - shiftX));
  return {s.x + dx, s.y + dy};
}
// Differs from JitterYX only in drawing x first; swapping the two would hand the same random
// numbers to the other axis.
Jitter JitterXY(const EffectSlot& s, int spreadX, int shiftX, int spreadY, int shiftY) {
  const float dx = EffectPx(static_cast<float>(Rand() % spreadX - shiftX));
  const float dy = EffectPx(static_cast<float>(Rand() % spreadY - shiftY));
  return {s.x + dx, s.y + dy};
}

// --- Presets and flame petals ---

// Types 1 and 2 hand over to the petal spawner at the next update.
void Preset(EffectSlot& s, float growth, float scaleX) {
  s.type = 37;
  s.p2 = growth;
  s.scaleX = scaleX;
}
// The petals start at scale 1.5 and reach 1.5 + 29 x 0.08 = 3.82 on their last drawn frame; type 2
// takes them from 3.5 to 4.95.
void Preset1(EffectSlot& s) { Preset(s, 0.08f, 1.5f); }
void Preset2(EffectSlot& s) { Preset(s, 0.05f, 3.5f); }

void PetalSpawner(EffectSlot& s) {
  // Each value picks a 64-wide cell in Petal, so 3 becomes u 192.
  static constexpr float kPetals[] = {1.0f, 2.0f, 3.0f, 0.0f};
  for (float petal : kPetals) {
    const int index = Spawn(s, s.world, 3, s.x, s.y, 1000.0f, 39, petal, s.p2);
    // The petal has not run yet, so its set-up finds this scale and copies it to scaleY. A full
    // pool gives -1, and that petal is skipped.
    if (index >= 0) EffectSlotAt(index).scaleX = s.scaleX;
  }
  End(s);
}

void Petal(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 64.0f * s.p1, 32.0f, 64.0f, 64.0f);
    s.angle = RandomAngle();
    s.scaleY = s.scaleX;
    SetColour(s, 255, 155, 120);
    s.alpha = 255;
  }
  s.z += 1.0f;
  s.scaleX += s.p2;
  s.scaleY += s.p2;
  if (++s.counter > 29) return End(s);
  if (HighDefinition()) {
    FadeDown(s.alpha, 10);
  } else {
    FadeDown(s.red, 10), FadeDown(s.green, 10), FadeDown(s.blue, 10);
  }
  Offset(s), Sheet(s, 73), Turned(s), GlowFinish(s);
}

// --- Smoke ---

void SmokeCell(EffectSlot& s) {
  SetCell(s, static_cast<float>(Rand() % 4) * 64.0f, 64.0f, 64.0f, 64.0f);
  s.angle = RandomAngle();
}

void Smoke4(EffectSlot& s) {
  if (FirstRun(s)) SmokeCell(s), SetScale(s, s.p1 * 0.5f);
  s.alpha -= 10;
  if (s.alpha <= 10) return End(s);
  s.y -= 2.0f;
  SetScale(s, s.scaleX + 0.05f);
  // Green and blue fall from 81 to 5 while red holds at 85, so the grey smoke turns dark red as it
  // fades.
  SetColour(s, 85, s.alpha / 3, s.alpha / 3);
  Offset(s), Sheet(s, kCommonSheet), PlainFinish(s);
}

void Smoke5(EffectSlot& s) {
  if (FirstRun(s)) SmokeCell(s), SetScale(s, 1.0f);
  s.alpha -= 10;
  if (s.alpha <= 10) return End(s);
  s.MoveBy(0.0f, -1.0f);
  SetScale(s, s.scaleX + 0.05f);
  Offset(s), Sheet(s, kCommonSheet), PlainFinish(s);
}

void Smoke6(EffectSlot& s) {
  if (FirstRun(s)) {
    SmokeCell(s), SetScale(s, 1.0f), SetColour(s, 85, 85, 85);
    // p1 is a heading in radians measured from the +y axis: 0 gives vx 0 and vy 4.
    s.vx = 4.0f * std::sin(s.p1);
    s.vy = 4.0f * std::cos(s.p1);
  }
  s.alpha -= 10;
  if (s.alpha <= 10) return End(s);
  s.vx *= 0.99f, s.vy *= 0.99f;
  s.MoveBy(s.vx, s.vy);
  SetScale(s, s.scaleX + 0.05f);
  if (Classic()) SetColour(s, s.alpha / 3, s.alpha / 3, s.alpha / 3);
  Offset(s), Sheet(s, kCommonSheet);
  if (HighDefinition()) {
    PlainFinish(s);
  } else {
    s.ApplyColor(DrawPacket::kBlendOne);
  }
}

void Smoke18(EffectSlot& s) {
  if (FirstRun(s)) SmokeCell(s), SetScale(s, 2.0f);
  s.MoveBy(0.0f, -1.0f);
  SetScale(s, s.scaleX + 0.01f);
  s.alpha -= 10;
  if (s.alpha <= 10) return End(s);
  // Must follow the alpha step, because it copies the new alpha into the colour; in the classic
  // look GlowFinish writes alpha 0 and the colour alone carries the fade.
  Dimmed(s);
  Offset(s), Sheet(s, kCommonSheet);
  // While the group is not drawn, only the packet's colour is left alone; movement and fading go
  // on, so the smoke ends on time.
  if (EffectGroupDrawn(s.group)) GlowFinish(s);
}

void Smoke101(EffectSlot& s) {
  if (FirstRun(s)) {
    SmokeCell(s), SetScale(s, s.p1 * 0.5f);
    // Each channel lands between 56 and 255, which keeps the smoke from coming out near black.
    s.blue = Rand() % 200 + 56;
    s.green = Rand() % 200 + 56;
    s.red = Rand() % 200 + 56;
    s.alpha = 128;
  }
  s.alpha -= 5;
  if (s.alpha <= 5) return End(s);
  s.MoveBy(0.0f, -3.0f, 1.0f);
  SetScale(s, s.scaleX + 0.06f);
  Offset(s), Sheet(s, kCommonSheet), PlainFinish(s);
}

// --- Sparkles and emitters ---

// Emitters are never seen: they only spawn.
void EmitterSetUp(EffectSlot& s) {
  SetCell(s, 0.0f, 192.0f, 16.0f, 16.0f);
  s.angle = RandomAngle();
  SetScale(s, 0.4f);
  // The random start keeps emitters spawned together from firing in step, and shortens their life
  // by up to 19 updates.
  s.counter = Rand() % 20;
}

void SparkleEmitter(EffectSlot& s, int every) {
  if (FirstRun(s)) {
    if (s.type == 43) s.MoveBy(0.0f, -40.0f);
    s.z += 500.0f;
    s.Packet().layer = 3;
    EmitterSetUp(s);
  }
  // The growing scale is passed on doubled, so later sparkles are larger: after 100 updates it is
  // 1.4, p1 is 2.8 and Sparkle8 sets up at 3.8.
  SetScale(s, s.scaleX + 0.01f);
  s.alpha = 0;
  if (++s.counter > 180) return End(s);
  if (s.counter % every == 0) {
    const Jitter at = JitterYX(s, 20, 10, 20, 10);
    Spawn(s, 1, OwnLayer(s), at.x, at.y, s.z, 8, 2.0f * s.scaleX, 0.0f);
  }
  // The first smoke comes at 90, the next multiple of ten, and the last at 180, ten puffs in all.
  if (s.counter >= 81 && s.counter % 10 == 0) {
    const Jitter at = JitterYX(s, 64, 32, 64, 32);
    Spawn(s, s.world, OwnLayer(s), at.x, at.y, s.z, 4, 0.0f, 0.0f);
  }
}
void Sparkle7(EffectSlot& s) { SparkleEmitter(s, 16); }
void Sparkle43(EffectSlot& s) { SparkleEmitter(s, 32); }

void Sparkle8(EffectSlot& s) {
  if (FirstRun(s)) SetCell(s, 0.0f, 192.0f, 32.0f, 32.0f), SetScale(s, s.p1 + 1.0f), SetColour(s, 255, 255, 255);
  SetScale(s, s.scaleX + 0.05f);
  s.alpha -= 1;
  if (s.alpha < 11) return End(s);
  // The cell uses the counter before it is raised: 0 to 4 show u 0, and 15 to 18 show u 96. The
  // count ends the sparkle, since alpha has only dropped to 236 by the last drawn frame.
  s.srcU = static_cast<float>(s.counter / 5) * 32.0f;
  if (++s.counter > 19) return End(s);
  Dimmed(s);
  Centred(s), Sheet(s, kCommonSheet), Turned(s), GlowFinish(s);
}

// Emitters 13, 15 and 17: a sparkle every few frames near the effect.
void Emitter(EffectSlot& s, int every, int child, int childWorld, int spread) {
  if (FirstRun(s)) {
    // Type 17 takes only the random start and keeps the spawn scale of 1 instead of 0.4.
    if (s.type == 17) {
      s.counter = Rand() % 20;
    } else {
      EmitterSetUp(s);
    }
  }
  SetScale(s, s.scaleX + 0.2f);
  s.alpha = 0;
  if (++s.counter > 60) return End(s);
  if (s.counter % every == 0) {
    const Jitter at = JitterYX(s, spread, spread / 2, spread, spread / 2);
    Spawn(s, childWorld, OwnLayer(s), at.x, at.y, s.z, child, 2.0f * s.scaleX, 0.0f);
  }
}
void Emitter13(EffectSlot& s) { Emitter(s, 4, 14, 1, 16); }
void Emitter15(EffectSlot& s) { Emitter(s, 8, 16, s.world, 16); }
void Emitter17(EffectSlot& s) { Emitter(s, 8, 18, 1, 20); }

void Sparkle14(EffectSlot& s) {
  if (FirstRun(s)) SetCell(s, 176.0f, 192.0f, 16.0f, 16.0f), SetScale(s, 0.5f);
  s.scaleX += 0.1f;
  s.scaleY = s.scaleX / 2.0f;
  s.alpha -= 10;
  if (s.alpha <= 10) return End(s);
  if (++s.counter >= 21) return End(s);
  // The sparkle is drawn at full alpha throughout. The alpha field counts down unseen, and the
  // counter ends the effect on the 21st update, when alpha is 45.
  Centred(s), Sheet(s, kCommonSheet), Turned(s), OpaqueFinish(s);
}

void Sparkle16(EffectSlot& s) {
  if (FirstRun(s)) SetCell(s, 160.0f, 192.0f, 16.0f, 16.0f), SetScale(s, 0.8f);
  SetScale(s, s.scaleX + 0.15f);
  s.alpha -= 15;
  // Here the fade decides: alpha reaches 15 on the 16th update, before the counter gets to 21.
  if (s.alpha <= 15) return End(s);
  if (++s.counter >= 21) return End(s);
  Dimmed(s);
  Centred(s), Sheet(s, kCommonSheet), Turned(s), GlowFinish(s);
}

void Trail38(EffectSlot& s) {
  if (FirstRun(s)) s.MoveBy(0.0f, -16.0f);
  s.MoveBy(-8.0f, 0.0f);
  // The y offset runs from -32 to -17, so the notes always appear above the trail.
  const Jitter at = JitterXY(s, 16, 8, 16, 32);
  Spawn(s, 1, 3, at.x, at.y, s.z, 42, static_cast<float>(s.counter % 4), 0.0f);
  // The count is tested after the spawn, so eleven notes appear, their p1 cycling through 0 to 3
  // to pick Note42's cell.
  if (++s.counter >= 11) End(s);
}

// Fades through alpha (high-definition) or colour (classic) by step a frame.
void FadeByLook(EffectSlot& s, int step) {
  if (HighDefinition()) {
    // StepAlpha can overshoot, as from 5 to -5 with a step of 10, so the value is put back to 0.
    if (s.StepAlpha(0, -step)) s.alpha = 0;
  } else {
    FadeDown(s.red, step), FadeDown(s.green, step), FadeDown(s.blue, step);
  }
}

void Heart40(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 160.0f, 96.0f, 32.0f, 32.0f);
    s.angle = static_cast<float>(Rand() % 11 - 5) * 0.1f;
    SetScale(s, 0.0f);
    SetColour(s, 255, 120, 120);
    s.alpha = 255;
    s.vy = -6.0f;
    s.p1 = 1.0f;
  }
  if (++s.counter > 79) return End(s);
  s.MoveBy(0.0f, s.vy);
  // The heart rises from -6 and slows by 0.3 an update, so it hangs after about 20 updates and
  // then sinks.
  s.vy += 0.3f;
  if (s.scaleX < s.p1) SetScale(s, std::fmin(s.scaleX + 0.1f, s.p1));
  // phase remembers the direction of the swing and flips only beyond 0.5 either way, so the heart
  // rocks instead of jittering about one angle.
  s.angle += s.phase == 1 ? 0.1f : -0.1f;
  if (s.angle < -0.5f) s.phase = 1;
  if (s.angle > 0.5f) s.phase = 0;
  FadeByLook(s, 5);
  Offset(s), Sheet(s, 73), Turned(s), GlowFinish(s);
}

void Note42(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 32.0f * s.p1 + 64.0f, 192.0f, 32.0f, 32.0f);
    SetScale(s, 2.0f);
    SetColour(s, 120, 155, 255);
    s.alpha = 255;
  }
  if (++s.counter > 29) return End(s);
  s.MoveBy(0.0f, -1.0f, 1.0f);
  SetScale(s, s.scaleX + 0.1f);
  FadeByLook(s, 10);
  Offset(s), Sheet(s, 71), Turned(s), GlowFinish(s);
}

// --- Glows and rings ---

void Glow30(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 192.0f, 0.0f, 64.0f, 64.0f), SetScale(s, 8.0f);
    s.angle = RandomAngle();
    s.alpha = 0;
    SetColour(s, 255, 127, 85);
  }
  s.angle += 0.01f;
  SetScale(s, s.scaleX - 0.1f);
  s.alpha += 16;
  // Alpha is full after 16 updates, but the scale needs about 80 to shrink from 8 to 0, so the
  // size decides when the glow ends.
  if (s.alpha > 254) {
    s.alpha = 255;
    if (s.scaleX <= 0.0f) return End(s);
  }
  if (Classic()) SetColour(s, s.alpha, s.alpha / 2, s.alpha / 3);
  Centred(s), Sheet(s, kCommonSheet), Turned(s), GlowFinish(s);
}

void Glow112(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 192.0f, 0.0f, 64.0f, 64.0f);
    s.angle = RandomAngle();
    SetScale(s, 0.0f);
    // A tiled slot is drawn by EffectDraw through DrawTile instead of Draw.
    s.tiled = 1;
  }
  // Closes a tenth of the remaining gap each time: with p1 at 2 the scale goes 0, 0.2, 0.38, fast
  // at first and then slower.
  SetScale(s, s.scaleX + (s.p1 - s.scaleX) * 0.1f);
  s.alpha -= 10;
  if (s.alpha <= 10) return End(s);
  Dimmed(s);
  Centred(s), Turned(s), Sheet(s, kCommonSheet), GlowFinish(s);
}

void Ring116(EffectSlot& s) {
  if (FirstRun(s)) SetCell(s, 64.0f, 0.0f, 64.0f, 32.0f), s.scaleX = 0.5f, s.scaleY = 4.0f;
  s.scaleX += 0.1f;
  s.scaleY = (s.scaleY - 0.2f) * 0.98f;
  s.alpha -= 16;
  // Alpha would run out after about 16 updates; holding it at 16 keeps the ring alive until its
  // height shrinks to 0, on the 17th.
  if (s.alpha < 16) s.alpha = 16;
  if (s.alpha == 16 && s.scaleY <= 0.0f) return End(s);
  SetColour(s, 255, 255, 255);
  Centred(s), Sheet(s, 72), Turned(s), PlainFinish(s);
}

// The tints of rings 118 and 119 by p2: 0 blue, 1 red, else white.
void RingTint(EffectSlot& s) {
  if (s.p2 == 0.0f) {
    SetColour(s, 85, 85, 255);
  } else if (s.p2 == 1.0f) {
    SetColour(s, 255, 85, 85);
  } else {
    SetColour(s, 255, 255, 255);
  }
}
// Call this after the alpha step, since the classic tint is derived from alpha: at 150, p2 of 0
// gives 50, 50, 150.
void RingClassicTint(EffectSlot& s) {
  if (!Classic()) return;
  if (s.p2 == 0.0f) SetColour(s, s.alpha / 3, s.alpha / 3, s.alpha);
  if (s.p2 == 1.0f) SetColour(s, s.alpha, s.alpha / 3, s.alpha / 3);
}

void RingSetUp(EffectSlot& s, float u) {
  SetCell(s, u, 0.0f, 64.0f, 64.0f);
  s.angle = RandomAngle();
  SetScale(s, s.p1);
  RingTint(s);
}

void Ring118(EffectSlot& s) {
  if (FirstRun(s)) RingSetUp(s, 128.0f);
  SetScale(s, s.scaleX + 0.3f);
  s.alpha -= 20;
  if (s.alpha <= 20) return End(s);
  RingClassicTint(s);
  Centred(s), Sheet(s, kCommonSheet), Turned(s), GlowFinish(s);
}

void Ring119(EffectSlot& s) {
  if (FirstRun(s)) RingSetUp(s, 64.0f);
  // The ring widens quickly and is drawn for only seven frames: alpha is 45 on the seventh and
  // falls to 15 on the eighth, which ends it.
  s.scaleX += 1.2f;
  s.scaleY = s.scaleX / 3.0f;
  s.alpha -= 30;
  if (s.alpha <= 30) return End(s);
  RingClassicTint(s);
  // RingClassicTint handles p2 of 0 and 1 only, so the white ring for 2 is dimmed here to fade in
  // the classic look.
  if (s.p2 == 2.0f) Dimmed(s);
  Centred(s), Sheet(s, kCommonSheet), Turned(s), GlowFinish(s);
}

void Glow121(EffectSlot& s) {
  if (FirstRun(s)) SetCell(s, 160.0f, 208.0f, 32.0f, 16.0f), s.scaleX = 2.0f * s.p1, s.scaleY = 3.0f * s.p1;
  s.MoveBy(0.0f, 0.4f);
  s.scaleX += 0.1f;
  s.scaleY += 0.3f;
  s.alpha -= 16;
  if (s.alpha <= 16) return End(s);
  Dimmed(s);
  Centred(s), Sheet(s, kCommonSheet), Turned(s), GlowFinish(s);
}

void Spark132(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 192.0f, 0.0f, 64.0f, 32.0f);
    s.vx = static_cast<float>(Rand() % 40 - 20) * 0.1f;
    s.vy = -4.0f;
    SetScale(s, 3.0f);
    s.tiled = 1;
  }
  s.alpha -= 10;
  if (s.alpha < 1) return End(s);
  s.MoveBy(s.vx, s.vy);
  // Gravity only slows the spark: vy goes from -4 to about -1.5 by the 25th update, and the fade
  // ends it on the next, still rising.
  s.vy += 0.1f;
  Dimmed(s);
  Centred(s), Sheet(s, kCommonSheet), Turned(s), GlowFinish(s);
}

void Pillar134(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 64.0f, 0.0f, 64.0f, 32.0f);
    s.scaleX = 1.5f, s.scaleY = 0.0f;
    // p1 is reused to remember the starting height, because y is worked out afresh from it on each
    // update.
    s.p1 = s.y;
    SetColour(s, 85, 255, 127);
  }
  s.alpha -= 4;
  if (s.alpha < 1) return End(s);
  s.y = s.p1 + EffectPx(1.2f * s.scaleY);
  // The growth compounds: scaleY goes 0, 0.12, 0.264 and so on, while the width shrinks by 8
  // percent an update. The y offset above uses the height from before this step.
  s.scaleY = (s.scaleY + 0.1f) * 1.2f;
  s.scaleX *= 0.92f;
  if (Classic()) SetColour(s, s.alpha / 3, s.alpha, s.alpha / 2);
  Centred(s), Sheet(s, 72), Turned(s), GlowFinish(s);
}

// --- Debris and flipbook strips ---

void Debris22(EffectSlot& s) {
  if (FirstRun(s)) SetCell(s, 0.0f, 0.0f, 16.0f, 16.0f), SetScale(s, 2.0f);
  if (++s.counter > 61) return End(s);
  FadeDown(s.alpha, 2);
  s.srcU = s.counter % 10 < 5 ? 0.0f : 16.0f;
  // Puffs fall at counts 10 to 60, six in all, each at the debris' depth or one step to either
  // side of it.
  if (s.counter % 10 == 0) {
    const float depth = s.z + static_cast<float>(Rand() % 3 - 1);
    const Jitter at = JitterYX(s, 11, 5, 11, 5);
    Spawn(s, 1, 3, at.x, at.y, depth, 5, s.scaleX, 0.0f);
  }
  Centred(s), Sheet(s, 72), Turned(s), PlainFinish(s);
}

void Burst26(EffectSlot& s) {
  if (FirstRun(s)) SetCell(s, 0.0f, 128.0f, 32.0f, 64.0f), s.angle = RandomAngle(), SetScale(s, 2.0f);
  s.counter += 2;
  if (s.counter > 79) return End(s);
  // The counter moves by 2, so chips fly at 4, 8, 12 and 16; the p2 of 2 makes Chip106 tint them
  // red.
  if (s.counter < 20 && s.counter % 4 == 0) SpawnHere(s, 1, 3, 106, s.scaleX, 2.0f);
  Offset(s), Strip(s, 71, static_cast<float>(s.counter / 10) * 32.0f), GlowFinish(s);
}

void Puff31(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 128.0f, 96.0f, 32.0f, 32.0f);
    SetColour(s, 255, 255, 255);
    s.MoveBy(0.0f, -16.0f);
    SetScale(s, 0.0f);
  }
  s.MoveBy(s.p1, 0.0f);
  if (++s.counter < 20) {
    // Grows to 3.8 over the first 19 updates, and only then starts to fade.
    SetScale(s, s.scaleX + 0.2f);
  } else {
    s.alpha -= 10;
    if (s.alpha < 1) return End(s);
  }
  // Loops over four cells, two updates each, from u 128 to 224.
  Offset(s), Strip(s, 71, static_cast<float>((s.counter / 2) % 4) * 32.0f), Turned(s), PlainFinish(s);
}

void Column33(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 0.0f, 192.0f, 32.0f, 0.0f);
    SetColour(s, 255, 255, 255);
    SetScale(s, 2.0f);
    s.MoveBy(0.0f, -8.0f);
  }
  s.srcH += 8.0f;
  // The column is revealed 8 rows at a time and is full after eight updates. Chips fly only while
  // it grows, at counts 0, 2, 4 and 6.
  if (s.srcH > 64.0f) {
    s.srcH = 64.0f;
  } else if (s.counter % 2 == 0) {
    SpawnHere(s, 1, 3, 106, s.scaleX, 1.0f);
  }
  s.MoveBy(s.p1, 0.0f);
  if (++s.counter < 30) {
    s.scaleY = s.scaleX;
  } else {
    s.alpha -= 10;
    if (s.alpha < 1) return End(s);
  }
  Dimmed(s);
  s.PlaceSpriteAt(0.0f, 0.0f);
  // Anchors the column near its foot: in the small layout a full one is 128 high with 112 of that
  // above y.
  s.SetSpriteRectOffset(s.srcW * s.scaleX / 2.0f, s.srcH * s.scaleY * 7.0f / 8.0f);
  Sheet(s, 71), GlowFinish(s);
}

void Chip106(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 128.0f, static_cast<float>(Rand() % 4 + 8) * 16.0f, 16.0f, 16.0f);
    SetScale(s, s.p1);
    s.vx = static_cast<float>(Rand() % 8) - 3.5f;
    s.vy = static_cast<float>(Rand() % 4 + 3);
  }
  s.alpha -= 5;
  if (s.alpha <= 5) return End(s);
  s.counter += 1;
  // vy counts upwards here, hence the minus sign. A chip thrown with vy 3 turns downwards after
  // about ten updates of losing 0.3.
  s.MoveBy(s.vx, -s.vy, s.extra);
  s.vy -= 0.3f;
  s.angle -= s.vx * 0.1f;
  if (s.p2 == 1.0f) s.green = s.blue = 255;
  if (s.p2 == 2.0f) SetColour(s, 255, 50, 50);
  Centred(s), Sheet(s, kCommonSheet), Turned(s);
  // p2 chooses the finish: 0 is plain, 1 and 2 glow, and another value leaves the packet's colour
  // as it was.
  if (s.p2 == 0.0f) PlainFinish(s);
  if (s.p2 == 1.0f || s.p2 == 2.0f) GlowFinish(s);
}

void Flame113(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 128.0f, 64.0f, 32.0f, 32.0f);
    s.angle = RandomAngle();
    SetScale(s, 2.0f);
    SetColour(s, 255, 255, 255);
    s.alpha = 255;
  }
  // Blue burns out first and then green, so white turns yellow and then orange: blue reaches 0 on
  // the 13th update, and green is down to 115 on the last drawn frame.
  s.blue -= 20;
  if (s.blue < 1) {
    s.blue = 0;
    s.green -= 20;
    if (s.green < 1) s.green = 0, FadeDown(s.red, 20);
  }
  SetScale(s, s.scaleX + 0.1f);
  s.counter += 2;
  if (s.counter > 39) return End(s);
  Offset(s), Strip(s, 72, static_cast<float>(s.counter / 10) * 32.0f), Turned(s), OpaqueFinish(s);
}

// step sets both the life and the strip speed: 2 up to 40 shows four cells in 19 drawn frames,
// while 1 up to 20 shows two cells in the same time.
void Rising(EffectSlot& s, float u, float v, float rise, int step, int last) {
  if (FirstRun(s)) SetCell(s, u, v, 32.0f, 32.0f), s.angle = RandomAngle(), SetScale(s, 1.0f);
  s.MoveBy(0.0f, -rise);
  SetScale(s, s.scaleX + 0.05f);
  s.counter += step;
  if (s.counter >= last) return End(s);
  Offset(s), Strip(s, 72, static_cast<float>(s.counter / 10) * 32.0f), PlainFinish(s);
}
// Its row (64 or 96) is drawn at set-up; later runs ignore the cell given.
void Steam114(EffectSlot& s) {
  // Reads started before Rising marks it, so the row costs a random number on the first run only.
  const float v = s.started == 0 ? (Rand() % 2 == 0 ? 64.0f : 96.0f) : s.srcV;
  Rising(s, 0.0f, v, 1.0f, 2, 40);
}
void Steam115(EffectSlot& s) { Rising(s, 128.0f, 0.0f, 2.0f, 1, 20); }

void Spin137(EffectSlot& s) {
  if (FirstRun(s)) SetCell(s, 128.0f, 128.0f, 16.0f, 16.0f), SetScale(s, 2.0f), SetColour(s, 255, 255, 255),
                   s.alpha = 255;
  s.scaleY = s.scaleX;
  if (s.counter <= 76) {
    s.counter += 2;
  } else {
    s.scaleX -= 0.02f;
    // Pinning the counter at 79 holds the strip on its last cell, column 7, while the piece
    // shrinks, turns and fades.
    s.counter = 79;
    s.angle += 0.4f;
    s.alpha -= 5;
    if (s.alpha < 1) return End(s);
  }
  Offset(s), Strip(s, 73, static_cast<float>(s.counter / 10) * 16.0f), Turned(s), PlainFinish(s);
}

// --- Markers ---

void Marker11(EffectSlot& s) {
  // p1 gives the count a head start: from 0 the marker is drawn for 120 frames, from 60 for 60.
  if (FirstRun(s)) SetCell(s, 0.0f, 224.0f, 32.0f, 32.0f), SetScale(s, 2.0f), s.counter = Whole(s.p1),
                   s.z = -50.0f;
  if (++s.counter > 120) return End(s);
  s.srcU = s.counter % 20 < 10 ? 0.0f : 32.0f;
  Centred(s), Sheet(s, kCommonSheet), Turned(s), PlainFinish(s);
  s.Packet().layer = 0;
}

void Arrow12(EffectSlot& s) {
  if (FirstRun(s)) {
    // Replaces the spawner's group, so the arrow shows only while the draw group is 0 or 2.
    s.group = 2;
    if (HighDefinition()) {
      // The same cell as the classic one, taken in by one unit at each edge.
      SetCell(s, 193.0f, 129.0f, 62.0f, 62.0f);
    } else {
      SetCell(s, 192.0f, 128.0f, 64.0f, 64.0f);
    }
    s.z = 1.0f;
    SetScale(s, 1.0f);
    s.Packet().layer = 4;
    struct Side {
      float dx, dy, angle;
    };
    // Above, right, below and left of the target, each with the quarter turn that goes with that
    // side.
    static constexpr Side kSides[] = {
        {0.0f, -71.0f, 0.0f}, {112.0f, -16.0f, -1.5707964f}, {0.0f, 39.0f, 3.1415927f}, {-112.0f, -16.0f, -4.712389f}};
    const int side = Whole(s.p1);
    // Only whole values from 0 to 3 name a side; 1.5 or 4 leaves the arrow unmoved and unturned.
    if (s.p1 == static_cast<float>(side) && side >= 0 && side < 4) {
      s.MoveBy(kSides[side].dx, kSides[side].dy);
      s.angle = kSides[side].angle;
    }
  }
  // p2 is the lifetime: 60 gives 59 drawn frames, blinking hidden and shown for about five each.
  if (++s.counter >= Whole(s.p2)) return End(s);
  s.alpha = s.counter % 10 < 5 ? 0 : 255;
  Centred(s), Sheet(s, kCommonSheet), Turned(s), PlainFinish(s);
  s.Packet().layer = 4;
}

// The markers stand above and right of their target; the high-definition
// sheet's cells sit a little differently.
void MarkerSetUp(EffectSlot& s, float height, float highDefinitionDx) {
  SetCell(s, 192.0f, 128.0f, 32.0f, height);
  if (HighDefinition()) {
    s.MoveBy(highDefinitionDx, -28.0f);
  } else {
    s.MoveBy(20.0f, -38.0f);
  }
}

void Marker24(EffectSlot& s) {
  // The marker starts with no height and no alpha, so only the particles below are seen at first.
  if (FirstRun(s)) MarkerSetUp(s, 0.0f, 21.0f), s.counter = 0, s.alpha = 0;
  ++s.counter;
  // Fires at multiples of 4 from 4 to 116, which makes 29 pairs of steam and ring.
  if (s.counter >= 1 && s.counter <= 119 && s.counter % 4 == 0) {
    Jitter at = JitterXY(s, 64, 32, 64, 32);
    Spawn(s, s.world, 2, at.x, at.y, s.z, 114, 0.0f, 0.0f);
    at = JitterXY(s, 64, 32, 64, 32);
    Spawn(s, s.world, 2, at.x, at.y, s.z, 119, 0.0f, 0.0f);
  }
  if (s.counter == 120) SpawnHere(s, s.world, 2, 118, 0.0f, 0.0f);
  s.srcU = s.counter % 40 < 20 ? 192.0f : 224.0f;
  // Only now does the marker appear, reaching full height after 32 updates and full alpha after
  // 51. It has no end test and stays until its slot is reset.
  if (s.counter > 120) {
    if (s.srcH < 32.0f) s.srcH += 1.0f;
    s.alpha = s.alpha + 5 > 255 ? 255 : s.alpha + 5;
  }
  Centred(s), Sheet(s, 72), Turned(s), PlainFinish(s);
}

void Marker46(EffectSlot& s) {
  if (FirstRun(s)) MarkerSetUp(s, 32.0f, 22.0f), s.alpha = 255;
  // No end test follows: the marker blinks between its two cells until its slot is reset, for
  // instance by RemoveType44 with p1 at 46.
  ++s.counter;
  s.srcU = s.counter % 40 < 20 ? 192.0f : 224.0f;
  Centred(s), Sheet(s, 72), Turned(s), PlainFinish(s);
}

// --- Weather and floaters ---

void Snowfall20(EffectSlot& s) {
  // One flake every 30 updates; the snowfall itself never ends and lays out nothing.
  if (++s.counter % 30 != 0) return;
  const float x = EffectPx(static_cast<float>(Rand() % 480));
  // Spawned directly with group 0, so flakes show under any draw group. In the small layout a
  // flake is 64 x 8 = 512 high, so a centre at -256 puts its lower edge at the top of the screen.
  EffectEntry(0, 4, x, EffectPair(-256.0f, -682.6667f), -10000.0f, 21, 0, 0.0f, 0.0f);
}

void Flake21(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 192.0f, 0.0f, 64.0f, 64.0f);
    s.vx = static_cast<float>(Rand() % 40 - 20) * 0.1f;
    s.vy = static_cast<float>(Rand() % 20 + 30) * 0.1f;
    SetScale(s, 8.0f);
    s.tiled = 1;
  }
  s.MoveBy(s.vx, s.vy);
  // The same bounds in both layouts: a flake fades as it leaves the small screen.
  if (s.x < 0.0f || s.x > 480.0f || s.y > 270.0f) {
    // The fade runs only while the flake is out of bounds, and lost alpha does not come back; from
    // 255 it takes 128 such updates to end.
    s.alpha -= 2;
    if (s.alpha < 1) return End(s);
  }
  Dimmed(s);
  Centred(s), Sheet(s, kCommonSheet), Turned(s), GlowFinish(s);
}

void Bubble36(EffectSlot& s) {
  if (FirstRun(s)) {
    int column = 0;
    if (s.p2 == 0.0f) column = Whole(s.p1);
    if (s.p2 == 1.0f) column = Rand() % 4;
    SetCell(s, 16.0f * static_cast<float>(column), 128.0f, 16.0f, 16.0f);
    SetScale(s, 0.0f);
    // p1 has already chosen the cell, so it is reused as the home x that the bubble sways around.
    s.p1 = s.x;
    s.vx = 2.0f;
    SetColour(s, 0, 0, 0);
  }
  // StepParam stays on the left because it also advances the counter. It turns true at 768, after
  // 96 updates, and the bubble then lives on until its alpha is gone.
  if (s.StepParam(768, 8) && s.alpha < 1) return End(s);
  if (s.counter <= 255) {
    s.red += 8;
  } else if (s.counter <= 511) {
    s.blue += 8;
  } else if (s.counter <= 767) {
    s.red -= 8;
  } else {
    FadeDown(s.alpha, 8);
  }
  // The clamp lifts the starting 0 to 128 at once, so colours move between 128 and 255: red is
  // full 16 updates later, and green stays at 128.
  s.red = std::clamp(s.red, 128, 255);
  s.green = std::clamp(s.green, 128, 255);
  s.blue = std::clamp(s.blue, 128, 255);
  s.MoveBy(s.vx, -1.0f);
  // Pulls the speed back towards the home x, which makes the bubble sway from side to side as it
  // rises.
  s.vx += s.p1 < s.x ? -0.1f : 0.1f;
  if (s.scaleX < 1.0f) SetScale(s, std::fmin(s.scaleX + 0.02f, 1.0f));
  Offset(s), Sheet(s, 72), Turned(s), PlainFinish(s);
}

// --- Command ---

// Removes every effect of the type named by p1 (scenes clear their markers so), then itself.
void RemoveType44(EffectSlot& s) {
  const int type = Whole(s.p1);
  for (int i = 0; i < kEffectSlotCount; ++i) {
    EffectSlot& other = EffectSlotAt(i);
    // Reset frees the slot but keeps its drawable for the next spawn. The command skips itself
    // here, as End frees it after the loop.
    if (&other != &s && other.type == type) other.Reset();
  }
  End(s);
}

}  // namespace

// A null answer passes the type on to the other families. RunEffectScript caches the answers once,
// so they must depend on the type alone.
EffectScript ParticleEffectScript(int type) {
  switch (type) {
    case 1: return Preset1;
    case 2: return Preset2;
    case 37: return PetalSpawner;
    case 39: return Petal;
    case 4: return Smoke4;
    case 5: return Smoke5;
    case 6: return Smoke6;
    case 18: return Smoke18;
    case 101: return Smoke101;
    case 7: return Sparkle7;
    case 43: return Sparkle43;
    case 8: return Sparkle8;
    case 13: return Emitter13;
    case 14: return Sparkle14;
    case 15: return Emitter15;
    case 16: return Sparkle16;
    case 17: return Emitter17;
    case 38: return Trail38;
    case 40: return Heart40;
    case 42: return Note42;
    case 30: return Glow30;
    case 112: return Glow112;
    case 116: return Ring116;
    case 118: return Ring118;
    case 119: return Ring119;
    case 121: return Glow121;
    case 132: return Spark132;
    case 134: return Pillar134;
    case 22: return Debris22;
    case 26: return Burst26;
    case 31: return Puff31;
    case 33: return Column33;
    case 106: return Chip106;
    case 113: return Flame113;
    case 114: return Steam114;
    case 115: return Steam115;
    case 137: return Spin137;
    case 11: return Marker11;
    case 12: return Arrow12;
    case 24: return Marker24;
    case 46: return Marker46;
    case 20: return Snowfall20;
    case 21: return Flake21;
    case 36: return Bubble36;
    case 44: return RemoveType44;
    default: return nullptr;
  }
}
