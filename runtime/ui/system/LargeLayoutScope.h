// LargeLayoutScope: the large layout for the system UI's own drawing, the small one given back afterwards.
#pragma once

#include "runtime/Global.h"

// The guide, the loading screen and the name-entry keyboard are laid out for
// the 1280 x 720 screen whatever the scene's layout.
class LargeLayoutScope {
 public:
  LargeLayoutScope() : global_(Global::Existing()) {
    wasSmall_ = global_ != nullptr && global_->smallLayout != 0;
    if (wasSmall_) global_->SetLargeLayout();
  }
  ~LargeLayoutScope() {
    if (wasSmall_) global_->SetSmallLayout();
  }
  LargeLayoutScope(const LargeLayoutScope&) = delete;
  LargeLayoutScope& operator=(const LargeLayoutScope&) = delete;

 private:
  Global* global_;
  bool wasSmall_ = false;
};
