// PrincessSprite: the sprite record every princess object is drawn from, with its hit box, facing and animation state.
#pragma once

#include <cstdint>

#include "runtime/draw/SpriteObject.h"
#include "runtime/util/Geometry.h"

// The base's direction is the spin vector, its offset the drawn-box offset,
// its z the sort order, srcShiftU/V the frame offsets and shadowScale the
// shadow size. Of the base's flags the princess objects add bit 0 (the
// animation ended, or the object is to be removed); bit 1 (the outline) marks
// the scripted objects and bit 2 turns the sprite by the spin vector.
struct PrincessSprite : SpriteObject {
  enum PrincessFlags : uint8_t {
    kEnded = 1,
    kScripted = kOutline,
    kRotate = kRotateOffset,
  };
  // The facing codes of four-direction sprites (eight-direction ones use 1 to 8).
  enum Facing : uint8_t { kFaceNone = 0, kFaceLeft = 1, kFaceRight = 2, kFaceUp = 3, kFaceDown = 4 };

  RectF box;          // hit box, relative to the position
  Vec2 facing;        // the velocity's direction; zero while standing
  int32_t value = 0;  // the unit's value field (a treasure's worth)
  int32_t animKind = 0;
  int32_t animInterval = 0;
  int32_t animCounter = 0;
  uint8_t facingCode = kFaceNone;
  uint8_t animFrame = 0;
};
