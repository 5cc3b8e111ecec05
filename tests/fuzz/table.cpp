// Fuzzes data-table loading: payload checks, record addressing and the record-size check.
#include <cstdint>
#include <vector>

#include "runtime/data/CCscvTable.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/TableWriter.h"

namespace {

constexpr uint32_t kReaderRecordSize = 232;

fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  for (uint32_t recordSize : {4u, 72u, kReaderRecordSize}) {
    hgtools::TableWriter table(recordSize);
    for (uint8_t i = 0; i < 3; ++i) {
      table.Add(std::vector<uint8_t>(recordSize, i));
    }
    seeds.emplace_back("table" + std::to_string(recordSize), table.Bytes());
  }
  seeds.emplace_back("empty", hgtools::TableWriter(kReaderRecordSize).Bytes());
  return seeds;
}

uint32_t ReadAll(CCscvTable& table) {
  uint32_t sum = 0;
  const uint32_t count = table.GetNum();
  for (uint32_t i = 0; i < count && i < 4096; ++i) {  // zero-size records can count in the billions
    sum += fuzzseeds::Touch(table.GetData(i), table.GetRecordSize());
  }
  return sum + (table.GetData(count) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

// The input is a table payload, held in a table's own list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCscvTable table;
  fuzzseeds::HoldPayload(table, data, size);
  uint32_t sum = 0;
  if (table.Load("Fuzz.dat")) {
    if (table.GetRawSize() != size) {
      __builtin_trap();
    }
    sum += ReadAll(table);
    table.CheckRecordSize(kReaderRecordSize, "tagCscvSEList", "Fuzz.dat");
    sum += ReadAll(table);
  }
  return sum == 0xFFFFFFFFu ? -1 : 0;
}
