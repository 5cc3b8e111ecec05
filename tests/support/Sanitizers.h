// Whether this build runs under AddressSanitizer, in the words of either compiler, and the leak check a game test runs once its game is shut down.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define HG_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HG_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef HG_ADDRESS_SANITIZER
#define HG_ADDRESS_SANITIZER 0
#endif

#if HG_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace hgtest {

// The leak check, run now with the game shut down instead of at the
// process's exit, where its thread tracer now and then crashed on the threads
// the graphics driver was still ending. Nothing outside the sanitizer build.
inline void CheckLeaksNow() {
#if HG_ADDRESS_SANITIZER
  __lsan_do_leak_check();
#endif
}

}  // namespace hgtest
