// The compound set pieces: explosions, shooting stars, shock rings, flash bursts, the flame wall, lightning, swirls and the comet.
#include <algorithm>
#include <cmath>

#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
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
using effect_steps::Offset;
using effect_steps::PlainFinish;
using effect_steps::Rand;
using effect_steps::RandomAngle;
using effect_steps::SetCell;
using effect_steps::SetColour;
using effect_steps::SetScale;
using effect_steps::Sheet;
using effect_steps::Spawn;
using effect_steps::Strip;
using effect_steps::Turned;

namespace {

// The set pieces spawn their particles on the world layer 3 unless said otherwise.
int SpawnAt(const EffectSlot& s, float x, float y, float z, int type, float p1, float p2) {
  // The world is fixed at 1 here, whereas the direct Spawn calls below mostly pass the slot's own
  // world.
  return Spawn(s, 1, 3, x, y, z, type, p1, p2);
}
int SpawnOn(EffectSlot& s, int type, float p1, float p2) { return SpawnAt(s, s.x, s.y, s.z, type, p1, p2); }
float NearbyDepth(const EffectSlot& s) { return s.z + static_cast<float>(Rand() % 3 - 1); }
// The shift centres the spread: with a non-negative Rand(), RandomPx(21, 10) covers -10 to 10
// before EffectPx converts it to the current layout.
float RandomPx(int spread, int shift) { return EffectPx(static_cast<float>(Rand() % spread - shift)); }

// --- Explosions and shooting stars ---

void Explosion9(EffectSlot& s) {
  if (FirstRun(s)) {
    // The particles are sized from the scale the slot was spawned with, so they must be spawned
    // before the block sets its own scale of 2 by 4.
    SpawnOn(s, 118, 2.0f * s.scaleX, 0.0f);
    SpawnOn(s, 112, 2.0f * s.scaleX, 0.0f);
    SpawnOn(s, 112, s.scaleX, 0.0f);
    for (float k : {2.0f, 1.5f, 1.0f, 2.0f, 1.5f, 1.0f}) SpawnOn(s, 106, k * s.scaleX, 0.0f);
    ++s.counter;
    SetCell(s, Rand() % 2 == 0 ? 64.0f : 96.0f, 128.0f, 32.0f, 64.0f);
    s.angle = 0.0f;
    s.scaleX = 2.0f, s.scaleY = 4.0f;
    s.y -= EffectPair(128.0f, 256.0f);
  }
  // Alpha is also the lifetime: from 255 it falls to 5 on the 25th frame, which ends the effect
  // before drawing.
  s.alpha -= 10;
  if (s.alpha <= 10) return End(s);
  if (s.counter % 4 == 0 && s.alpha > 120) {
    const float x = s.x + RandomPx(64, 32);
    const float jitter = static_cast<float>(Rand() % 64 - 32);
    // The smoke starts near the column's foot, half the scaled height below y in the small layout
    // and the full height in the large one.
    const float y = EffectSmallLayout() ? s.y + s.srcH * s.scaleY / 2.0f + jitter
                                        : s.y + s.srcH * s.scaleY + jitter / EffectSlot::kLargeRatio;
    Spawn(s, s.world, 2, x, y, s.z, 1, 0.0f, 0.0f);
  }
  ++s.counter;
  Dimmed(s);
  Centred(s), Turned(s), Sheet(s, 70), GlowFinish(s);
}

void ShootingStar19(EffectSlot& s) {
  struct Fall {
    float startX, startY, stepX, stepY;
  };
  // Each path's steps cancel its start offset after 40 frames (240 / 6 or 320 / 8), so the star
  // comes down on the point it was spawned at.
  static constexpr Fall kFalls[] = {{-240.0f, -240.0f, 6.0f, 6.0f}, {0.0f, -320.0f, 0.0f, 8.0f}, {240.0f, -240.0f, -6.0f, 6.0f}};
  const int path = Whole(s.p1);
  // Only an exact 0, 1 or 2 selects a path; 1.5 truncates to 1 but fails the comparison, and the
  // star then stays where it is.
  const bool known = s.p1 == static_cast<float>(path) && path >= 0 && path < 3;
  if (FirstRun(s)) {
    SetCell(s, 160.0f, s.p2 == 0.0f ? 128.0f : 160.0f, 32.0f, 32.0f);
    SetScale(s, 2.0f);
    s.vx = s.x, s.vy = s.y;  // the landing point
    if (known) s.MoveBy(kFalls[path].startX, kFalls[path].startY);
    s.alpha = 0;
  }
  ++s.counter;
  if (known) s.MoveBy(kFalls[path].stepX, kFalls[path].stepY);
  // Fades in from 0 and passes 255 on the 13th frame; the min before drawing holds it there.
  s.alpha += 20;
  // vy holds the landing height here, not a speed. The test is strict, so merely reaching that
  // height does not count as landed.
  const bool landed = s.y > s.vy;
  if (s.p2 != 0.0f) {
    s.green = s.blue = 255;
    if (s.counter % 2 == 0) {
      // x is drawn in its own statement because C++ leaves the order of argument evaluation open;
      // this keeps the sequence of random numbers fixed.
      const float x = s.x + RandomPx(21, 10);
      SpawnAt(s, x, s.y + RandomPx(21, 10), s.z - 1.0f, 5, 3.0f * s.scaleX, 0.0f);
    }
    if (landed) {
      s.vy = s.y;
      SpawnAt(s, s.x, s.y, NearbyDepth(s), 1, s.scaleX, 0.0f);
      // These offsets are already in the current layout's pixels, so they are added to the
      // position without EffectPx.
      const float l = EffectPair(24.0f, 64.0f);
      const float m = EffectPair(32.0f, 85.333336f);
      const float puffs[][2] = {{l, l}, {-l, l}, {m, 0.0f}, {-m, 0.0f}};
      for (const auto& at : puffs) SpawnAt(s, s.x + at[0], s.y + at[1], NearbyDepth(s), 4, s.scaleX, 0.0f);
      const float chips[][2] = {{0.0f, 0.0f}, {m, 0.0f}, {-m, 0.0f}, {0.0f, m}, {0.0f, -m}};
      for (const auto& at : chips) {
        for (int twice = 0; twice < 2; ++twice) SpawnAt(s, s.x + at[0], s.y + at[1], s.z, 106, s.scaleX, 1.0f);
      }
      return End(s);
    }
  } else {
    s.green = 120, s.blue = 50;
    s.angle += 0.2f;
    if (s.counter % 2 == 0) {
      const float depth = NearbyDepth(s);
      const float x = s.x + RandomPx(11, 5);
      SpawnAt(s, x, s.y + RandomPx(11, 5), depth, 4, s.scaleX, 0.0f);
    }
    if (landed) {
      for (int k = 0; k < 7; ++k) SpawnOn(s, 106, s.scaleX, 1.0f);
      return End(s);
    }
  }
  s.alpha = std::min(s.alpha, 255);
  Centred(s), Sheet(s, 70), Turned(s), PlainFinish(s);
}

void ShockRing23(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 32.0f, 0.0f, 16.0f, 16.0f);
    s.scaleX = 0.0f, s.scaleY = 4.0f;
    for (float p1 : {2.0f, 3.0f, 4.0f, 5.0f}) Spawn(s, s.world, 3, s.x, s.y, s.z, 112, p1, 0.0f);
  }
  // Covers a fifth of the remaining way per frame: the width runs 0, 12.8, 23.04 towards 64, while
  // the height shrinks 4, 3.2, 2.56 towards 0.
  s.scaleX += (64.0f - s.scaleX) * 0.2f;
  s.scaleY -= s.scaleY * 0.2f;
  s.alpha -= 25;
  // From 255 the ring is drawn for nine frames (down to 30); on the tenth, alpha is 5 and the
  // closing particles below are spawned instead.
  if (s.alpha > 25) {
    Dimmed(s);
    Centred(s), Sheet(s, 72), Turned(s), GlowFinish(s);
    return;
  }
  Spawn(s, s.world, 4, s.x, s.y, s.z, 109, 60.0f, 0.0f);
  Spawn(s, s.world, 3, s.x, s.y, s.z, 112, 5.0f, 0.0f);
  End(s);
}

