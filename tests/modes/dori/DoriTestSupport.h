// Fixtures of the hero mode tests: the game state with drawing and event flags, and a small item table.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "runtime/data/CCscvTable.h"
#include "runtime/progress/FlagSet.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"
#include "world/chars/CharRecords.h"

namespace doritest {

inline DoriItemRow Item(int32_t id, int32_t kind, int32_t price, int32_t look = 0) {
  DoriItemRow row{};
  row.id = id;
  std::snprintf(row.name, sizeof row.name, "item%d", id);
  row.kind = kind;
  row.price = price;
  row.look = look;
  row.atk = id;
  return row;
}

class DoriFixture : public servicestest::GlobalFixture {
 protected:
  DoriFixture() {
    AddDrawing();
    global_->eventFlags = new FlagSet();
  }

  // The item table of the given rows, row i at index i.
  void LoadItems(const std::vector<DoriItemRow>& rows) {
    hgtools::TableWriter writer(sizeof(DoriItemRow));
    for (const DoriItemRow& row : rows) writer.AddRecord(row);
    items_.Storage().Assign(hgtools::ContainerWriter().Add("ItemTable", "", writer.Bytes()).Bytes());
    ASSERT_TRUE(items_.LoadChecked("ItemTable.dat", sizeof(DoriItemRow), "tagCscvItemTable"));
  }

  CCscvTable items_;
};

}  // namespace doritest
