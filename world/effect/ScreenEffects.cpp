// Banners, countdowns, pop-up numbers, ray bursts, the sweep, shadows, light pillars and the game-over burst.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compat/d3d9/D3D9Types.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/util/Angles.h"
#include "runtime/util/WholeNumber.h"
#include "world/effect/EffectScripts.h"
#include "world/effect/EffectSteps.h"

using effect_steps::Centred;
using effect_steps::Classic;
using effect_steps::Dimmed;
using effect_steps::End;
using effect_steps::FirstRun;
using effect_steps::GlowFinish;
using effect_steps::HighDefinition;
using effect_steps::Offset;
using effect_steps::PlainFinish;
using effect_steps::Rand;
using effect_steps::SetCell;
using effect_steps::SetColour;
using effect_steps::SetScale;
using effect_steps::Sheet;
using effect_steps::Spawn;
using effect_steps::SpawnHere;
using effect_steps::Strip;
using effect_steps::TopCentred;
using effect_steps::Turned;

namespace {

// The catalogue of named high-definition images.
constexpr int kImageSlot = 91;
// Scripts 103 and 108 and the picture of script 104 outside high definition all read this sheet,
// so a new number here moves all three.
constexpr int kDigitSheet = 61;

// The running frame rate; 60 while no settings record gives one, so no
// script divides by zero.
int FrameRate() {
  const int fps = GetFrameRate();
  return fps > 0 ? fps : 60;
}

// Leaves width and height untouched on failure, so callers start them at zero and must test the
// answer before using them. The id -1, which ImageId gives when there is no graphics object, is
// turned away before the descriptor is asked for.
bool ImageSize(int32_t id, float* width, float* height) {
  compat::d3d9::SurfaceDesc desc;
  if (id == -1 || !GetTextureDesc(id, &desc)) return false;
  *width = static_cast<float>(desc.width);
  *height = static_cast<float>(desc.height);
  return true;
}

int32_t ImageId(const char* name) {
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  return graphics != nullptr ? graphics->GetCatId(kImageSlot, name) : -1;
}

// The whole image at its own size (times the scale), centred on the effect; a
// missing image leaves the sprite as it was.
bool ShowImageById(EffectSlot& s, int32_t id, float scaleX = 1.0f, float scaleY = 1.0f) {
  float w = 0.0f, h = 0.0f;
  if (!ImageSize(id, &w, &h)) return false;
  // Sizes and half sizes are floored so that a sprite at a whole position stays on whole pixels:
  // an image 101 wide at scale 1 and x 640 starts at 640 - 50 = 590. The scale goes into the
  // destination alone; the source stays the full image.
  const float drawW = std::floor(scaleX * w);
  const float drawH = std::floor(scaleY * h);
  DrawPacket& p = s.Packet();
  p.textureId = id;
  p.x = s.x - std::floor(drawW / 2.0f);
  p.y = s.y - std::floor(drawH / 2.0f);
  p.depth = s.z;
  p.SetDest({0.0f, 0.0f, drawW, drawH});
  p.SetSrc({0.0f, 0.0f, w, h});
  return true;
}
bool ShowImage(EffectSlot& s, const char* name) { return ShowImageById(s, ImageId(name)); }

void SpawnRayBurst(EffectSlot& s, float x, float y) { Spawn(s, 0, 4, x, y, s.z, 109, 20.0f, 0.0f); }

// --- Countdowns ---

void Countdown(EffectSlot& s, bool withFinalWord) {
  // Runs as a phase machine with three phases for each digit: 0, 3 and 6 move it in, 1, 4 and 7
  // hold it, 2, 5 and 8 move it on while it fades. Phases 9 and 10 hold the final word and then
  // grow, turn and fade it; they are reached just when withFinalWord is set.
  const float above = EffectPair(32.0f, 85.33334f);
  if (FirstRun(s)) {
    SetCell(s, 0.0f, 96.0f, 32.0f, 32.0f);
    s.SetPosition(240.0f, 135.0f);
    // The resting point is kept in p1 and p2 because y moves with each digit and has to be put
    // back above that point for the next one.
    s.p1 = s.x;
    s.p2 = s.y;
    s.z = 5000.0f;
    s.y = s.p2 - above;
    SetScale(s, 2.0f);
    SetColour(s, 255, 255, 255);
    s.alpha = 0;
  }
  // Always on the screen, over the scene.
  s.world = 0;
  s.Packet().kind = DrawPacket::kScreenSpriteCopy;
  s.Packet().layer = 3;
  const int fps = FrameRate();
  // The counter is not reset between digits, so the hold limits are running totals: at 60 frames a
  // second the holds end once it passes 60, 120 and 180, and the frames spent sliding count
  // towards them.
  ++s.counter;
  switch (s.phase) {
    case 0:
    case 3:
    case 6:
      s.alpha = std::min(s.alpha + 50, 255);
      s.MoveBy(0.0f, 4.0f);
      if (s.y > s.p2) s.y = s.p2, ++s.phase;
      break;
    case 1:
      if (s.counter > fps) s.phase = 2;
      break;
    case 4:
      if (s.counter > 2 * fps) s.phase = 5;
      break;
    case 7:
      if (s.counter > 3 * fps) s.phase = 8;
      break;
    case 2:
    case 5:
    case 8:
      s.MoveBy(0.0f, 4.0f);
      s.alpha -= 50;
      if (s.alpha > 0) break;
      if (s.phase == 8 && !withFinalWord) return End(s);
      s.alpha = s.phase == 8 ? 255 : 0;
      // Each digit is 32 wide on the sheet, so srcU goes 0, 32, 64. Leaving phase 8 gives 96, and
      // the cell widens to 64 for the final word.
      s.srcU += 32.0f;
      if (s.phase == 8) {
        s.srcW += 32.0f;
        s.y = s.p2;
        // From here the counter times the final word alone. Left at more than three seconds' worth
        // of frames, it would end phase 9 on its first run.
        s.counter = 0;
        SpawnRayBurst(s, s.p1, s.p2);
      } else {
        s.y = s.p2 - above;
      }
      ++s.phase;
      break;
    case 9:
      if (s.counter > fps) s.counter = 0, s.phase = 10;
      break;
    case 10:
      s.angle += 0.2f;
      SetScale(s, s.scaleX + 0.1f);
      s.alpha -= 10;
      if (s.alpha <= 0) return End(s);
      break;
    default:
      break;
  }
  s.PlaceSpriteAt(0.0f, 0.0f);
  if (HighDefinition()) {
    static constexpr const char* kDigits[] = {"countdown_3", "countdown_2", "countdown_1"};
    // phase / 3 picks the picture: phases 0 to 2 give index 0, 3 to 5 give 1, 6 to 8 give 2. This
    // runs after the switch, so the picture changes in the same frame as the phase.
    const char* name = s.phase > 8 ? "countdown_go" : kDigits[std::clamp(s.phase / 3, 0, 2)];
    if (!withFinalWord && s.phase > 5) name = "countdown_1";
    ShowImage(s, name);
  } else {
    s.SetSpriteRectCentred();
    Sheet(s, 73);
  }
  Turned(s), PlainFinish(s);
}
void Countdown41(EffectSlot& s) { Countdown(s, true); }
void Countdown45(EffectSlot& s) { Countdown(s, false); }

// --- Banners ---

// Banners slide in from the right to the centre column; arriving starts the
// ray burst once. Answers false when the banner ended.
bool BannerSlide(EffectSlot& s, int fadeAfter, int fadeStep, int endAtOrBelow) {
  // Each frame closes a fifth of the gap plus a constant: with a target of 240, x goes from 480 to
  // 480 - 48 - 1 = 431. Without the constant x would just creep closer; with it x passes the
  // target, is clamped there, and phase 0 becomes 1.
  const float target = EffectPair(240.0f, 640.0f);
  s.x += (target - s.x) * 0.2f - EffectPair(1.0f, 2.6666667f);
  if (s.x < target) {
    s.x = target;
    if (s.phase == 0) s.phase = 1;
  }
  if (++s.counter > fadeAfter) {
    // With a step of 4 and an end of 10, an alpha of 255 ends on the 62nd fading frame, at 7.
    // After End the caller has to return without drawing.
    s.alpha -= fadeStep;
    if (s.alpha <= endAtOrBelow) {
      End(s);
      return false;
    }
  }
  // Phase 2 marks the burst as sent. The clamp above still acts on later frames, but it advances
  // the phase from 0 alone, so no second burst follows.
  if (s.phase == 1) {
    s.phase = 2;
    SpawnRayBurst(s, EffectPair(240.0f, 640.0f), EffectPair(104.0f, 277.33334f));
  }
  return true;
}

void BannerSetUp(EffectSlot& s) {
  SetCell(s, 64.0f, 224.0f, 128.0f, 32.0f);
  SetScale(s, 2.0f);
  s.z = 100.0f;
}

void LevelUp102(EffectSlot& s) {
  if (FirstRun(s)) {
    BannerSetUp(s);
    if (s.p2 != 0.0f) {
      char text[4];
      // The buffer holds three characters, and longer numbers are cut. A single digit is padded
      // with a space, which the loop passes over without moving the column; a minus sign stops the
      // loop, so a negative p2 shows no digits.
      std::snprintf(text, sizeof text, "%2d", Whole(s.p2));
      const bool hd = HighDefinition();
      // Two digits stand evenly about 240: at 228 and 252 in high definition, at 216 and 264
      // otherwise. A single digit stands at 240 itself.
      float column = 240.0f + (s.p2 >= 10.0f ? (hd ? -12.0f : -24.0f) : 0.0f);
      for (const char* c = text; *c != '\0'; ++c) {
        if (*c >= '0' && *c <= '9') {
          Spawn(s, 0, 4, EffectPx(column), EffectPair(167.0f, 445.33334f), s.z, 103, static_cast<float>(*c - '0'),
                0.0f);
          column += hd ? 24.0f : 48.0f;
        } else if (*c > ',') {
          break;
        }
      }
    }
  }
  if (!BannerSlide(s, 60, 4, 10)) return;
  if (HighDefinition()) {
    ShowImage(s, "levelup");
  } else {
    Centred(s), Sheet(s, 70);
  }
  PlainFinish(s), Turned(s);
  s.tiled = 1;
}

// Shows the one digit given in p1. The picture is chosen in the first run and stays in the packet;
// later runs just move and fade it. From 255 in steps of 3, alpha reaches 0 on the 85th run, which
// ends the effect.
void LevelDigit103(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 0.0f, 192.0f, 16.0f, 16.0f);
    SetScale(s, 4.0f);
    SetColour(s, 255, 255, 255);
    s.alpha = 255;
    s.counter = 0;
    s.z += 5.0f;
    if (HighDefinition()) {
      // Digits 0 to 9 are entries 5 to 14 of the image catalogue. The id carries the entry above
      // bit 15 and the slot in its low bits: digit 3 is entry 8 and gives 0x8805B.
      const int entry = Whole(s.p1) + 5;
      ShowImageById(s, kImageSlot | 0x8000 | (entry << 16));
    } else {
      Centred(s), Strip(s, kDigitSheet, 16.0f * s.p1);
    }
    Turned(s), PlainFinish(s);
  }
  s.alpha -= 3;
  if (s.alpha < 1) return End(s);
  s.MoveBy(0.0f, -1.0f);
  s.PlaceSpriteCentred();
  PlainFinish(s);
}

