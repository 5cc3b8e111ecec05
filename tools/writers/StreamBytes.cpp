// Reads the rest of a stream into bytes in large blocks.
#include "tools/writers/StreamBytes.h"

namespace hgtools {

std::vector<uint8_t> ReadStreamBytes(std::istream& in) {
  constexpr size_t kBlock = 1 << 16;
  std::vector<uint8_t> bytes;
  while (in) {
    const size_t used = bytes.size();
    bytes.resize(used + kBlock);
    in.read(reinterpret_cast<char*>(bytes.data() + used), static_cast<std::streamsize>(kBlock));
    bytes.resize(used + static_cast<size_t>(in.gcount()));
  }
  return bytes;
}

}  // namespace hgtools
