// The two looks the sample data is made for, with the tint that marks every picture of each.
#pragma once

#include <cstdint>

namespace hgtools {

struct SampleLook {
  const char* folder;  // under res/
  uint32_t tint;       // XORed into every colour, so a picture tells its look
};
inline constexpr SampleLook kSampleLooks[] = {{"texture", 0x00000000u}, {"classic", 0x00F000F0u}};

}  // namespace hgtools