void YouEvil104(EffectSlot& s) {
  if (FirstRun(s)) BannerSetUp(s);
  if (!BannerSlide(s, 60, 4, 10)) return;
  if (Whole(s.p1) != 1) return;
  if (s.counter % 5 == 0) {
    Spawn(s, 0, 4, EffectPair(240.0f, 640.0f), EffectPair(56.0f, 149.33333f), s.z, 118,
          static_cast<float>(s.counter / 3), 0.0f);
  }
  // Two pictures one above the other, shown in turn.
  const bool upper = s.counter % 20 > 9;
  DrawPacket& p = s.Packet();
  if (HighDefinition()) {
    const int32_t id = ImageId("you_evil");
    float w = 0.0f, h = 0.0f;
    if (ImageSize(id, &w, &h)) {
      // The image holds both pictures stacked, so each is half its height, and the same half
      // serves as the source offset of the lower one. Each shows for ten frames out of every
      // twenty.
      const float half = std::floor(h / 2.0f);
      p.textureId = id;
      p.x = std::floor((1280.0f - w) / 2.0f);
      p.y = std::floor((720.0f - half) / 2.0f);
      p.depth = s.z + 1.0f;
      p.SetDest({0.0f, 0.0f, w, half});
      p.SetSrc({0.0f, upper ? 0.0f : half, w, half});
    }
  } else {
    p.textureId = kDigitSheet;
    p.depth = s.z + 1.0f;
    if (EffectSmallLayout()) {
      p.x = 112.0f, p.y = 40.0f;
      p.SetDest({0.0f, 0.0f, 256.0f, 64.0f});
      p.SetSrc({0.0f, upper ? 128.0f : 96.0f, 128.0f, 32.0f});
    } else {
      p.x = 384.0f, p.y = 328.0f;
      p.SetDest({0.0f, 0.0f, 512.0f, 128.0f});
      p.SetSrc({0.0f, upper ? 256.0f : 192.0f, 256.0f, 64.0f});
    }
  }
  PlainFinish(s), Turned(s);
}