void FlashSetUp(EffectSlot& s) {
  SetCell(s, 0.0f, 0.0f, 64.0f, 64.0f);
  s.angle = RandomAngle();
  SetScale(s, 0.8f);
  SpawnOn(s, 112, 2.4f, 0.0f);
  // Uses the 0.8 just set, giving 4.0, so SetScale has to come first.
  SpawnOn(s, 112, 5.0f * s.scaleX, 0.0f);
  SetColour(s, 255, 127, 85);
}

void FlashFrame(EffectSlot& s) {
  SetScale(s, s.scaleX + 0.3f);
  s.alpha -= 25;
  if (s.alpha <= 25) return End(s);
  // The classic look darkens the colour along with alpha: 200 gives 200, 100, 66.
  if (Classic()) SetColour(s, s.alpha, s.alpha / 2, s.alpha / 3);
  Centred(s);
  // Adds an eighth of a turn in the packet only, leaving s.angle unchanged; this stands in for the
  // Turned step used by the other effects.
  s.Packet().rotation = s.angle + 0.785398f;
  Sheet(s, 70), GlowFinish(s);
}

void Flash111(EffectSlot& s) {
  if (FirstRun(s)) FlashSetUp(s);
  FlashFrame(s);
}

void BigFlash117(EffectSlot& s) {
  if (FirstRun(s)) {
    SpawnOn(s, 112, 2.0f, 0.0f);
    SpawnOn(s, 112, 2.8f, 0.0f);
    SpawnOn(s, 118, 0.8f, s.p1);
    for (int k = 0; k < 3; ++k) SpawnOn(s, 119, 0.8f, s.p1);
    // Comes after the extra particles and adds two more; from then on the big flash runs the same
    // frames as Flash111.
    FlashSetUp(s);
  }
  FlashFrame(s);
}

