// TexQuad: one queued quad of the frame's quad list.
#pragma once

#include <cstdint>

#include "compat/d3d9/D3D9Types.h"
#include "compat/d3d9/Texture.h"

struct TexQuad {
  compat::d3d9::Texture* texture = nullptr;  // null: untextured
  // Top-left, bottom-left, top-right, bottom-right: a two-triangle strip.
  compat::d3d9::ScreenVertex vertices[4] = {};
  int32_t blend = 0;      // 0 normal, 1 source factor one, 2 additive; others act as 0
  uint8_t cull = 0;       // 1: clockwise culling
  uint8_t camera = 1;     // 1: the world camera applies
  uint8_t tilt = 0;       // 1: the perspective tilt applies
  uint8_t classicTarget = 0;  // 1: the 480 x 270 target, 0: the 1280 x 720 one
  uint8_t dropped = 0;    // its texture was released before the flush: drawn as nothing
};
