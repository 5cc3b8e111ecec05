// Princess sprite setup from unit records, the animation kinds, facing rules and the timed units' drawing.
#include "modes/princess/sprites/PrincessSpriteSetup.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "modes/princess/geometry/PrincessGeometry.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/services/ServiceWrappers.h"
#include "world/unit/CUnitTblReader.h"

namespace {
// Turns unit records into drawable princess sprites, then animates and draws them. Setup copies a
// record's box, sheet cell, scale and animation kind into the sprite. The per-frame step picks a
// routine by that kind, which reads the sprite's facing and writes the sheet shifts, the frame and
// sometimes the spin vector. Facing must therefore be current before the step, and the step must
// precede drawing. The battle clock pointer here is shared state that only the timed units' drawer
// reads, for its countdown text.
const PrincessBattleClock* g_princessBattleClock = nullptr;

constexpr uint32_t kCountdownShownBelowMs = 27000;
// Either bit set shows the text, so of every 16 counter values 0 to 3 hide it and 4 to 15 show it.
constexpr uint32_t kCountdownBlinkBits = 4u | 8u;
constexpr int kCountdownTextSlot = 1;
constexpr float kHalfViewWidth = 240.0f;
constexpr float kHalfViewHeight = 135.0f;

bool SpriteIsMoving(const PrincessSprite& s) { return s.facing.x != 0.0f || s.facing.y != 0.0f; }

// The walking toggle: the frame flips between 0 and 1 every interval frames
// while the sprite moves; an interval of 0 or less never flips.
void CountWalkToggle(PrincessSprite* s) {
  // Standing freezes both counter and frame, so a walk resumes mid-stride rather than restarting.
  if (!SpriteIsMoving(*s)) return;
  ++s->animCounter;
  if (s->animInterval > 0 && s->animCounter >= s->animInterval) {
    s->animFrame = s->animFrame != 0 ? 0 : 1;
    s->animCounter = 0;
  }
}

// count cells of that side as a 16-bit frame offset; a side the data made
// too large (or not a number) gives no offset rather than an overflow.
int16_t FrameCells(float cell, int count) {
  const float cells = std::trunc(cell) * static_cast<float>(count);
  // Written as a negated range test so that a NaN, which fails both comparisons, also ends up at
  // 0. A side of 64.5 with count 3 truncates first and gives 192.
  if (!(cells > -32768.0f && cells < 32768.0f)) return 0;
  return static_cast<int16_t>(cells);
}

// Kinds 5 to 11: the frame count and whether it loops.
bool FrameRunOfKind(int32_t kind, int* frames, bool* loops) {
  switch (kind) {
    case kAnimOnce1: *frames = 1, *loops = false; return true;
    case kAnimLoop2: *frames = 2, *loops = true; return true;
    case kAnimOnce2: *frames = 2, *loops = false; return true;
    case kAnimLoop3: *frames = 3, *loops = true; return true;
    case kAnimOnce3: *frames = 3, *loops = false; return true;
    case kAnimLoop4: *frames = 4, *loops = true; return true;
    case kAnimOnce4: *frames = 4, *loops = false; return true;
    default: return false;
  }
}

// Each frame is held for animInterval calls; an interval of 0 or less advances on every call. With
// 3 frames and an interval of 5, calls 5 and 10 show frames 1 and 2, and call 15 either wraps to 0
// or ends the run.
void StepFrameRun(PrincessSprite* s, int frames, bool loops) {
  ++s->animCounter;
  if (s->animCounter >= s->animInterval) {
    s->animCounter = 0;
    if (s->animFrame + 1 >= frames) {
      if (loops) {
        s->animFrame = 0;
      } else {
        // The last picture stays up after the end, and kEnded is raised only once that picture has
        // had its full interval.
        s->animFrame = static_cast<uint8_t>(frames - 1);
        s->flags |= PrincessSprite::kEnded;
      }
    } else {
      ++s->animFrame;
    }
  }
  // Square cells: the frame's column steps by the cell's height.
  s->srcShiftU = FrameCells(s->src.height, s->animFrame);
}

// Rows run up, right, down, left and the walking frame picks column 0 or 1. Facing left on frame 1
// with 32-pixel cells gives shifts 32 and 96.
void StepWalkCells4(PrincessSprite* s) {
  UpdateFacing4(s, 0);
  s->srcShiftU = s->animFrame == 1 ? FrameCells(s->src.width, 1) : 0;
  int row = 0;
  switch (s->facingCode) {
    case PrincessSprite::kFaceLeft: row = 3; break;
    case PrincessSprite::kFaceRight: row = 1; break;
    case PrincessSprite::kFaceDown: row = 2; break;
    default: row = 0; break;
  }
  s->srcShiftV = FrameCells(s->src.height, row);
}

void StepSideStepCells(PrincessSprite* s) {
  CountWalkToggle(s);
  if (s->facing.x < 0.0f) s->facingCode = PrincessSprite::kFaceLeft;
  else if (s->facing.x > 0.0f) s->facingCode = PrincessSprite::kFaceRight;
  // The right-facing frames sit 64 pixels along, so frame 1 facing right reads column 80. Purely
  // vertical movement keeps the last side.
  s->srcShiftU = static_cast<int16_t>(s->animFrame * 16 + (s->facingCode == PrincessSprite::kFaceRight ? 64 : 0));
}

// A sheet drawn facing up or down for all four directions, turned by the spin vector.
void StepSpinWalkCells4(PrincessSprite* s) {
  UpdateFacing4(s, 0);
  const bool odd = s->animFrame == 1;
  switch (s->facingCode) {
    case PrincessSprite::kFaceLeft:
    case PrincessSprite::kFaceRight:
      s->offset = {0.0f, -48.0f};
      // The spin vector takes effect at drawing only if the sprite carries kRotate; this step does
      // not set that flag.
      s->direction = {s->facingCode == PrincessSprite::kFaceLeft ? 1.0f : -1.0f, 0.0f};
      s->srcShiftV = static_cast<int16_t>(odd ? 64 : 0);
      break;
    case PrincessSprite::kFaceUp:
    case PrincessSprite::kFaceDown:
      s->offset = {0.0f, -32.0f};
      s->direction = {0.0f, s->facingCode == PrincessSprite::kFaceUp ? -1.0f : 1.0f};
      s->srcShiftV = static_cast<int16_t>(odd ? 192 : 128);
      break;
    default: break;
  }
}

void StepWalkCells8(PrincessSprite* s) {
  CountWalkToggle(s);
  constexpr float pi = std::numbers::pi_v<float>;
  float angle = std::atan2(s->facing.y, s->facing.x);
  // A velocity that is not a number keeps the last facing.
  if (SpriteIsMoving(*s) && !std::isnan(angle)) {
    if (angle <= -pi) angle += 2.0f * pi;
    // Adds 112.5 degrees, then divides by 45 to number the sectors clockwise on screen, with up as
    // 1. Right (0 degrees) becomes 112.5, or 2.5 sectors, giving code 3; up-left (-135) becomes
    // -22.5 and takes the negative branch to code 8. The half-sector in the offset centres each
    // code on its direction.
    const float g = angle + 1.9634955f;
    const int k = static_cast<int>(std::trunc(g * -1.2732395f));
    s->facingCode = static_cast<uint8_t>(g < 0.0f ? 8 - k : 1 - k);
  }
  // A sprite that never moved (code 0) shows the last column.
  s->srcShiftU = static_cast<int16_t>(((s->facingCode + 3) % 4) * 64);
  // Codes 1 to 4 use the upper row of a pair and 5 to 8 the lower; the second walking frame uses
  // the next pair. Code 7 on frame 1 reads column 128, row 192.
  s->srcShiftV = static_cast<int16_t>((s->facingCode >= 5 ? 64 : 0) + (s->animFrame == 1 ? 128 : 0));
}

// The table index is animKind minus kAnimSpinLeft with no check here, so call this only for the
// four spin kinds.
void StepSpinOfFacing(PrincessSprite* s) {
  static constexpr Vec2 kSheetFacing[4] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
  const Vec2 b = kSheetFacing[s->animKind - kAnimSpinLeft];
  const Vec2 f = s->facing;
  // While moving, the vector holds the dot and cross products of the facing and the sheet's own
  // direction. A facing equal to the sheet's gives (1, 0); moving right on an upward sheet gives
  // (0, -1).
  s->direction = SpriteIsMoving(*s) ? Vec2{f.x * b.x + f.y * b.y, f.x * b.y - f.y * b.x} : b;
}
}  // namespace

