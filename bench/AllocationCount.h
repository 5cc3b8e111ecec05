// Counts every heap allocation of a benchmark program: operator new ends in malloc, and so do the C libraries.
#pragma once

#include <atomic>
#include <cstddef>

// Include in exactly one file of a benchmark program.
namespace benchalloc {
inline std::atomic<long> g_allocations{0};
inline long Count() { return g_allocations.load(std::memory_order_relaxed); }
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
