// What every versus packet handler checks before it acts: the packet's size and type, the sender, the root; and the own-packet rule.
#pragma once

#include <cstdint>
#include <span>

class CCharDori;
class CDoriZemra;
class CGameNetPlayer;

namespace versus {

// 24 bytes of the handler's type from a player 0-3, with a root; a packet
// that fails is logged under the handler's name and dropped (a missing root
// drops it silently: the hero mode is not running).
bool PacketAccepted(const char* handler, uint8_t type, std::span<const uint8_t> packet, int sender,
                    const CDoriZemra* root);
// The root is online and the sender is the local player.
bool IsOwnPacket(int sender, CDoriZemra* root);
// Whether the sender's player number is the lobby owner's slot.
bool SenderOwnsLobby(int sender);
// The slot record whose hero has the player number (the local record for the
// local player, whose hero the root keeps); found by search, null when none.
CGameNetPlayer* RecordOfPlayer(int player);
// The current map's size in tiles holds (x, y); true without a map.
bool TileOnMap(CDoriZemra* root, int x, int y);
// Layer 2's scene id, 0 without layers.
int LayerTwoSceneId();
// The handler's name and the sender's player number at Trace: "<handler>(%d)".
void Trace(const char* handler, int sender);
// Logs a dropped packet at Notice: "<handler>: <why>; dropped".
void Drop(const char* handler, const char* why, int value);

}  // namespace versus