// --- Flame wall and lightning ---

void FlameWall27(EffectSlot& s) {
  // The wall's width in cells, twice as many in the large layout; it is moved
  // back by half its width, in small-layout units like every move.
  const float width = EffectPair(13.0f, 26.0f);
  const float halfWidth = 32.0f * width;
  const bool small = EffectSmallLayout();
  if (FirstRun(s)) {
    SetCell(s, 192.0f, 192.0f, 64.0f, 64.0f);
    s.angle = 0.0f;
    s.scaleX = width, s.scaleY = 0.0f;
    s.MoveBy(-halfWidth, -80.0f);
    // From here p1 is the resting height. The shake below is added to it afresh, so the random
    // shifts do not add up.
    s.p1 = s.y;
    s.phase = 0;
  }
  const float centreX = s.x + EffectPx(halfWidth);
  if (s.phase == 0) {
    if (s.counter < 60 && s.counter % 10 == 0) SpawnAt(s, centreX, s.y, s.z, 30, 0.0f, 0.0f);
    // Phase 0 only smoulders, with scaleY still 0. The counter restarts so that phase 1 can time
    // itself from 0.
    if (++s.counter > 120) s.counter = 0, s.phase = 1;
  } else {
    if (s.counter % 5 == 0) SpawnAt(s, centreX, s.y, s.z, 119, 0.0f, 3.0f);
    s.y = s.p1 + RandomPx(11, 5);
    if (++s.counter < 120) {
      s.scaleY += EffectPair(0.4f, 0.8f);
      // In the small layout the wall grows by 0.4 a frame up to 3, then flickers at a random
      // height from 3 to 5. Even the lowest roll passes this test again next frame, so the flicker
      // lasts until the counter reaches 120. The large layout doubles these heights.
      if (s.scaleY >= EffectPair(3.0f, 6.0f)) {
        s.scaleY = (4.0f + static_cast<float>(Rand() % 11 - 5) * 0.2f) * (small ? 1.0f : 2.0f);
      }
    } else {
      // Past the burning time the wall sinks from its last height, and the effect ends once that
      // drops below 0.
      s.scaleY -= EffectPair(0.1f, 0.2f);
      if (s.scaleY < 0.0f) return End(s);
    }
    // White drifts to orange: red stays at its limit, while blue falls twice as fast as green.
    s.red = std::clamp(s.red + 2, 0, 255);
    s.green = std::clamp(s.green - 1, 0, 255);
    s.blue = std::clamp(s.blue - 2, 0, 255);
  }
  s.PlaceSpriteAt(small ? 0.0f : 32.0f * width / EffectSlot::kLargeRatio - 64.0f * width, 0.0f);
  s.SetSpriteRectCentred();
  Sheet(s, 71);
  s.ApplyColorAlpha(255, DrawPacket::kBlendAdd);
}

