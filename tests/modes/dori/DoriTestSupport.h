// Fixtures of the hero mode tests: the game state with drawing and event flags, and a small item table.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/tables/SettingList.h"
#include "runtime/tables/TableRecords.h"
#include "runtime/progress/FlagSet.h"
#include "tests/runtime/services/ServicesTestSupport.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/GalleryListWriter.h"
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

  // The string list's setting texts by name, loaded as the game loads them.
  void SettingTexts(std::initializer_list<std::pair<const char*, const char*>> labels) {
    hgtools::TableWriter rows(sizeof(StringListRow));
    for (const auto& [name, text] : labels) {
      StringListRow row{};
      std::snprintf(row.name, sizeof row.name, "%s", name);
      std::snprintf(row.text, sizeof row.text, "%s", text);
      rows.AddRecord(row);
    }
    GlobalCscv().Assign(hgtools::ContainerWriter()
                            .Add("List_StringList", "", hgtools::SettingListIndex({"StringList_Test.dat"}))
                            .Add("StringList_Test", "", rows.Bytes())
                            .Bytes());
    LoadSettingList("List_StringList.dat", global_->stringList, sizeof(StringListRow));
    global_->HashStringList();
  }

  CCscvTable items_;
};

}  // namespace doritest