const PrincessBattleClock* GetPrincessBattleClock() { return g_princessBattleClock; }
void SetPrincessBattleClock(const PrincessBattleClock* clock) { g_princessBattleClock = clock; }
// Clears only if this clock is still the registered one, so an older clock going away cannot
// unregister its successor.
void ClearPrincessBattleClock(const PrincessBattleClock* clock) {
  if (g_princessBattleClock == clock) g_princessBattleClock = nullptr;
}

void SetupPrincessSprite(PrincessSprite* sprite, const UnitRecord* unit, bool reset) {
  if (sprite == nullptr) return;
  if (reset) {
    *sprite = PrincessSprite{};
    sprite->textureId = DrawPacket::kNoTexture;
    sprite->scale = princesssprite::kDefaultScale;
    sprite->direction = {1.0f, 0.0f};
  }
  // With reset, a null unit leaves a blank sprite; without it, the sprite is untouched.
  if (unit == nullptr) return;
  // Raises both edges by the same amount, keeping the box's height: top -10 and bottom 10 with a
  // high of 16 become -26 and -6.
  const float lift = unit->box.high;
  sprite->box = {unit->box.left, unit->box.top - lift, unit->box.right, unit->box.bottom - lift};
  const int cell = unit->cellSize;
  sprite->src = {static_cast<float>(unit->sheetU), static_cast<float>(unit->sheetV), static_cast<float>(cell),
                 static_cast<float>(cell)};
  // Whole halves and quarters of the cell, as the sheets are laid out.
  sprite->offset = {UnitFloat(*unit, princesssprite::kAnchorX) - static_cast<float>(cell / 2),
                    UnitFloat(*unit, princesssprite::kAnchorY) + static_cast<float>(cell / 4) -
                        static_cast<float>(cell)};
  sprite->value = UnitInt(*unit, princesssprite::kValue);
  sprite->textureId = unit->texture;
  // A row without a usable scale keeps the objects' usual one rather than
  // drawing nothing.
  const float scale = UnitFloat(*unit, princesssprite::kScale);
  sprite->scale = scale > 0.0f && scale < 1000.0f ? scale : princesssprite::kDefaultScale;
  sprite->height = 0.0f;
  // Uses the scale already validated above; a scale of 2 and a shadow of 50 give 0.5.
  sprite->shadowScale = sprite->scale * static_cast<float>(unit->shadow) * 0.005f;
  sprite->animKind = unit->animMode;
  sprite->animInterval = unit->frameCount;
  // Must come before the visibility test, which keeps a still sprite visible when it has a drawer.
  if (unit->category == princesssprite::kTimedCategory) sprite->drawCallback = &DrawPrincessUnitKind7;
  // A still picture of kind 0 without a drawer of its own is not drawn.
  sprite->visible = sprite->animKind != kAnimStill || sprite->drawCallback != nullptr ? 1 : 0;
}

