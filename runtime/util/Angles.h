// Angles in radians, as the spinning and circling effects count them.
#pragma once

namespace angle {

inline constexpr float kTwoPi = 6.2831855f;  // one full turn

}  // namespace angle
