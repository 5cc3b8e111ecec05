// Whether the developer tools are reachable: HOURGLASS_DEVTOOLS=1 in the environment.
#pragma once

// Read afresh on every call, so a test can switch the setting between games.
bool DevToolsEnabled();
