// The princess battle's object pools: fixed records on a free and an active list, each list kept oldest to newest with its count.
#pragma once

#include <cstdint>

// A doubly linked list over records that carry prev and next pointers.
template <typename T>
struct PrincessList {
  T* oldest = nullptr;
  T* newest = nullptr;
  int32_t count = 0;

  void Append(T* node) {
    node->prev = newest;
    node->next = nullptr;
    if (newest != nullptr) {
      newest->next = node;
    } else {
      oldest = node;
    }
    newest = node;
    ++count;
  }
  // The node must be on this list.
  void Unlink(T* node) {
    if (node->prev != nullptr) {
      node->prev->next = node->next;
    } else {
      oldest = node->next;
    }
    if (node->next != nullptr) {
      node->next->prev = node->prev;
    } else {
      newest = node->prev;
    }
    node->prev = nullptr;
    node->next = nullptr;
    --count;
  }
};

// N records of T (with prev, next and a list byte: 0 free, 1 active), all
// free in storage order after Reset.
template <typename T, int N>
class PrincessPool {
 public:
  static constexpr int kCapacity = N;

  void Reset() {
    free = {};
    active = {};
    for (T& record : records) {
      record = T{};
      record.list = 0;
      free.Append(&record);
    }
  }
  // The oldest free record, off the free list (on no list until Activate); null when none.
  T* TakeFree() {
    T* node = free.oldest;
    if (node != nullptr) free.Unlink(node);
    return node;
  }
  // A record taken but not used goes back to the free list.
  void ReturnUnused(T* node) {
    node->list = 0;
    free.Append(node);
  }
  void Activate(T* node) {
    node->list = 1;
    active.Append(node);
  }
  // An active record back to the free list; nothing for one that is not active.
  void Release(T* node) {
    if (node == nullptr || node->list != 1) return;
    active.Unlink(node);
    node->list = 0;
    free.Append(node);
  }
  bool Owns(const T* node) const { return node >= records && node < records + N; }

  T records[N];
  PrincessList<T> free;
  PrincessList<T> active;
};