// Slides in by the same rule as BannerSlide but leaves differently: from the 90th frame it
// stretches sideways and flattens while it fades. In high definition four such frames take scaleX
// from 1 to 2 and scaleY from 1 to about 0.66.
void NewRecord130(EffectSlot& s) {
  const bool hd = HighDefinition();
  if (FirstRun(s)) {
    SetCell(s, 0.0f, 0.0f, 160.0f, 32.0f);
    s.x = EffectPair(480.0f, 1280.0f);
    s.z = 10000.0f;
    s.MoveBy(0.0f, -32.0f);
    SetScale(s, hd ? 1.0f : 2.0f);
    PlaySE(7);
  }
  const float target = EffectPair(240.0f, 640.0f);
  s.x += (target - s.x) * 0.2f - EffectPair(1.0f, 2.6666667f);
  if (s.x < target) {
    s.x = target;
    if (s.phase == 0) s.phase = 1;
  }
  if (++s.counter > 89) {
    s.scaleX += hd ? 0.25f : 0.5f;
    s.scaleY *= 0.9f;
    s.alpha -= 8;
    if (s.alpha < 11) return End(s);
  }
  if (s.phase == 1) s.phase = 2, SpawnRayBurst(s, target, EffectPair(104.0f, 277.33334f));
  if (hd) {
    ShowImageById(s, ImageId("newrecord"), s.scaleX, s.scaleY);
  } else {
    Centred(s), Sheet(s, 73);
  }
  Turned(s), PlainFinish(s);
}

