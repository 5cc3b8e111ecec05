// FrameDrawHooks: what the fade layer calls to close a frame's drawing; the defaults use the game's own services, tests may swap them.
#pragma once

#include <cstdint>

class FrameDrawHooks {
 public:
  virtual ~FrameDrawHooks() = default;

  // Runs every open UI design.
  virtual void RunUIDesigns();
  // Hands the frame's sorted draw packets to the renderer's quad list (the game
  // state's draw manager, once there is one).
  virtual void FlushDrawManager();
  // Queues an untextured quad in colour (ARGB) at the logical screen position.
  virtual void QueueUntexturedQuad(float x, float y, float width, float height, uint32_t argb);
  // Draws the one active button guide (its packets reach the next flush).
  virtual void RunButtonGuide();
  // Draws every queued quad.
  virtual void FlushQuads();
};

// The hooks of the game context, or the defaults when none are set.
FrameDrawHooks& CurrentFrameDrawHooks();
