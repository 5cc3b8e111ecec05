// ruk::Referrer: holding and letting go of a resource, traced step by step.
#include "foundation/Referrer.h"

#include "foundation/Resource.h"

namespace ruk {

Referrer::Referrer(Resource* resource) {
  SetName("Referrer");
  LogLine(kTrace, "ctor(%p)\n", static_cast<void*>(this));
  if (resource) Ref(resource);
}

Referrer::Referrer(const Referrer& other) : Core(other) {
  SetName("Referrer");
  LogLine(kTrace, "ctor(%p)=copy(%p)\n", static_cast<void*>(this),
          static_cast<const void*>(&other));
  // resource_ starts null, so the copy attaches for itself and adds its own count.
  Ref(other.resource_);
}

Referrer& Referrer::operator=(const Referrer& other) {
  if (this != &other) Ref(other.resource_);
  return *this;
}

Referrer::~Referrer() {
  LogLine(kTrace, "dtor(%p)\n", static_cast<void*>(this));
  Unref();
}

void Referrer::Ref(Resource* resource) {
  // Null is let through on purpose: Ref(nullptr) goes on to Unref and leaves the referrer empty.
  if (resource && resource == resource_) return;
  Unref();
  if (!resource) return;
  resource_ = resource;
  LogLine(kTrace, "Ref(%p) =>%p\n", static_cast<void*>(this), static_cast<void*>(resource));
  resource->Attach(this);
}

void Referrer::Unref() {
  if (!resource_) return;
  LogLine(kTrace, "Unref(%p) =>%p\n", static_cast<void*>(this), static_cast<void*>(resource_));
  Resource* held = resource_;
  // resource_ must still be set here, since Detach compares it with itself and does not count down
  // on a mismatch. Detach may delete the resource, so held is not used afterwards.
  held->Detach(this);
  resource_ = nullptr;
}

}  // namespace ruk
