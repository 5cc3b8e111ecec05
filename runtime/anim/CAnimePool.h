// CAnimePool: a fixed set of animation slots that an owner (a UI design table, a scene, a character) takes, steps and draws.
#pragma once

#include <memory>

#include "runtime/anim/CAnimeSlot.h"

class CAnimePool {
 public:
  CAnimePool() = default;
  explicit CAnimePool(int count) { Create(count); }
  CAnimePool(const CAnimePool&) = delete;
  CAnimePool& operator=(const CAnimePool&) = delete;

  // Releases the old slots and makes count empty ones (none for a count below 1).
  void Create(int count);
  void Release();

  // Takes the first free slot (flags 0) for the table and drawable under the
  // name; its index, or -1 when every slot is in use.
  int Add(const CCscvTable* table, CDrawTex* drawable, const char* name);
  // The same, also giving the slot (null when none was free).
  int AddAndGet(const CCscvTable* table, CDrawTex* drawable, const char* name, CAnimeSlot** slot);
  // The first slot of that name (exact, case-sensitive), or null.
  CAnimeSlot* Find(const char* name);
  // Empties slot i; nothing outside the pool.
  void Free(int i);

  // One step of every slot; Update also draws each after its step.
  void Step();
  void Update();

  CAnimeSlot* Slot(int i) { return i >= 0 && i < count_ ? &slots_[i] : nullptr; }
  int Count() const { return count_; }
  uint32_t GetFlags(int i) const { return i >= 0 && i < count_ ? slots_[i].GetFlags() : 0; }
  void SetFlags(int i, uint32_t flags) {
    if (CAnimeSlot* slot = Slot(i)) slot->SetFlags(flags);
  }
  // Every slot's rectangles in the texture's own pixels (set) or in half-size units (clear).
  void SetHighDefinition(bool on);

 private:
  std::unique_ptr<CAnimeSlot[]> slots_;
  int count_ = 0;
};
