// The hub program: arguments, the port line, and the serving loop.
#include "compat/steam/HubProgram.h"

#include <string_view>

#include "compat/Log.h"
#include "compat/steam/Hub.h"

namespace compat::steam {

int RunHubProgram(int argc, char** argv, std::FILE* out, const std::atomic<bool>& stop) {
  HubAddress address;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument == "--listen" && i + 1 < argc && ParseHubAddress(argv[i + 1], address)) {
      ++i;
    } else {
      std::fprintf(stderr, "usage: hourglass-hub [--listen host:port]   (default 127.0.0.1:%u; port 0: any)\n",
                   kDefaultHubPort);
      return 2;
    }
  }
  Hub hub;
  if (!hub.Listen(address)) {
    return 1;
  }
  std::fprintf(out, "%u\n", hub.Port());
  std::fflush(out);
  LogLine("hub listening on %s:%u", address.host.c_str(), hub.Port());
  while (!stop.load()) {
    // The wait bounds how long a stop request goes unseen.
    hub.Service(50);
  }
  hub.Stop();
  return 0;
}

}  // namespace compat::steam