void Lightning28(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 0.0f, 240.0f, 128.0f, 16.0f);
    if (EffectSmallLayout()) {
      // p1 and p2 become the bolt's fixed end; x and y are the other end, which MoveBy sweeps left
      // on each frame.
      s.p1 = s.x - 48.0f, s.p2 = s.y - 174.0f;
    } else {
      s.p1 = s.x - 128.0f, s.p2 = s.y + 37.333332f;
    }
    s.scaleX = 4.0f, s.scaleY = 1.0f;
    s.angle = -1.5707964f;
    s.alpha = 255;
    s.counter = 0;
  }
  if (s.counter % 2 == 0) SpawnAt(s, s.x - EffectPair(32.0f, 85.33334f), s.y, s.z, 113, 0.0f, 3.0f);
  if (s.counter % 5 == 0) SpawnAt(s, s.p1, s.p2, s.z, 118, 2.0f, 2.0f);
  s.MoveBy(-15.0f, 0.0f);
  s.angle -= 0.025f;
  s.scaleX *= 1.02f;
  // Ends on the 30th frame before drawing, so the bolt shows for 29. The last five each take 30
  // off alpha, from 255 down to 105.
  if (++s.counter > 29) return End(s);
  if (s.counter > 24) s.alpha -= 30;
  SetColour(s, s.alpha, s.alpha / 2, s.alpha / 3);
  // The bolt is two lines; the slot's own sprite stays empty.
  DrawRectFrame(0x880000FFu, s.p1, s.p2, s.x, s.y, 100.0f, 8.0f);
  // Drawn second so that the white line lies over the first one, between the same two ends.
  DrawRectFrame(0xFFFFFFFFu, s.p1, s.p2, s.x, s.y, 100.0f, 4.0f);
}

// --- Spells and sparkle bursts ---

void SpellMark127(EffectSlot& s) {
  // The final 1 reaches Swirl135 as p2 and selects the mote type 139. The mark draws nothing
  // itself; it only stays alive for 100 more frames.
  if (FirstRun(s)) Spawn(s, s.world, 3, s.x, s.y - EffectPair(40.0f, 106.666664f), s.z + 10000.0f, 135, 0.0f, 1.0f);
  if (++s.counter > 100) End(s);
}

void Swirl135(EffectSlot& s) {
  s.vx = s.p2;
  int mote = 0;
  if (s.p2 == 0.0f) mote = 136;
  if (s.p2 == 1.0f) mote = 139;
  if (mote == 0) return;
  // 0.8975979 is a seventh of a full turn in radians, so the seven motes start evenly spaced.
  // Their p1 is the start angle, and p2 passes on the swirl's own value.
  for (int k = 0; k < 7; ++k) Spawn(s, s.world, 3, s.x, s.y, s.z, mote, static_cast<float>(k) * 0.8975979f, s.vx);
  End(s);
}

