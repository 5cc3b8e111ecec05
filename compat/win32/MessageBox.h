// Message boxes: the text always goes to the log; only the windowed backend shows a box (headless runs never block).
#pragma once

#include <string_view>

namespace compat::win32 {

enum class MessageBoxKind { Information, Warning, Error };

// Shows `text` (UTF-8) with an OK button and returns when it is closed.
void MessageBox(std::string_view text, std::string_view caption = {},
                MessageBoxKind kind = MessageBoxKind::Information);

}  // namespace compat::win32
