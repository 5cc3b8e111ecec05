// ruk::Handle: attaching to and detaching from a module with user data.
#include "foundation/Handle.h"

#include "foundation/Module.h"

namespace ruk {

Handle::Handle(Module* module, Referrer user_data) {
  SetName("Handle");
  LogLine(kTrace, "ctor(%p)\n", static_cast<void*>(this));
  Ref(module, user_data);
}

Handle::~Handle() {
  LogLine(kTrace, "dtor(%p)\n", static_cast<void*>(this));
  Unref();
}

void Handle::Ref(Module* module, Referrer user_data) {
  Unref();
  if (!module) return;
  LogLine(kTrace, "Ref(%p) =>%p\n", static_cast<void*>(this), static_cast<void*>(module));
  user_data_.Ref(user_data.Get());
  module_ = module;
  if (!module->Attach(this)) {
    // The module could not record the handle (no memory): stay unattached.
    module_ = nullptr;
    user_data_.Ref(nullptr);
  }
}

void Handle::Unref() {
  if (!module_) return;
  LogLine(kTrace, "Unref(%p) =>%p\n", static_cast<void*>(this), static_cast<void*>(module_));
  module_->Detach(this);
  module_ = nullptr;
  user_data_.Ref(nullptr);
}

void Handle::ForcedOff() {
  OnForceDetach();
  module_ = nullptr;
  user_data_.Ref(nullptr);
}

}  // namespace ruk