// Motes circle the centre kept in p1, p2; the circle's radius is a
// small-layout length, the centre already in the current layout's pixels.
// atGround: the mote is placed at depth 0 from its first frame on.
void Mote(EffectSlot& s, float speed, float lift, int fade, float grownScale, float damping, bool atGround) {
  if (FirstRun(s)) {
    SetCell(s, 0.0f, 192.0f, 64.0f, 64.0f);
    s.angle = s.p1;
    s.scaleX = 0.001f, s.scaleY = 0.0025f;
    // Must read p2 before the next line replaces p1 and p2 with the centre. Type 139 with p2 1
    // gets (1 + 15) * 0.1 = 1.6; type 136 with p2 0 gets 0.5.
    s.vy = (s.p2 + lift) * 0.1f;
    s.p1 = s.x, s.p2 = s.y;
    s.vx = speed;
    SetColour(s, 255, 255, 85);
  }
  s.alpha -= fade;
  // Fade sets the lifetime: from 255, a fade of 5 ends the mote on frame 50 and a fade of 2 on
  // frame 127.
  if (s.alpha <= fade) return End(s);
  s.scaleX += (grownScale - s.scaleX) * 0.05f;
  // The slower the spin, the longer the mote: the factor is 1.5 at a speed of 0.5 and nears 2.5 as
  // damping brings the speed to 0.
  s.scaleY = s.scaleX * (2.5f - 2.0f * s.vx) + s.vy;
  s.angle += s.vx;
  s.vx *= damping;
  // The radius follows the scale, so the motes spiral outwards while growing; at a scale of 0.7 it
  // is 56. The position is computed from the centre, not accumulated.
  s.x = s.p1 + EffectPx(80.0f * s.scaleX * std::sin(s.angle));
  s.y = s.p2 + EffectPx(80.0f * s.scaleX * std::cos(s.angle));
  // Placed as a fresh position each frame, the first one included.
  if (atGround) s.z = 0.0f;
  if (Classic()) SetColour(s, s.alpha, s.alpha, s.alpha / 3);
  Offset(s), Turned(s), Sheet(s, 73), GlowFinish(s);
}
void Mote136(EffectSlot& s) { Mote(s, 0.5f, 5.0f, 5, 0.7f, 0.91f, true); }
void Mote139(EffectSlot& s) { Mote(s, 0.1f, 15.0f, 2, 2.0f, 0.99f, false); }

void Star128(EffectSlot& s) {
  if (FirstRun(s)) SetCell(s, 64.0f, 224.0f, 32.0f, 32.0f), s.angle = RandomAngle(), SetScale(s, 2.0f);
  s.scaleY = s.scaleX;
  // With the counter starting at 0, this spawns on 0, 5, 10 and 15; the last time is the frame
  // that ends the star.
  if (s.counter % 5 == 0) {
    Spawn(s, s.world, 2, s.x, s.y, s.z, 129, 0.0f, 0.0f);
    Spawn(s, 1, 3, s.x, s.y, s.z, 119, 0.0f, 0.5f);
  }
  if (++s.counter > 15) return End(s);
  // The integer division moves the strip to its second cell, 32 texels on, once the counter
  // reaches 10.
  Offset(s), Strip(s, 71, static_cast<float>(s.counter / 10) * 32.0f), Turned(s), PlainFinish(s);
}

void Fleck129(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 64.0f, 224.0f, 32.0f, 32.0f);
    s.angle = RandomAngle();
    SetScale(s, 0.5f);
    s.vx = static_cast<float>(Rand() % 11 - 5);
    s.vy = static_cast<float>(Rand() % 11 - 5);
    // Starts six steps out along its own direction; with vx 5 that is 30 units, followed by moves
    // of 5, 2.5 and so on as the speed halves.
    s.MoveBy(6.0f * s.vx, 6.0f * s.vy);
  }
  if (++s.counter > 7) return End(s);
  s.MoveBy(s.vx, s.vy);
  s.vx *= 0.5f, s.vy *= 0.5f;
  SetScale(s, s.scaleX + 0.04f);
  FadeDown(s.alpha, 30);
  Offset(s), Strip(s, 71, static_cast<float>((s.counter / 8) % 2) * 32.0f), Turned(s), PlainFinish(s);
}

