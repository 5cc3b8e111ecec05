// The logical keys the menus read, by their index in the key table.
#pragma once

namespace logical_key {

inline constexpr int kUp = 0;
inline constexpr int kDown = 1;
inline constexpr int kLeft = 2;
inline constexpr int kRight = 3;
inline constexpr int kItem = 4;
inline constexpr int kDecide = 5;
inline constexpr int kCancel = 6;
inline constexpr int kLeaderboard = 9;
inline constexpr int kPause = 11;  // also ends name entry

}  // namespace logical_key