// --- Pop-up numbers ---

constexpr int kMaxChain = 16;

// A link is a bare slot index and a digit can end by itself, so each link is checked for range,
// use and type before it is followed. The end mark -1 fails the range test, which is what stops a
// walk.
bool IsDigit(int index) {
  return index >= 0 && index < kEffectSlotCount && EffectSlotAt(index).active != 0 && EffectSlotAt(index).type == 108;
}

// Ends the number and every digit of its chain.
void EndChain(EffectSlot& s) {
  // The link is read before Reset, since the slot's fields cannot be relied on afterwards.
  // kMaxChain bounds the walk even if links were to form a ring.
  int next = s.phase;
  for (int k = 0; k < kMaxChain && IsDigit(next); ++k) {
    EffectSlot& digit = EffectSlotAt(next);
    next = digit.phase;
    digit.Reset();
  }
  End(s);
}

// Heads a linked list of digits: its phase holds the slot index of the first digit, each digit's
// phase holds the next, and -1 ends the list. It places no sprite of its own; it moves, turns and
// fades, and hands that state to its digits every frame. p1 is the value shown, p2 the sideways
// speed.
void Number107(EffectSlot& s) {
  const bool hd = HighDefinition();
  if (FirstRun(s)) {
    s.vx = s.p2;
    s.vy = 5.0f;
    s.phase = -1;
    SetCell(s, 0.0f, 0.0f, 16.0f, 16.0f);
    const int n = Whole(s.p1);
    // Bigger values appear bigger: 50 gives a scale of 3.5, and 200 or more gives the limit of 5.
    SetScale(s, std::min(static_cast<float>(n) * 0.01f + 3.0f, 5.0f));
    // Just the last four decimal places are kept, so 12345 shows 2345. Leading zeros are skipped
    // but inner ones stay: 105 gives 1, 0, 5. A value of 0 shows no digit and ends the effect.
    const int places[] = {(n / 1000) % 10, (n / 100) % 10, (n / 10) % 10, n % 10};
    bool shown = false;
    float offset = 0.0f;
    int last = -1;
    for (int digit : places) {
      if (!shown && digit == 0) continue;
      shown = true;
      offset += 16.0f;
      s.srcU = 16.0f * static_cast<float>(digit);
      const float w = static_cast<float>(s.GetDrawWidth());
      const float h = static_cast<float>(s.GetDrawHeight());
      const int index = EffectEntry(s.world, 4, s.x - std::floor(w / 2.0f) + EffectPx(offset),
                                    s.y - std::floor(h / 2.0f), s.z, 108, 1, static_cast<float>(digit), s.p2);
      // A negative index means there is no slot to fill in. That digit is left out, and the next
      // one links to the last digit made, so the chain stays whole.
      if (index < 0) continue;
      EffectSlot& d = EffectSlotAt(index);
      d.scaleX = s.scaleX;
      d.phase = -1;
      d.counter = 120;
      if (last < 0) {
        s.phase = index;
      } else {
        EffectSlotAt(last).phase = index;
      }
      last = index;
    }
    if (!shown) return End(s);
  }
  if (hd) {
    // The turn is 2 degrees a frame, its direction set by the sign of p2. The fade waits for 45
    // degrees, which is passed on the 23rd frame.
    s.angle += s.p2 >= 0.0f ? 0.034906585f : -0.034906585f;
    if (std::fabs(s.angle) > 0.7853982f) {
      s.alpha -= 20;
      if (s.alpha <= 20) return EndChain(s);
    }
    s.vx *= 0.93f;
    s.vy -= 0.15f;
  } else {
    s.vx *= 0.85f;
    s.vy -= 0.2f;
  }
  // The speeds are subtracted, so a positive vy moves the number towards smaller y. Outside high
  // definition vy falls from 5 by 0.2 a frame and turns negative after about 25 frames, when the
  // number sinks back and starts to fade.
  s.MoveBy(-s.vx, -s.vy);
  if (!hd && s.vy < 0.0f) {
    s.alpha -= 20;
    if (s.alpha < 21) return EndChain(s);
  }
  // The digits run out by their own counters.
  if (++s.counter > 119) return End(s);
  // The digits stand in a row turned with the number.
  const float step = 0.4f * static_cast<float>(s.GetDrawWidth());
  // The first digit stands on the number's own position and the others follow at 0.4 of the draw
  // width, so neighbouring cells overlap.
  const float stepX = step * std::cos(s.angle);
  const float stepY = -step * std::sin(s.angle);
  int next = s.phase;
  for (int k = 0; k < kMaxChain && IsDigit(next); ++k) {
    EffectSlot& d = EffectSlotAt(next);
    d.x = s.x + static_cast<float>(k) * stepX;
    d.y = s.y + static_cast<float>(k) * stepY;
    d.z = 0.0f;
    d.angle = s.angle;
    d.alpha = s.alpha;
    if (hd) {
      const int trail = EffectEntry(d.world, 4, d.x, d.y, d.z, 108, 1, d.p1, d.p2);
      if (trail >= 0) {
        EffectSlot& t = EffectSlotAt(trail);
        // CopyFrom has to come first, as it would overwrite the fields set below. The phase of -1
        // keeps the copy out of the chain, and extra makes Digit108 blend it additively.
        t.CopyFrom(d);
        t.alpha = d.alpha / 2;
        // Digit108 fades below a count of 8, so a copy fades from its first run: an alpha of 127
        // goes 111, 95 and so on to 15 over seven frames, and the eighth run ends it.
        t.counter = 8;
        t.z = d.z - 1.0f;
        t.extra = 1.0f;
        t.phase = -1;
      }
    }
    next = d.phase;
  }
}

