// The four sends of the versus game packets, and the link that hands them and the local player number to the hero mode.
#pragma once

#include <cstdint>

// Each stamps a copy of the 24-byte packet with the current lobby ID (bytes
// 0-7, 0 without a session) and layer 2's scene id (byte 8, low 8 bits), then
// sends it. The fast ones go unreliably on channel 1, the others reliably on
// channel 2. Slot -1 is every assigned slot, the sender's own included.
// Without a session nothing is sent.
void AdhocSendAllFast(const uint8_t* packet);
void AdhocSendToFast(const uint8_t* packet, int slot);
void AdhocSendAll(const uint8_t* packet);
void AdhocSendTo(const uint8_t* packet, int slot);

// The player number of the local user's hero (its slot when its record holds
// no hero); 0 when the local user holds no slot.
int GetMyNetDori();

// Installs the sends and GetMyNetDori as the hero mode's versus link.
void InstallVersusLink();
