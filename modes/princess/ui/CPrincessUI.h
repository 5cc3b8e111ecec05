// CPrincessUI: what the princess scenes need of one of the mode's windows to hold it and close it.
#pragma once

// A window a princess scene owns. Deleting it closes its design (the window's
// own destructor sees to that).
class CPrincessUI {
 public:
  virtual ~CPrincessUI() = default;

  // Whether the window has not been closed yet.
  virtual bool IsOpen() const = 0;
  // Marks the window closed; its design stays up until closed by name.
  virtual void MarkClosed() = 0;
  // The name of the window's design in the design list.
  virtual const char* DesignName() const = 0;
};
