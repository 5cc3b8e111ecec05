// Loading a princess balance table made of a test's rows into the running game state.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "tools/sample/SampleBalanceRow.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"

namespace princesstest {

using BalanceRows = std::initializer_list<std::pair<const char*, std::initializer_list<float>>>;

// The game's princess balance table replaced by these rows (name, first values).
inline void LoadPrincessBalance(Global* global, BalanceRows rows) {
  hgtools::TableWriter table(sizeof(hgtools::SampleModeBalanceRow));
  for (const auto& [name, values] : rows) hgtools::AddSampleModeBalanceRow(table, name, values);
  GlobalCscv().Assign(hgtools::ContainerWriter().Add("PrincessBallance", "", table.Bytes()).Bytes());
  if (global->princessBalance == nullptr) global->princessBalance = new CCscvTable();
  global->princessBalance->Release();
  ASSERT_TRUE(global->princessBalance->LoadChecked("PrincessBallance.dat", 64, "PRINCESS_BALLANCE"));
}

}  // namespace princesstest
