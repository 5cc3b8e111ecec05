// ruk::Referrer, a by-value holder of at most one ruk::Resource.
#pragma once

#include "foundation/Core.h"

namespace ruk {

class Resource;

class Referrer : public Core {
 public:
  // Implicit, so a resource (or nullptr) can be passed where user data is taken by value.
  Referrer(Resource* resource = nullptr);  // NOLINT(google-explicit-constructor)
  Referrer(const Referrer& other);
  Referrer& operator=(const Referrer& other);
  ~Referrer() override;

  // Lets go of the held resource, then holds the new one. Holding the same
  // resource again changes nothing, so a sole holder cannot delete it by accident.
  void Ref(Resource* resource);
  void Unref();

  Resource* Get() const { return resource_; }

 protected:
  Resource* resource_ = nullptr;

 private:
  friend class Resource;
};

}  // namespace ruk
