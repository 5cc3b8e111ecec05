// The versus link hook: the installed sends and the local player number, or nothing.
#include "runtime/services/VersusLink.h"

#include <utility>

namespace {

VersusLink& Installed() {
  static VersusLink link;
  return link;
}

void Send(const uint8_t* packet, int slot, bool reliable) {
  const VersusLink& link = Installed();
  if (packet == nullptr || !link.send) return;
  // A slot beyond the four records is nobody's: the session is never asked.
  if (slot < kVersusAllSlots || slot > 3) return;
  link.send(packet, slot, reliable);
}

}  // namespace

void SetVersusLink(VersusLink link) { Installed() = std::move(link); }

bool VersusLinkInstalled() { return static_cast<bool>(Installed().send); }

void VersusSendAllFast(const uint8_t* packet) { Send(packet, kVersusAllSlots, false); }
void VersusSendToFast(const uint8_t* packet, int slot) { Send(packet, slot, false); }
void VersusSendAll(const uint8_t* packet) { Send(packet, kVersusAllSlots, true); }
void VersusSendTo(const uint8_t* packet, int slot) { Send(packet, slot, true); }

int VersusMyPlayerNumber() {
  const VersusLink& link = Installed();
  if (!link.myPlayerNumber) return 0;
  const int number = link.myPlayerNumber();
  return number >= 0 && number <= 3 ? number : 0;
}
