// PrincessMessageWindows: the five message windows a princess script writes into, kept by number.
#pragma once

#include <cstdint>

#include "modes/princess/ui/PrincessWindowNodes.h"

class CBaseUI;

// Message window n (1 to 5) is the design "PrincessMsgWin0n". Every lookup
// checks the design is still up, so a window closed behind the holder's back
// (every window closed at a mode's end) reads as closed. Numbers outside 1-5
// do nothing.
class PrincessMessageWindows {
 public:
  // When window n is closed: opens its design and places its frame at (x, y)
  // with that width and height. True when the window is open afterwards.
  bool Open(int index, float x, float y, float width, float height);
  // When open: closes the design by name and forgets it.
  void Close(int index);
  bool IsOpen(int index) { return Root(index) != nullptr; }
  // The open design's root node, or null.
  CBaseUI* Root(int index);
  // Copies up to three lines into the open window (null lines: empty).
  void SetLines(int index, const char* const* lines, int count);
  // Every open window's lamps (TintPrincessMessageLamps).
  void TintLamps(bool waiting, uint32_t counter);
  // Forgets every window without closing it.
  void Forget();

 private:
  CBaseUI* roots_[kPrincessMessageWindows] = {};
};
