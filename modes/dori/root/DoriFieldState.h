// DoriFieldState: what the quest root reads of the field scene on layer 2, the field's own state, which decides whether its player may pause.
#pragma once

#include <cstdint>

class DoriFieldState {
 public:
  virtual ~DoriFieldState() = default;
  // The field's state (0 to 11); only states 0 to 2 let the player pause.
  virtual int32_t FieldState() const = 0;
};
