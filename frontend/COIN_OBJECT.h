// COIN_OBJECT: one of the coins, dollars, rubies and statues that fall and bounce in the gallery menu, with its drawable and animation slot.
#pragma once

#include <cstdint>

class CAnimePool;
class CAnimeSlot;
class CDrawTex;

struct COIN_OBJECT {
  enum Kind : int32_t { kNone = -1, kCoin = 0, kDollar = 1, kRuby = 2, kStatue = 3 };
  static constexpr int kNameSize = 32;
  // The bounce's constants in the small layout's units.
  static constexpr float kGravity = 0.8164438f;
  static constexpr float kFloor = 490.66666f;
  static constexpr float kRightWall = 426.66666f;
  static constexpr float kWidth = 64.0f;
  static constexpr float kWallReset = 341.33334f;

  COIN_OBJECT() = default;
  COIN_OBJECT(const COIN_OBJECT&) = delete;
  COIN_OBJECT& operator=(const COIN_OBJECT&) = delete;
  // Deletes the drawable.
  virtual ~COIN_OBJECT();

  // One frame of the kind's fall and bounce (rand draws the kicks).
  void Step();

  uint8_t active = 0;
  int32_t slotIndex = -1;
  char name[kNameSize] = {};
  int32_t kind = kNone;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float vx = 0.0f, vy = 0.0f, vz = 0.0f;
  CDrawTex* drawable = nullptr;
  CAnimeSlot* slot = nullptr;
  CAnimePool* pool = nullptr;

 private:
  // The bouncing kinds: rebound factor, the kick 2 x (rand % range - base) and step factor.
  void Bounce(float rebound, int kickRange, int kickBase, float factor);
  void Walls();
};
