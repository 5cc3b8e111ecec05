// DoriFieldState: what the quest root reads of and asks from the field scene on layer 2: its state (whether its player may pause), its minimap and its input.
#pragma once

#include <cstdint>

class DoriFieldState {
 public:
  virtual ~DoriFieldState() = default;
  // The field's state (0 to 11); only states 0 to 2 let the player pause.
  virtual int32_t FieldState() const = 0;
  // A tile of the map changed: the minimap is drawn again.
  virtual void RequestMinimapRebuild() {}
  // The player's input waits until the hero, moved by an event, stands still.
  virtual void HoldInput() {}
};
