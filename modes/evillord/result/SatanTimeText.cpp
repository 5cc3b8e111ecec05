// The clear-time text in Shift-JIS.
#include "modes/evillord/result/SatanTimeText.h"

#include <cstdio>

#include "runtime/util/SplitTime.h"

namespace satanresult {

void FormatClearTime(uint32_t ms, char* out, size_t size) {
  if (out == nullptr || size == 0) return;
  // The dashes take 18 bytes and a terminator; snprintf cuts them to fit a smaller buffer.
  if (ms == 0) {
    std::snprintf(out, size, "%s", "\x81\x5B\x81\x5B\x81\x5B\x81\x66\x81\x5B\x81\x5B\x81\x66\x81\x5B\x81\x5B");
    return;
  }
  const SplitTimeRecord split = SplitTime(static_cast<int32_t>(ms));
  // 83450 ms gives 001, 23 and 45. The widths are minimums, so longer minutes still print whole.
  std::snprintf(out, size, "%03d\x81\x66%02d\x81\x66%02d", split.minutes, split.seconds, split.hundredths);
}

}  // namespace satanresult