void Digit108(EffectSlot& s) {
  if (FirstRun(s)) {
    if (s.p2 < 0.0f) s.green -= 150, s.blue -= 150;
    // Number107 sets scaleX alone on its digits, so the height is matched here.
    s.scaleY = s.scaleX;
  }
  if (--s.counter < 1) return End(s);
  if (s.counter < 8) {
    s.alpha -= 16;
    if (s.alpha < 1) return End(s);
  }
  SetCell(s, 16.0f * s.p1, 0.0f, 16.0f, 16.0f);
  Centred(s), Sheet(s, kDigitSheet), Turned(s);
  if (HighDefinition() && s.extra != 0.0f) {
    s.ApplyColor(DrawPacket::kBlendAdd);
  } else {
    PlainFinish(s);
  }
}

// --- Ray bursts ---

void RayBurst109(EffectSlot& s) {
  s.Packet().kind = DrawPacket::kScreenSpriteCopy;
  s.SetPosition(270.0f, 135.0f);
  s.world = 0;
  // p2 picks the mode. At 0 all p1 rays leave at once, evenly spaced, and the burst ends: 20 rays
  // stand 18 degrees apart. At 1 a single ray leaves each frame at a random angle, for p1 frames.
  if (s.p2 == 0.0f) {
    const int n = std::max(Whole(s.p1), 1);
    for (int k = 0; k < n; ++k)
      SpawnHere(s, 0, 3, 110, static_cast<float>(k) * angle::kTwoPi / static_cast<float>(n), 0.0f);
    return End(s);
  }
  if (s.p2 == 1.0f) {
    if (++s.counter < Whole(s.p1) + 1) {
      SpawnHere(s, 0, 3, 110, static_cast<float>(Rand() % 628) * 0.01f, 0.0f);
    } else {
      End(s);
    }
  }
}

