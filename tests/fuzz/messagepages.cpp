// Fuzzes the message pages' composer over text-table texts and page numbers from data.
#include <cstdint>
#include <cstring>
#include <string>

#include "frontend/MessagePages.h"
#include "runtime/text/TextTable.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/TextTableWriter.h"

namespace {

// The input: a page number (16 bits, little-endian, signed), then the bytes of a text table.
std::vector<uint8_t> Input(int16_t page, const std::vector<uint8_t>& table) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(page & 0xFF), static_cast<uint8_t>((page >> 8) & 0xFF)};
  bytes.insert(bytes.end(), table.begin(), table.end());
  return bytes;
}

fuzzseeds::Seeds MakeSeeds() {
  hgtools::TextTableWriter plain;
  hgtools::TextTableWriter awkward;
  for (int i = 0; i < 420; ++i) {
    plain.Add("text " + std::to_string(i));
    // Line feeds, printf marks, the line-break mark, a cut Shift-JIS pair and long texts.
    awkward.Add(i % 4 == 0   ? std::string(300, 'w')
                : i % 4 == 1 ? "one\ntwo\n\n%s%n\\n"
                : i % 4 == 2 ? "\x82"
                             : "");
  }
  return {{"page2", Input(2, plain.Bytes())},     {"page78", Input(78, plain.Bytes())},
          {"page29", Input(29, plain.Bytes())},   {"negative", Input(-1, plain.Bytes())},
          {"awkward", Input(61, awkward.Bytes())}, {"short-table", Input(33, {'a', 0, 'b'})}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return -1;
  const auto page = static_cast<int16_t>(data[0] | data[1] << 8);
  TextTable table;
  table.LoadFromBytes(std::span(data + 2, size - 2));
  char out[kComposedTextSize];
  const int length = ComposeMessagePage(page, [&table](int index) { return table.Get(index); }, out);
  // Always terminated, within the buffer, and nothing for a number without a page.
  if (length < 0 || length >= kComposedTextSize || std::strlen(out) != static_cast<size_t>(length)) __builtin_trap();
  if (FindMessagePage(page) == nullptr && length != 0) __builtin_trap();
  return 0;
}
