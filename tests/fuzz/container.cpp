// Fuzzes the container parser as packs (with atlases) and as dictionaries.
#include <cstdint>
#include <vector>

#include "platform/file/BlobList.h"
#include "runtime/data/CscvDictionary.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/TableWriter.h"

namespace {

// The same bytes are parsed twice, first as a pack into a BlobList whose entries may hold
// children, then as a CscvDictionary. Each entry found is handed to Touch with its data and size,
// so an entry that claims more than it has is exercised at once. The dictionary must also look up
// each name it lists.
fuzzseeds::Seeds MakeSeeds() {
  using hgtools::ContainerWriter;
  ContainerWriter atlas;
  atlas.Add("frame0", "png", "\x89PNG0").Add("frame1", "png", "\x89PNG1").Add("inner", "cat", ContainerWriter().Add("x", "bmp", "BM"));
  ContainerWriter pack;
  // "walk" holds the atlas and the atlas holds "inner", itself a container, so this seed nests
  // deeper than the two levels the target walks.
  pack.Add("title", "png", "\x89PNG").Add("walk", "cat", atlas).Add("back", "bmp", "BM..").Add("inner", "bin", "data");
  ContainerWriter dictionary;
  dictionary.Add("CommonSE", "", hgtools::TableWriter(8).Add(std::vector<uint8_t>(8, 1)).Bytes())
      .Add("ExactlyTwentyFourChars__", "", "x")
      .Add("empty", "", "")
      .Add("last", "", "");
  return {{"pack", pack.Bytes()}, {"dictionary", dictionary.Bytes()}, {"atlas", atlas.Bytes()}, {"empty", {}}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BlobList list;
  BlobList::ParsePack(size, data, list);
  uint32_t sum = 0;
  for (const BlobEntry& entry : list.Entries()) {
    sum += fuzzseeds::Touch(entry.data, entry.size) + static_cast<uint32_t>(entry.TypeText().size());
    for (const BlobEntry& child : entry.children) {
      sum += fuzzseeds::Touch(child.data, child.size);
    }
  }
  CscvDictionary dictionary;
  dictionary.Assign(std::vector<uint8_t>(data, data + size));
  for (const CscvEntry& entry : dictionary.Entries()) {
    sum += fuzzseeds::Touch(entry.data, entry.size);
    if (dictionary.Find(entry.name) == nullptr) {
      __builtin_trap();  // every recorded name must be found again
    }
  }
  // Returning a value that depends on sum keeps the reads from being optimised away; libFuzzer
  // keeps an input that returns -1 out of its corpus.
  return sum == 0xFFFFFFFFu ? -1 : 0;
}
