// The fresh press of a logical key (platform/input/LogicalKeys.h), as the quest's screens read it.
#pragma once

#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"

namespace dori {

// Pressed this frame; the input reads every key as up while it is blocked or the console is open.
inline bool Pressed(int key) { return CWin32Input::Instance().GetKeyState(key) == kKeyPressed; }

}  // namespace dori
