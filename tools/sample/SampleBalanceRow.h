// SampleModeBalanceRow: a row of the evil-lord, princess and knight balance tables, a name and eight values, and the helper that adds one.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"

namespace hgtools {

struct SampleModeBalanceRow {
  char name[32];
  float value[8];
};
static_assert(sizeof(SampleModeBalanceRow) == 64);

// A row of that name with its first values; the others 0.
inline void AddSampleModeBalanceRow(TableWriter& table, const char* name, std::initializer_list<float> values) {
  SampleModeBalanceRow row{};
  SetText(row.name, name);
  int i = 0;
  for (float value : values) {
    if (i < 8) row.value[i++] = value;
  }
  table.AddRecord(row);
}

}  // namespace hgtools
