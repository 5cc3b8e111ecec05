// SampleModeBalanceRow: a row of the evil-lord, princess and knight balance tables, a name and eight values.
#pragma once

#include <cstdint>

namespace hgtools {

struct SampleModeBalanceRow {
  char name[32];
  float value[8];
};
static_assert(sizeof(SampleModeBalanceRow) == 64);

}  // namespace hgtools
