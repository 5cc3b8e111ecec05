// Colours the sample data shares: as a design table writes them, and as pixels.
#pragma once

#include <cstdint>

namespace hgtools {

inline constexpr const char* kWhiteField = "255|255|255|255";  // a design table's colour field
inline constexpr uint32_t kLightInk = 0xFFF0F0F0u;             // text drawn into sample pictures

}  // namespace hgtools
