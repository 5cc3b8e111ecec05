// Reference counting of the graphics stand-in's objects: AddRef and Release answer the new count, as the game reads it.
#pragma once

#include <cstdint>

namespace compat::d3d9 {

class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  uint32_t AddRef() { return ++references_; }

  // Deletes the object when the count reaches 0 and answers 0 then.
  uint32_t Release() {
    const uint32_t left = --references_;
    if (left == 0) {
      delete this;
    }
    return left;
  }

  uint32_t ReferenceCount() const { return references_; }

 protected:
  virtual ~RefCounted() = default;

 private:
  uint32_t references_ = 1;  // the creator's reference
};

// Releases every reference that remains, whoever took it, and clears the
// pointer; the game frees textures this way so that no holder keeps one alive.
template <typename T>
void ReleaseWhole(T*& object) {
  if (object == nullptr) {
    return;
  }
  for (uint32_t left = object->Release(); left > 0; --left) {
    object->Release();
  }
  object = nullptr;
}

}  // namespace compat::d3d9
