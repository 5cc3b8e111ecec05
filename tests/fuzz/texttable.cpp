// Fuzzes the language text table's splitting and lookups.
#include <cstdint>
#include <cstring>

#include "runtime/text/TextTable.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/TextTableWriter.h"

namespace {

fuzzseeds::Seeds MakeSeeds() {
  hgtools::TextTableWriter texts;
  texts.Add("Resume").Add("").Add("\x83\x5e\x83\x43\x83\x80").Add("Return to the title");
  std::vector<uint8_t> unterminated = texts.Bytes();
  unterminated.push_back('A');
  return {{"texts", texts.Bytes()}, {"unterminated", unterminated}, {"empty", {}}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TextTable table;
  table.LoadFromBytes(std::span(data, size));
  size_t total = 0;
  for (size_t i = 0; i < table.Count(); ++i) {
    total += std::strlen(table.Get(static_cast<int>(i))) + 1;
  }
  // Every byte is in exactly one text, plus the NUL added after an unterminated last one.
  if (total != size && total != size + 1) {
    __builtin_trap();
  }
  total += std::strlen(table.Get(-1)) + std::strlen(table.Get(static_cast<int>(table.Count())));
  return total == 0 ? -1 : 0;
}
