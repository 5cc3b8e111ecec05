// The working event flags a stage's start and the quest's progress move: their number ranges and the set they live in.
#pragma once

#include "runtime/Global.h"
#include "runtime/progress/FlagSet.h"

namespace questflags {

inline constexpr int kLastingFlags = 100;  // 0-99, kept in the save
inline constexpr int kResetFlag = 88;
inline constexpr int kFirstLongModeFlag = 89;
inline constexpr int kLastLongModeFlag = 96;
inline constexpr int kHardFlag = 97;
inline constexpr int kFirstQuestWideFlag = 100;
inline constexpr int kLastQuestWideFlag = 199;
inline constexpr int kFirstItemFlag = 200;  // 200 + item id
inline constexpr int kLastItemFlag = 711;

// The game state's working flags, or null without them.
inline FlagSet* Working() {
  Global* global = Global::Existing();
  return global != nullptr ? global->eventFlags : nullptr;
}

}  // namespace questflags
