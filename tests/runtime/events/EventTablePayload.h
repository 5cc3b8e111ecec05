// Puts event-table bytes built by the writers into a table's own list as "events.dat", for tests, fuzz targets and benchmarks alike.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/data/CCscvTable.h"
#include "tools/writers/ContainerWriter.h"

namespace eventtest {

// The payload as the table "events.dat" of the table's own list.
inline void Provide(CCscvTable& table, const std::vector<uint8_t>& payload) {
  hgtools::ContainerWriter list;
  list.Add("events", "", payload);
  table.Storage().Assign(list.Bytes());
}

}  // namespace eventtest
