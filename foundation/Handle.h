// ruk::Handle, a user's tie to a module: the module runs while at least one handle is attached.
#pragma once

#include "foundation/Core.h"
#include "foundation/Referrer.h"

namespace ruk {

class Module;

class Handle : public Core {
 public:
  explicit Handle(Module* module = nullptr, Referrer user_data = Referrer());
  ~Handle() override;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  // Detaches from any module, then attaches to this one with the user data.
  void Ref(Module* module, Referrer user_data = Referrer());
  void Unref();

  Module* GetModule() const { return module_; }
  const Referrer& UserData() const { return user_data_; }

 protected:
  // The module has detached this handle itself (it is being destroyed).
  virtual void OnForceDetach() {}

 private:
  friend class Module;
  void ForcedOff();

  Module* module_ = nullptr;
  Referrer user_data_;
};

}  // namespace ruk
