// CTileFlash: up to four tile pictures that pop up from a map position, rise, blink and vanish.
#pragma once

#include <cstdint>

class CTileFlash {
 public:
  static constexpr int kSlots = 4;
  static constexpr int32_t kEmpty = -1;
  // The sheet the pictures come from, 64-pixel cells 16 to a row.
  static constexpr int32_t kTexture = 62;
  // A slot is emptied once its age passes this.
  static constexpr int32_t kLifetime = 96;

  struct Slot {
    int32_t tile = kEmpty;
    int32_t age = 0;
    float x = 0.0f;
    float y = 0.0f;
  };

  // Takes the first empty slot; ignored when all four are in use (or for a negative tile).
  void Add(int tile, float x, float y);
  // Ages every used slot by one frame and empties the expired ones.
  void Update();
  // Draws the used slots with their outlines, then flushes the quad list so
  // the map's quads reach the screen before the frame's packets.
  void Draw() const;

  // Where a slot of that age shows its picture, and whether it shows now.
  static float LiftedY(float y, int age);
  static bool Visible(int age);

  const Slot& At(int index) const { return slots_[index]; }
  uint32_t Count() const { return count_; }

 private:
  Slot slots_[kSlots];
  uint32_t count_ = 0;
};
