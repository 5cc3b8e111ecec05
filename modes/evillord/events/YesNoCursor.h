// YesNoCursor: the cursor of a two-answer design, moved over its "Yes", "No" and "NULL" nodes.
#pragma once

#include <cstdint>

class CBaseUI;

class YesNoCursor {
 public:
  static constexpr uint32_t kUnchosenColour = 0xFF646464u;
  static constexpr uint32_t kChosenColour = 0xFFFFFFFFu;
  static constexpr float kBelowTarget = 2.0f;

  // One frame of the choice (-1 none yet, 0 yes, 1 no): the "Cursor" node
  // stands 2 pixels below the chosen node ("NULL", in grey, while none is
  // chosen); up chooses yes and down no, with key repeat and the cursor
  // sound. Returns the choice when decide is pressed with one made, else -1.
  // Without the four nodes nothing moves and nothing is chosen.
  static int Step(CBaseUI* root, int32_t* choice);
};
