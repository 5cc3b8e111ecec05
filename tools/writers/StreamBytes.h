// Reads the rest of a stream into bytes in large blocks, for tests and tools that load whole files.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

namespace hgtools {

// Byte-at-a-time stream iterators made reading the sample folder take tens of
// seconds in the sanitizer build; this reads block by block.
std::vector<uint8_t> ReadStreamBytes(std::istream& in);

}  // namespace hgtools
