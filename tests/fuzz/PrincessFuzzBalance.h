// Shared by the princess fuzz targets: inputs that carry raw balance rows, loaded as the game's princess balance table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "modes/princess/root/PrincessRecords.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/data/CscvDictionary.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"
#include "tools/writers/TextField.h"

namespace fuzzseeds {

using PrincessBalanceSeed = std::vector<std::pair<const char*, std::vector<float>>>;

// A seed's balance part: the row count, then the rows (a name and its first values).
inline std::vector<uint8_t> PrincessBalanceInput(const PrincessBalanceSeed& rows) {
  std::vector<uint8_t> input{static_cast<uint8_t>(rows.size())};
  for (const auto& [name, values] : rows) {
    PrincessBalanceRow row{};
    hgtools::SetText(row.name, name);
    std::copy_n(values.begin(), std::min<size_t>(values.size(), std::size(row.values)), row.values);
    const auto* raw = reinterpret_cast<const uint8_t*>(&row);
    input.insert(input.end(), raw, raw + sizeof row);
  }
  return input;
}

// A seed's balance part made of a whole table's bytes (its 16-byte header
// dropped): at most 255 of its rows.
inline std::vector<uint8_t> PrincessBalanceTableInput(const std::vector<uint8_t>& table) {
  constexpr size_t kHeaderBytes = 16;
  const size_t rows = table.size() > kHeaderBytes ? (table.size() - kHeaderBytes) / sizeof(PrincessBalanceRow) : 0;
  const size_t kept = std::min<size_t>(rows, 255);
  std::vector<uint8_t> input{static_cast<uint8_t>(kept)};
  const auto first = table.begin() + static_cast<std::ptrdiff_t>(kHeaderBytes);
  if (kept > 0) input.insert(input.end(), first, first + static_cast<std::ptrdiff_t>(kept * sizeof(PrincessBalanceRow)));
  return input;
}

// Reads a row count (one byte, modulo maxRows + 1) and that many raw 64-byte
// rows into the game's princess balance table; *rest is what follows. False,
// with the table left as it was, when the input is shorter than its rows.
inline bool LoadPrincessFuzzBalance(std::span<const uint8_t> input, size_t maxRows, std::span<const uint8_t>* rest) {
  if (input.empty()) return false;
  const size_t rows = input[0] % (maxRows + 1);
  const std::span<const uint8_t> after = input.subspan(1);
  if (after.size() < rows * sizeof(PrincessBalanceRow)) return false;
  hgtools::TableWriter table(sizeof(PrincessBalanceRow));
  for (size_t r = 0; r < rows; ++r) {
    table.Add(after.subspan(r * sizeof(PrincessBalanceRow), sizeof(PrincessBalanceRow)));
  }
  *rest = after.subspan(rows * sizeof(PrincessBalanceRow));
  GlobalCscv().Assign(hgtools::ContainerWriter().Add("PrincessBallance", "", table.Bytes()).Bytes());
  Global* global = Global::GetInstance();
  if (global->princessBalance == nullptr) global->princessBalance = new CCscvTable();
  global->princessBalance->Release();
  global->princessBalance->LoadChecked("PrincessBallance.dat", sizeof(PrincessBalanceRow), "PRINCESS_BALLANCE");
  return true;
}

}  // namespace fuzzseeds