void Ray110(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 192.0f, 192.0f, 64.0f, 64.0f);
    s.angle = s.p1;
    s.scaleX = 0.5f, s.scaleY = 5.0f;
    s.vx = 4.0f * std::sin(s.p1);
    s.vy = 4.0f * std::cos(s.p1);
    // The ray starts 160 units out from the centre, 40 steps of its speed of 4, and then drifts
    // outward while slowing by one percent a frame.
    s.MoveBy(40.0f * s.vx, 40.0f * s.vy);
    SetColour(s, 85, 85, 85);
  }
  s.alpha -= 5;
  if (s.alpha <= 5) return End(s);
  s.vx *= 0.99f, s.vy *= 0.99f;
  s.MoveBy(s.vx, s.vy);
  // Ties the brightness to alpha, so the ray darkens as it fades; the starting 85 is likewise 255
  // / 3.
  if (Classic()) SetColour(s, s.alpha / 3, s.alpha / 3, s.alpha / 3);
  Offset(s), Sheet(s, 70), Turned(s), GlowFinish(s);
}

// --- Sweep, shadows and pillars ---

void Sweep122(EffectSlot& s) {
  if (FirstRun(s)) {
    SetCell(s, 0.0f, 128.0f, 64.0f, 64.0f);
    s.MoveBy(0.0f, 2.0f);
    s.angle = 0.0f;
    s.scaleX = 9.0f;
    s.x = EffectPair(-72.0f, -192.0f);
  }
  s.alpha -= 5;
  // A whole-number division: at 60 frames a second the step is 32 or 85. With 32, x goes from -72
  // to 472 in 17 frames, and the 18th passes 480 and ends the sweep.
  s.x += static_cast<float>((EffectSmallLayout() ? 1920 : 5120) / FrameRate());
  if (s.x >= EffectPair(480.0f, 1280.0f)) return End(s);
  s.PlaceSpriteAt(s.x, s.y);
  s.Packet().SetDest({0.0f, 0.0f, EffectPx(s.srcW * s.scaleX), static_cast<float>(s.GetDrawHeight())});
  Sheet(s, 70), Turned(s), PlainFinish(s);
}

