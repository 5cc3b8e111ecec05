// ruk::ConstArray and ruk::Array: element access that never fails; a bad index reads the default element.
#pragma once

#include <type_traits>

#include "foundation/Core.h"

namespace ruk {

// Elements are plain values copied by assignment; the array never owns what
// pointer elements point to.
template <typename T>
class ConstArray : public Core {
  static_assert(std::is_trivially_copyable_v<T>, "containers hold plain values");

 public:
  ConstArray() {
    SetName("ConstArray");
    SetLevel(kInfo);
    LogLine(kTrace, "ctor()\n");
  }
  ~ConstArray() override { LogLine(kTrace, "dtor()\n"); }
  ConstArray(const ConstArray&) = delete;
  ConstArray& operator=(const ConstArray&) = delete;

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  const T* Data() const { return data_; }

  bool IsIndex(int index) const { return index >= 0 && index < count_ && index < capacity_; }
  const T& operator[](int index) const { return IsIndex(index) ? data_[index] : default_; }

  const T& Default() const { return default_; }
  void SetDefault(const T& element) { default_ = element; }

 protected:
  T* data_ = nullptr;
  int capacity_ = 0;
  T default_{};
  int count_ = 0;
  // What a writable access to a bad index gets, so such a write cannot change the default.
  T spare_{};
};

template <typename T>
class Array : public ConstArray<T> {
 public:
  Array() {
    this->SetName("Array");
    this->LogLine(kTrace, "ctor()\n");
  }
  ~Array() override { this->LogLine(kTrace, "dtor()\n"); }

  using ConstArray<T>::operator[];
  // Writable element; a bad index yields a scratch copy of the default element.
  T& At(int index) {
    if (this->IsIndex(index)) return this->data_[index];
    this->spare_ = this->default_;
    return this->spare_;
  }
};

}  // namespace ruk
