// Counts every heap allocation of a benchmark program, and apart those made through operator new.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// Include in exactly one file of a benchmark program. Every allocation ends
// in malloc; the game and its stand-ins are C++ and allocate through operator
// new, while SDL and the drivers under it are C and call malloc straight. So
// Count() - NewCount() is what the libraries beneath the game allocated.
namespace benchalloc {
inline std::atomic<long> g_allocations{0};
inline std::atomic<long> g_news{0};
inline long Count() { return g_allocations.load(std::memory_order_relaxed); }
inline long NewCount() { return g_news.load(std::memory_order_relaxed); }

// Allocations since the tally began: the game's own (through operator new)
// and the rest, made by the C libraries beneath it.
struct Tally {
  long all = Count();
  long news = NewCount();
  long Game() const { return NewCount() - news; }
  long Libraries() const { return Count() - all - Game(); }
};

inline void* CountedNew(std::size_t size) {
  g_news.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
}  // namespace benchalloc

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* malloc(std::size_t size) {
  benchalloc::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
  benchalloc::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
  benchalloc::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
void* operator new(std::size_t size) { return benchalloc::CountedNew(size); }
void* operator new[](std::size_t size) { return benchalloc::CountedNew(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