// Shadows last one frame: the character drawers spawn one every frame.
void Shadow(EffectSlot& s, float v, float alpha, float lift, float largeDx, float largeDy) {
  if (!FirstRun(s)) return End(s);
  SetCell(s, 128.0f, v, 32.0f, 16.0f);
  s.angle = 0.0f;
  SetScale(s, s.p1);
  s.alpha = static_cast<int>(alpha);
  if (lift != 0.0f) s.MoveBy(0.0f, lift);
  const float w = static_cast<float>(s.GetDrawWidth() / 2);
  const float h = static_cast<float>(s.GetDrawHeight() / 2);
  const bool small = EffectSmallLayout();
  s.PlaceSpriteAt(s.x + (small ? 16.0f : largeDx) - w, s.y + (small ? 8.0f : largeDy) - h);
  s.SetSpriteRectFull();
  Sheet(s, 70), Turned(s), PlainFinish(s);
}
void Shadow123(EffectSlot& s) { Shadow(s, 208.0f, 100.0f, 0.0f, 32.0f, 16.0f); }
// p2 makes the shadow fainter and moves it towards smaller y: a p2 of 4 gives an alpha of 255 - 60
// = 195 and a shift of -1.
void Shadow124(EffectSlot& s) { Shadow(s, 192.0f, 255.0f - 15.0f * s.p2, -0.25f * s.p2, 42.666668f, 21.333334f); }

