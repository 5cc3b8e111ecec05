// The running stand-in's way to its hub connection.
#include "compat/steam/SteamSession.h"

#include "compat/Log.h"
#include "compat/steam/HubClient.h"

namespace compat::steam {

HubClient* SteamSession::Hub(const char* call) {
  if (hub != nullptr && hub->IsConnected()) {
    return hub;
  }
  if (!hubWarned) {
    hubWarned = true;
    LogLine("%s: no hub connected; lobby and packet calls fail", call);
  }
  return nullptr;
}

}  // namespace compat::steam