void TripleBurst131(EffectSlot& s) {
  // Bursts come at counter 0, 10 and 20; the slot ends when the count reaches 30, before a fourth.
  if (s.counter % 10 == 0) SpawnOn(s, 134, 0.0f, 0.0f);
  if (++s.counter >= 30) End(s);
}

void Comet140(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 0.0f, 160.0f, 32.0f, 32.0f);
    s.scaleX = 2.0f, s.scaleY = 0.0f;
    s.angle = s.p1;
    StartScreenShake(30, 8, 1);
    Spawn(s, s.world, 3, s.x, s.y, 200.0f, 111, 0.0f, 8.0f);
    s.vx = 4.0f * std::sin(s.p1);
    s.vy = 4.0f * std::cos(s.p1);
    // The direction has length 4 here, so the comet starts 128 units out. The next line raises the
    // speed to 16 units a frame, and must follow this move.
    s.MoveBy(32.0f * s.vx, 32.0f * s.vy);
    s.vx *= 4.0f, s.vy *= 4.0f;
  }
  s.alpha -= 20;
  if (s.alpha <= 0) return End(s);
  s.scaleY += 0.8f;
  s.MoveBy(s.vx, s.vy);
  if (s.counter > 4 && s.counter % 2 == 0) {
    // The size is an integer division, so counters 6, 8 and 10 all give 3. The trail receives the
    // comet's angle as its p2.
    Spawn(s, s.world, 3, s.x, s.y, 200.0f, 141, static_cast<float>((40 - s.counter) / 10), s.p1);
  }
  ++s.counter;
  Dimmed(s);
  Centred(s), Sheet(s, 73), Turned(s), GlowFinish(s);
}

void CometTrail141(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 128.0f, 0.0f, 64.0f, 64.0f);
    s.angle = s.p2;
    SetScale(s, 0.0f);
    s.tiled = 0;
    s.vx = std::sin(s.p2), s.vy = std::cos(s.p2);
    Spawn(s, s.world, 3, s.x, s.y, 200.0f, 112, 4.0f, s.p1);
    s.red = 85, s.green = 127;
  }
  // Fades in two stages: alpha drops to a floor of 10, then blue takes over as the timer and ends
  // the trail once below 10.
  s.alpha = std::max(s.alpha - 10, 10);
  if (s.alpha == 10) {
    s.blue -= 10;
    if (s.blue < 10) return End(s);
  }
  s.vx *= 0.99f, s.vy *= 0.99f;
  // Drifts against the comet's direction, so the trail falls back behind it.
  s.MoveBy(-s.vx, -s.vy);
  s.scaleX += (s.p1 - s.scaleX) * 0.05f;
  s.scaleY = s.scaleX / 3.0f;
  if (Classic()) s.red = s.alpha / 3, s.green = s.alpha / 2;
  Centred(s), Sheet(s, 70), Turned(s), GlowFinish(s);
}

}  // namespace

// A spawned type number only runs one of these scripts if it is listed here, so new cases must
// match the numbers passed to Spawn. Any other type, such as the 112 and 118 spawned above, gives
// null.
EffectScript BurstEffectScript(int type) {
  switch (type) {
    case 9: return Explosion9;
    case 19: return ShootingStar19;
    case 23: return ShockRing23;
    case 111: return Flash111;
    case 117: return BigFlash117;
    case 27: return FlameWall27;
    case 28: return Lightning28;
    case 127: return SpellMark127;
    case 135: return Swirl135;
    case 136: return Mote136;
    case 139: return Mote139;
    case 128: return Star128;
    case 129: return Fleck129;
    case 131: return TripleBurst131;
    case 140: return Comet140;
    case 141: return CometTrail141;
    default: return nullptr;
  }
}