// Light pillars 125 and 133: open, hold, fade, with sparkles rising inside.
void Light(EffectSlot& s, bool fromAbove) {
  const bool wide = HighDefinition() && s.p1 == 0.0f;
  const float fullWidth = fromAbove ? (wide ? 3.65f : 2.67f) : 2.0f;
  if (FirstRun(s)) {
    SetCell(s, 128.0f, 0.0f, 64.0f, 64.0f);
    s.angle = 0.0f;
    if (fromAbove) {
      s.y = 0.0f;
      s.MoveBy(16.0f, 0.0f);
      s.scaleX = 0.0f, s.scaleY = fullWidth;
    } else {
      s.MoveBy(0.0f, 224.0f);
      s.scaleX = 0.0f, s.scaleY = 4.0f;
    }
    s.phase = 0;
    s.alpha = 0;
    SetColour(s, 255, 255, 255);
    if (fromAbove) PlaySE(32);
  }
  if (fromAbove) {
    // Half of alpha goes into the top byte over zero colour bytes: 180 gives 90, or 0x5A000000.
    // All four corners get the same value, so the gradient call lays down an even shade.
    const uint32_t shade = static_cast<uint32_t>(std::clamp(s.alpha / 2, 0, 255)) << 24;
    const float w = wide ? 1280.0f : EffectPair(960.0f, 2560.0f);
    const float h = wide ? 480.0f : EffectPair(128.0f, 341.33334f);
    DrawRectGradient(1, 0.0f, 0.0f, w, h, 90.0f, shade, shade, shade, shade);
  }
  if (s.phase == 0) {
    const float grow = fromAbove ? (wide ? 0.1825f : 0.1335f) : 0.1f;
    s.scaleX = std::min(s.scaleX + grow, fullWidth);
    s.alpha += 10;
    // Alpha climbs from 0 by 10 a frame, so the opening takes 18 frames. The counter restarts here
    // to time the hold, 31 frames from above and 30 otherwise; the fade from 180 then ends on its
    // 17th frame.
    if (s.alpha >= 180) s.phase = 1, s.counter = 0;
  } else if (s.phase == 1) {
    ++s.counter;
    if (fromAbove ? s.counter >= 31 : s.counter > 29) s.phase = 2;
  } else {
    s.alpha -= 10;
    if (s.alpha <= 10) return End(s);
  }
  Dimmed(s);
  float sx, sy;
  if (fromAbove && HighDefinition() && s.p1 != 0.0f) {
    sx = s.x + static_cast<float>(Rand() % 128 - 64) / EffectSlot::kLargeRatio;
    sy = s.y + static_cast<float>(Rand() % 464 - 64);
  } else {
    sx = s.x + EffectPx(static_cast<float>(Rand() % 128 - 64));
    sy = s.y + EffectPx(static_cast<float>(Rand() % 128));
  }
  EffectEntry(1, 3, sx, sy, 50.0f, 16, 0, 0.0f, 0.0f);
  TopCentred(s), Sheet(s, 71), Turned(s);
  s.ApplyColor(HighDefinition() ? DrawPacket::kBlendAdd : DrawPacket::kBlendOne);
}
void Light125(EffectSlot& s) { Light(s, true); }
void Light133(EffectSlot& s) { Light(s, false); }

void GameOver126(EffectSlot& s) {
  if (++s.counter > 120) return End(s);
  // Every fourth frame seven sprites appear at random angles on a circle whose radius is twice the
  // counter: 8 at frame 4, 240 at frame 120.
  if (s.counter % 4 == 0) {
    for (int k = 0; k < 7; ++k) {
      const float a = static_cast<float>(Rand() % 628) / 100.0f;
      const float reach = 2.0f * static_cast<float>(s.counter);
      const float depth = s.z + static_cast<float>(Rand() % 3 - 1);
      EffectEntry(0, 4, EffectPx(240.0f + reach * std::sin(a)), EffectPx(135.0f + reach * std::cos(a)), depth, 6, 0,
                  a, 5.0f);
    }
  }
  const float cx = EffectPair(240.0f, 640.0f);
  const float cy = EffectPair(135.0f, 360.0f);
  Spawn(s, 0, 4, cx, cy, s.z, 119, static_cast<float>(s.counter) * 0.25f, 0.0f);
  // Fires on frames 2, 4, 6 and 8, where the whole-number division passes 0, 1, 2 and 2.
  if (s.counter <= 9 && s.counter % 2 == 0) Spawn(s, 0, 4, cx, cy, s.z, 118, static_cast<float>(s.counter / 3), 0.0f);
}

}  // namespace

// Answers null for a type with no script here, so the result needs a test before it is called. The
// scripts above spawn 103, 108 and 110 by number, so these cases and those spawn calls have to
// change together.
EffectScript ScreenEffectScript(int type) {
  switch (type) {
    case 41: return Countdown41;
    case 45: return Countdown45;
    case 102: return LevelUp102;
    case 103: return LevelDigit103;
    case 104: return YouEvil104;
    case 130: return NewRecord130;
    case 107: return Number107;
    case 108: return Digit108;
    case 109: return RayBurst109;
    case 110: return Ray110;
    case 122: return Sweep122;
    case 123: return Shadow123;
    case 124: return Shadow124;
    case 125: return Light125;
    case 133: return Light133;
    case 126: return GameOver126;
    default: return nullptr;
  }
}
