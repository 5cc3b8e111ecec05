// VersusLink: how the hero mode sends game packets to the other players of a versus session and learns its own player number.
#pragma once

#include <cstdint>
#include <functional>

// Every game packet is 24 bytes; the sender writes the type (byte 9) and its
// payload, the session stamps the lobby and the scene (bytes 0-8).
inline constexpr int kGamePacketBytes = 24;
// The slot that stands for every assigned slot, the sender's own included.
inline constexpr int kVersusAllSlots = -1;

struct VersusLink {
  // Sends the packet to one slot (0-3) or to every assigned slot (-1), on the
  // fast unreliable channel or the reliable one. Bytes 0-8 are stamped by the
  // session on a copy; the caller's packet stays as it was.
  std::function<void(const uint8_t* packet, int slot, bool reliable)> send;
  // The player number of the local user's hero, 0-3; 0 without a slot.
  std::function<int()> myPlayerNumber;
};

// Installed by the session network; an empty link uninstalls. Without one
// every send does nothing and the local player is number 0.
void SetVersusLink(VersusLink link);
bool VersusLinkInstalled();

void VersusSendAllFast(const uint8_t* packet);
void VersusSendToFast(const uint8_t* packet, int slot);
void VersusSendAll(const uint8_t* packet);
void VersusSendTo(const uint8_t* packet, int slot);
int VersusMyPlayerNumber();
