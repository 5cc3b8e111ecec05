// The hourglass-hub program's body: its arguments, the bound port on the first line, and the hub served until told to stop.
#pragma once

#include <atomic>
#include <cstdio>

namespace compat::steam {

// Usage: hourglass-hub [--listen host:port]. Listens (127.0.0.1 on
// kDefaultHubPort unless told; port 0 lets the system pick), writes the bound
// port alone on the first line of `out` and flushes it, then serves until
// `stop` is set. 0 after a stop, 2 for bad arguments, 1 when it cannot listen.
int RunHubProgram(int argc, char** argv, std::FILE* out, const std::atomic<bool>& stop);

}  // namespace compat::steam