// The sprite is blanked before the lookup, so a missing root, table or unit returns null with no
// stale picture left behind.
const UnitRecord* SetupPrincessSpriteById(PrincessSprite* sprite, int32_t unitId) {
  SetupPrincessSprite(sprite, nullptr, true);
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  if (root == nullptr || root->unitTable == nullptr) return nullptr;
  const UnitRecord* unit = root->unitTable->FindUnit(unitId);
  SetupPrincessSprite(sprite, unit, false);
  return unit;
}

// Counters advance per call, so call it once a frame. Kinds without a routine get column 0 and
// keep their row shift.
void StepPrincessAnime(PrincessSprite* sprite) {
  if (sprite == nullptr) return;
  const int32_t kind = sprite->animKind;
  int frames = 0;
  bool loops = false;
  if (kind >= kAnimWalk4 && kind <= 4) StepWalkCells4(sprite);
  else if (FrameRunOfKind(kind, &frames, &loops)) StepFrameRun(sprite, frames, loops);
  else if (kind == kAnimSideStep) StepSideStepCells(sprite);
  else if (kind == kAnimSpinWalk4) StepSpinWalkCells4(sprite);
  else if (kind == kAnimWalk8) StepWalkCells8(sprite);
  else if (kind >= kAnimSpinLeft && kind <= kAnimSpinDown) StepSpinOfFacing(sprite);
  else sprite->srcShiftU = 0;
}

