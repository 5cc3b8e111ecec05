// Fuzzes the texture-list patches: the title's sky row and the hero's model names over any table of rows.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/TexListPatches.h"
#include "runtime/tables/TableRecords.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/TableWriter.h"

namespace {

TEX_LIST Row(int32_t word, const char* folder, const char* file) {
  TEX_LIST row{};
  row.slotAndFlags = word;
  std::strncpy(row.folder, folder, sizeof row.folder);
  std::strncpy(row.file, file, sizeof row.file);
  return row;
}

std::vector<uint8_t> Table(const std::vector<TEX_LIST>& rows) {
  hgtools::TableWriter table(sizeof(TEX_LIST));
  for (const TEX_LIST& row : rows) table.AddRecord(row);
  return table.Bytes();
}

fuzzseeds::Seeds MakeSeeds() {
  // Fields filling their whole size, without an end.
  TEX_LIST full = Row(12, "", "");
  std::memset(full.folder, 'f', sizeof full.folder);
  std::memset(full.file, 'x', sizeof full.file);
  std::memcpy(full.file, "Sky.", 4);
  return {
      {"sky", Table({Row(12, "res/texture/TitleTex", "Sky.png"), Row(13, "res/texture/TitleTex", "cloud.png")})},
      {"models", Table({Row(10, "res/texture/yushaTex/monsters", "sougen.png"),
                        Row(11, "res\\texture\\yushaTex\\character", "head01.png"),
                        Row(12, "res/texture/yushaTex/character", "head02.png")})},
      {"unterminated", Table({full})},
      {"otherRows", hgtools::TableWriter(196).Bytes()},
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

// The input is a table payload, held in a table's own list; both patches run
// over it and every byte of the result is read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCscvTable table;
  fuzzseeds::HoldPayload(table, data, size);
  if (!table.Load("Fuzz.dat")) return 0;
  PatchModelNames(&table);
  PatchSkyEntry(&table);
  PatchModelNames(&table);
  uint32_t sum = 0;
  const uint32_t count = table.GetNum();
  for (uint32_t i = 0; i < count && i < 4096; ++i) sum += fuzzseeds::Touch(table.GetData(i), table.GetRecordSize());
  return sum == 0xFFFFFFFFu ? -1 : 0;
}
