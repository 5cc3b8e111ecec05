// The scene layers the system windows use: their dialogs, and the backdrop over everything else.
#pragma once

namespace system_layer {

inline constexpr int kDialog = 3;
inline constexpr int kBackdrop = 4;

}  // namespace system_layer
