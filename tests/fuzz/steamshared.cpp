// Fuzzes the Steam stand-in's shared-file snapshot payload: handle, owner, name and the content's size.
#include <cstdint>

#include "compat/steam/SharedFile.h"
#include "tests/fuzz/FuzzSeeds.h"

namespace {

using namespace compat::steam;

fuzzseeds::Seeds MakeSeeds() {
  fuzzseeds::Seeds seeds;
  // The handle is derived from the same owner and name that the two following fields carry, so the
  // three have to be changed together.
  SharedFile ghost{SharedFile::HandleFor(2, "ghost0"), 2, "ghost0", std::vector<unsigned char>(8192, 0)};
  ghost.content[2] = 1;
  seeds.emplace_back("ghost", ghost.Encode());
  seeds.emplace_back("small", SharedFile{SharedFile::HandleFor(1, "a"), 1, "a", {7}}.Encode());
  return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Initialize(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SharedFile file;
  std::string problem;
  if (!SharedFile::Decode(std::span(data, size), file, problem)) {
    return 0;
  }
  // A payload is exactly the header plus the content, so an accepted file with bytes left over or
  // missing traps here, as does one without a name.
  if (file.content.size() + sizeof(SharedFileHeader) != size || file.fileName.empty()) {
    __builtin_trap();
  }
  // The result of Touch feeds the return value, so reading the content is not dead code.
  return fuzzseeds::Touch(file.content.data(), file.content.size()) == 0xFFFFFFFFu ? -1 : 0;
}
