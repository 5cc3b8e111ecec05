// RingQueue: a first-in first-out queue of plain records in one block that grows when full and is kept when emptied, so a queue topped up and drained every frame stops allocating.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// The calls follow std::deque's names for the part of it a queue uses. Taken
// records stay in their slots until written over, so T should be a plain
// record (no resources of its own).
template <class T>
class RingQueue {
 public:
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  size_t capacity() const { return slots_.size(); }

  // Position 0 is the oldest; the queue must hold more than i.
  T& operator[](size_t i) { return slots_[(head_ + i) % slots_.size()]; }
  const T& operator[](size_t i) const { return slots_[(head_ + i) % slots_.size()]; }
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  T& back() { return (*this)[count_ - 1]; }
  const T& back() const { return (*this)[count_ - 1]; }

  void push_back(const T& record) {
    if (count_ == slots_.size()) Grow();
    slots_[(head_ + count_) % slots_.size()] = record;
    ++count_;
  }
  // The queue must not be empty.
  void pop_front() {
    head_ = (head_ + 1) % slots_.size();
    --count_;
  }
  // Empty, the block kept.
  void clear() {
    head_ = 0;
    count_ = 0;
  }

 private:
  static constexpr size_t kFirstCapacity = 16;

  // Twice the room, the records moved to its start in queue order.
  void Grow() {
    std::vector<T> grown(slots_.empty() ? kFirstCapacity : slots_.size() * 2);
    for (size_t i = 0; i < count_; ++i) grown[i] = std::move((*this)[i]);
    slots_ = std::move(grown);
    head_ = 0;
  }

  std::vector<T> slots_;
  size_t head_ = 0;
  size_t count_ = 0;
};
