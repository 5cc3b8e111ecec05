// The receive side of versus game packets: the checks every packet passes, its sender's scene, and the dispatch by type.
#pragma once

#include <cstdint>

// The game channels' default handler: the sender's AUID slot and the 24-byte packet.
int PacketProcEntry(int slot, const uint8_t* packet);
// Checks the packet (lobby, local slot ready, sender's hero), stores byte 8
// as the sender hero's scene and hands types 1-49 to their handlers.
void sfPacketProc(int slot, const uint8_t* packet);
// Installs PacketProcEntry as the default of every game packet table made from now on.
void InstallVersusPacketProc();
