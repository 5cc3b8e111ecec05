// CPrincessUICtr: the base of the princess mode's sub-scenes, holding at most one of the mode's windows at a time.
#pragma once

#include <memory>

#include "runtime/scene/CSeqSkeleton.h"

class CPrincessUI;

class CPrincessUICtr : public CSeqSkeleton {
 public:
  CPrincessUICtr();
  ~CPrincessUICtr() override;

  // The current window, closed (marked and its design closed by name) when it
  // is still open; the scene holds no window afterwards. Returns the former
  // window, now the caller's, or null.
  std::unique_ptr<CPrincessUI> CloseWindow();
  // Closes the current window as above, deleting it, and holds the given one
  // (null for none).
  void SetWindow(std::unique_ptr<CPrincessUI> window);

  CPrincessUI* Window() const { return window_.get(); }

 private:
  std::unique_ptr<CPrincessUI> window_;
};
