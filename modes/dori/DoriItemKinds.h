// Item kinds of the hero's item table that the quest treats apart.
#pragma once

#include <cstdint>

namespace dori {

// Key items: kept for good, marked among the items ever obtained.
inline constexpr int32_t kKeyItemKind = 8;

}  // namespace dori
