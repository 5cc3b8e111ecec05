// ruk::Buffer, a growable array whose storage comes from the counting heap tagged with the buffer's name.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>

#include "foundation/Array.h"
#include "foundation/Heap.h"

namespace ruk {

// The capacity for n wanted elements given the current capacity. Growth is to
// the minimum, then to whole growth steps; shrinking halves while at most half
// full and otherwise fits the count exactly; nothing wanted frees the storage.
constexpr int BufferCapacity(int wanted, int capacity, int minimum, int step) {
  if (wanted == capacity) return capacity;
  if (wanted < capacity) {
    if (wanted < 1) return 0;
    if (wanted <= minimum) return minimum;
    if (wanted <= capacity / 2) return capacity / 2;
    return wanted;
  }
  if (wanted <= minimum) return minimum;
  if (wanted <= step / 2) return 2 * wanted;
  if (wanted <= step) return step;
  const int64_t steps = (int64_t{wanted} + step - 1) / step;
  const int64_t rounded = steps * step;
  return rounded > INT_MAX ? wanted : static_cast<int>(rounded);
}

template <typename T>
class Buffer : public Array<T> {
 public:
  Buffer() {
    this->SetName("Buffer");
    this->LogLine(kTrace, "ctor()\n");
  }
  ~Buffer() override {
    Clear();
    this->LogLine(kTrace, "dtor()\n");
  }

  // Appends a copy of the item; false (and nothing added) when no storage can be had.
  bool Add(const T& item) {
    if (this->Passes(kTrace)) this->LogLine(kTrace, "Add() %d => %d\n", this->count_, this->count_ + 1);
    if (this->count_ == INT_MAX) return false;
    const T copy = item;  // the item may live in the storage that is about to move
    if (!Reserve(this->count_ + 1)) return false;
    this->data_[this->count_] = copy;
    this->count_ += 1;
    return true;
  }

  // Removes the element at the index, moving the later ones down; a bad index changes nothing.
  bool Remove(int index) {
    if (this->Passes(kTrace)) {
      this->LogLine(kTrace, "Remove(%d) %d => %d\n", index, this->count_, this->count_ - 1);
    }
    if (index < 0 || index >= this->count_) return false;
    for (int i = index; i + 1 < this->count_; ++i) this->data_[i] = this->data_[i + 1];
    this->count_ -= 1;
    Realloc(this->count_);
    return true;
  }

  // Empties the buffer and frees its storage.
  void Clear() {
    this->LogLine(kTrace, "Clear()\n");
    if (this->Passes(kTrace)) {
      // Traced: element by element, so the log shows every step.
      while (this->count_ >= 1) Remove(this->count_ - 1);
    } else {
      this->count_ = 0;
    }
    Realloc(0);
  }

  // Sets the capacity for n elements by the policy above. When the heap has no
  // memory the old storage stays and the result is false.
  bool Realloc(int wanted) {
    const int capacity = BufferCapacity(wanted, this->capacity_, minimum_, step_);
    if (capacity == this->capacity_) return true;
    T* fresh = nullptr;
    if (capacity > 0) {
      const uint64_t bytes = uint64_t(capacity) * sizeof(T);
      if (bytes > UINT32_MAX) return false;
      fresh = static_cast<T*>(GetHeap().Alloc(static_cast<uint32_t>(bytes), this->Name()));
      if (!fresh) return false;
    }
    if (this->Passes(kTrace)) {
      this->LogLine(kTrace, "realloc %p[%u] => %p[%u]\n", static_cast<void*>(this->data_),
                    static_cast<unsigned>(this->capacity_), static_cast<void*>(fresh),
                    static_cast<unsigned>(capacity));
    }
    const int keep = this->count_ < capacity ? this->count_ : capacity;
    if (keep > 0) std::memcpy(static_cast<void*>(fresh), this->data_, size_t(keep) * sizeof(T));
    GetHeap().Free(this->data_);
    this->data_ = fresh;
    this->capacity_ = capacity;
    this->count_ = keep;
    return true;
  }

  // Grows the storage (never shrinks it) to hold the wanted count; appending
  // uses this, so capacities step 16, 32, 48... while a buffer fills.
  bool Reserve(int wanted) {
    if (wanted > this->capacity_) Realloc(wanted);
    return wanted <= this->capacity_;
  }

  int MinimumCapacity() const { return minimum_; }
  int GrowthStep() const { return step_; }

 private:
  int minimum_ = 16;
  int step_ = 16;
};

}  // namespace ruk
