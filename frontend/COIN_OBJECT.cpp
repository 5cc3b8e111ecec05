// The falling objects of the gallery menu: gravity, floor bounces with random kicks, and the side walls.
#include "frontend/COIN_OBJECT.h"

#include "compat/win32/Random.h"
#include "runtime/draw/CDrawTex.h"

COIN_OBJECT::~COIN_OBJECT() { delete drawable; }

void COIN_OBJECT::Walls() {
  if (x + vx + kWidth > kRightWall) {
    vx = -vx;
    x = kWallReset;
  } else if (x + vx < 0.0f) {
    vx = -vx;
    x = 0.0f;
  }
}

void COIN_OBJECT::Bounce(float rebound, int kickRange, int kickBase, float factor) {
  const float v = vy + kGravity;
  if (y + v > kFloor) {
    vy = rebound * vy;
    // The kick replaces the rebound when it throws the object up harder.
    const float kick = 2.0f * static_cast<float>(compat::rand() % kickRange - kickBase);
    if (kick < vy) vy = kick;
  } else {
    vy = v;
  }
  Walls();
  x += factor * vx;
  y += factor * vy;
  z += factor * vz;
}

void COIN_OBJECT::Step() {
  switch (kind) {
    case kCoin:
      Bounce(-0.75f, 9, 18, 0.8f);
      break;
    case kDollar:
      Bounce(-0.7f, 5, 12, 0.5f);
      break;
    case kRuby: {
      const float v = vy + kGravity;
      if (y + v > kFloor) {
        vy = -0.9f * vy;
        if (vy > -38.0f) vy = -38.0f;
      } else {
        vy = v;
      }
      Walls();
      x += 0.75f * vx;
      y += 0.75f * vy;
      z += 0.75f * vz;
      break;
    }
    case kStatue: {
      // Falls once and stays where the floor stops it.
      if (vy == 0.0f) break;
      float v = vy + kGravity;
      if (y + v > kFloor) v = 0.0f;
      vy = v;
      x += vx;
      y += v;
      z += vz;
      break;
    }
    default:
      break;
  }
}
