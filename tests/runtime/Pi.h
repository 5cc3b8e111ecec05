// Pi as a float, for the tests that check angles and turns.
#pragma once

#include <numbers>

namespace runtimetest {

inline constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace runtimetest
