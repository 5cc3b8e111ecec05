// SampleModeBalanceRow: a row of the evil-lord, princess and knight balance tables, a name and eight values.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace hgtools {

struct SampleModeBalanceRow {
  char name[32];
  float value[8];
};
static_assert(sizeof(SampleModeBalanceRow) == 64);

// A row of that name with its first values (the rest 0; more than eight are left out).
inline SampleModeBalanceRow ModeBalanceRow(const char* name, std::initializer_list<float> values) {
  SampleModeBalanceRow row{};
  std::strncpy(row.name, name, sizeof(row.name) - 1);
  int i = 0;
  for (float v : values) {
    if (i == 8) break;
    row.value[i++] = v;
  }
  return row;
}

}  // namespace hgtools