// Changes the code at most once per call and favours the current axis: a diagonal of (0.7, 0.7)
// keeps a right-facing sprite facing right, while (0.2, 0.95) turns it down. Idle column 0 leaves
// the shift alone.
void UpdateFacing4(PrincessSprite* sprite, int idleColumn) {
  if (sprite == nullptr) return;
  if (SpriteIsMoving(*sprite)) {
    CountWalkToggle(sprite);
  } else if (idleColumn == 1) {
    sprite->srcShiftU = 0;
  } else if (idleColumn == 2) {
    sprite->srcShiftU = FrameCells(sprite->src.width, 1);
  }
  const float vx = sprite->facing.x;
  const float vy = sprite->facing.y;
  uint8_t& code = sprite->facingCode;
  if (code == PrincessSprite::kFaceNone) {
    // Against the trip: the scroll direction (0 right, 1 left, 2 down, 3 up),
    // flipped on the way back, read as a facing code.
    const PrincessMapView* map = GetPrincessMapView();
    const int direction = map != nullptr ? map->ScrollDirection() : 0;
    const bool back = map != nullptr && map->OnReturnTrip();
    // Flipping the low bit swaps the two directions of an axis. Scrolling right (0) gives code 1,
    // left; on the return trip 0 becomes 1 and gives code 2, right. Without a map the result is
    // left.
    code = static_cast<uint8_t>(((direction ^ (back ? 1 : 0)) & 3) + 1);
  }
  switch (code) {
    case PrincessSprite::kFaceLeft:
    case PrincessSprite::kFaceRight:
      if (code == PrincessSprite::kFaceLeft && vx > 0.0f) code = PrincessSprite::kFaceRight;
      else if (code == PrincessSprite::kFaceRight && vx < 0.0f) code = PrincessSprite::kFaceLeft;
      else if (vy < -0.9f) code = PrincessSprite::kFaceUp;
      else if (vy > 0.9f) code = PrincessSprite::kFaceDown;
      break;
    case PrincessSprite::kFaceUp:
    case PrincessSprite::kFaceDown:
      if (code == PrincessSprite::kFaceUp && vy > 0.0f) code = PrincessSprite::kFaceDown;
      else if (code == PrincessSprite::kFaceDown && vy < 0.0f) code = PrincessSprite::kFaceUp;
      else if (vx < -0.9f) code = PrincessSprite::kFaceLeft;
      else if (vx > 0.9f) code = PrincessSprite::kFaceRight;
      break;
    default: break;
  }
}

bool EntryPrincessSprite(CDrawMgr* manager, const PrincessSprite& sprite, DrawPacket* packet) {
  if (manager == nullptr || packet == nullptr) return false;
  SpriteObject::SetPacketRect(packet, &sprite);
  packet->scaleX = packet->scaleY = sprite.scale;
  if ((sprite.flags & PrincessSprite::kRotate) != 0) {
    SpriteObject::SetPacketRotation(sprite.offset, sprite.direction, packet, sprite.src, true);
  } else {
    // Written explicitly so a reused packet does not keep the previous sprite's angle.
    packet->rotation = 0.0f;
  }
  SpriteObject::SetPacketPos(&sprite, packet);
  return manager->EntryPacket(packet);
}

// The base must really be a PrincessSprite, since the cast is unchecked. The result is the body
// packet's when one is given, otherwise the shadow's; the countdown text never affects it.
bool DrawPrincessUnitKind7(CDrawMgr* manager, SpriteObject* base, DrawPacket* packet, DrawPacket* shadow) {
  if (base == nullptr || manager == nullptr) return false;
  auto* sprite = static_cast<PrincessSprite*>(base);
  bool entered = false;
  if (shadow != nullptr) {
    DrawPacket::SetShadow(shadow, sprite->box.right - sprite->box.left, sprite->height, sprite->shadowScale);
    shadow->x = sprite->x;
    shadow->y = sprite->y;
    shadow->depth = 0.0f;
    entered = manager->EntryPacket(shadow);
  }
  if (packet != nullptr) entered = EntryPrincessSprite(manager, *sprite, packet);
  const PrincessBattleClock* clock = GetPrincessBattleClock();
  const PrincessMapView* map = GetPrincessMapView();
  if (clock == nullptr || map == nullptr) return entered;
  if (clock->ShownRemainingMs() > kCountdownShownBelowMs || (clock->FrameCounter() & kCountdownBlinkBits) == 0) {
    return entered;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%u", clock->DisplayValue());
  SetTextSlotF(text, 0, kCountdownTextSlot, 0.0f, 0);
  const Vec2 camera = map->CameraCentre();
  // World to screen: the camera centre less half the view is the top edge, so y 200 with the
  // camera at 180 gives 155.
  const float screenY = sprite->y - (camera.y - kHalfViewHeight);
  // Near the top of the screen the text goes below the point so it stays in view: 90 draws at 110,
  // while 155 draws at 85.
  DrawTextSlot2D(kCountdownTextSlot, sprite->x - (camera.x - kHalfViewWidth) - 20.0f,
                 screenY < 100.0f ? screenY + 20.0f : screenY - 70.0f, 1.0f, 0xFFFFFFFFu);
  return entered;
}
