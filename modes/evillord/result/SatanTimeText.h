// The evil-lord screens' clear-time text: minutes, seconds and hundredths with the game's apostrophes, or dashes for no time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace satanresult {

inline constexpr size_t kTimeTextSize = 32;

// "mmm’ss’hh" (minutes, seconds, hundredths), or "ーーー’ーー’ーー" for 0.
void FormatClearTime(uint32_t ms, char* out, size_t size);

}  // namespace satanresult
