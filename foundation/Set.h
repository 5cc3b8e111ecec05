// ruk::Set, a buffer of distinct-by-convention elements searched linearly by its users.
#pragma once

#include "foundation/Buffer.h"

namespace ruk {

template <typename T>
class Set : public Buffer<T> {
 public:
  Set() { this->SetName("Set"); }

  // Index of the first equal element, or -1.
  int IndexOf(const T& element) const {
    for (int i = 0; i < this->count_; ++i) {
      if (this->data_[i] == element) return i;
    }
    return -1;
  }
  bool Contains(const T& element) const { return IndexOf(element) >= 0; }
};

}  // namespace ruk
