// The developer tools setting.
#include "platform/shell/DevToolsSetting.h"

#include <cstdlib>
#include <cstring>

// Compares the variable's whole text, so "true" or "01" leaves the tools off.
bool DevToolsEnabled() {
  const char* value = std::getenv("HOURGLASS_DEVTOOLS");
  return value != nullptr && std::strcmp(value, "1") == 0;
}
