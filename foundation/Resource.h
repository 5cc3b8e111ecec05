// ruk::Resource, an object that counts the referrers holding it and deletes itself when the last lets go.
#pragma once

#include <cstddef>

#include "foundation/Core.h"

namespace ruk {

class Referrer;

// Always made with `new`: the resource deletes itself.
class Resource : public Core {
 public:
  Resource();
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;

  using Core::operator new;
  using Core::operator delete;
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* pointer) noexcept;

  // Called only by Referrer::Ref and Referrer::Unref, which keep both sides in step.
  void Attach(Referrer* referrer);
  void Detach(Referrer* referrer);

  int Count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace ruk
