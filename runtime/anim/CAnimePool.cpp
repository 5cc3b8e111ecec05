// The animation pool: taking, finding, stepping and drawing its slots.
#include "runtime/anim/CAnimePool.h"

#include <cstring>

// Hands out slots from a fixed array and passes stepping and drawing on to them. A slot's flags
// alone tell whether it is taken: adding looks for flags of 0, and both freeing and an animation
// that ends while stepping set them back to 0, so an index can later belong to another animation.
// Remaking or releasing the array invalidates slot pointers given out before.
void CAnimePool::Create(int count) {
  Release();
  if (count < 1) return;
  slots_ = std::make_unique<CAnimeSlot[]>(static_cast<size_t>(count));
  count_ = count;
}

void CAnimePool::Release() {
  slots_.reset();
  count_ = 0;
}

int CAnimePool::Add(const CCscvTable* table, CDrawTex* drawable, const char* name) {
  return AddAndGet(table, drawable, name, nullptr);
}

int CAnimePool::AddAndGet(const CCscvTable* table, CDrawTex* drawable, const char* name, CAnimeSlot** slot) {
  if (slot != nullptr) *slot = nullptr;
  for (int i = 0; i < count_; ++i) {
    if (slots_[i].GetFlags() != 0) continue;
    slots_[i].Bind(table, drawable, name);
    if (slot != nullptr) *slot = &slots_[i];
    return i;
  }
  return -1;
}

CAnimeSlot* CAnimePool::Find(const char* name) {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < count_; ++i) {
    // A free slot keeps an empty name; it is no animation to find.
    if (slots_[i].GetFlags() != 0 && std::strcmp(slots_[i].Name(), name) == 0) return &slots_[i];
  }
  return nullptr;
}

void CAnimePool::Free(int i) {
  if (CAnimeSlot* slot = Slot(i)) slot->Reset();
}

void CAnimePool::Step() {
  for (int i = 0; i < count_; ++i) slots_[i].Step();
}

void CAnimePool::Update() {
  // Drawing follows slot order, and a slot that frees itself in its step is not drawn.
  for (int i = 0; i < count_; ++i) slots_[i].Update();
}

void CAnimePool::SetHighDefinition(bool on) {
  // Resetting or binding a slot keeps this setting, but Create makes new slots with it off.
  for (int i = 0; i < count_; ++i) slots_[i].highDefinition = on;
}
