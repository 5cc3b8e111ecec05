// The C runtime's linear congruential generator, kept bit for bit so runs repeat.
#include "compat/win32/Random.h"

#include <atomic>

namespace compat {
namespace {

// The game draws from the main thread only; the atomic keeps a stray caller well defined.
std::atomic<uint32_t> g_state{1};

}  // namespace

void srand(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

int rand() {
  const uint32_t next = g_state.load(std::memory_order_relaxed) * 214013u + 2531011u;
  g_state.store(next, std::memory_order_relaxed);
  return static_cast<int>((next >> 16) & 0x7FFFu);
}

}  // namespace compat
