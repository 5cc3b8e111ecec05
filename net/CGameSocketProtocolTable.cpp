// The game packet handler table: typed entries for 0..49, everything else to the default.
#include "net/CGameSocketProtocolTable.h"

#include <algorithm>

#include "net/SteamNetUtil.h"

namespace {
// Read only by the constructor: a table built before SetPacketProcessor runs keeps the default it
// copied, and SetDefaultHandler is the way to change it afterwards.
GamePacketHandler g_packetProcessor = nullptr;
}  // namespace

CGameSocketProtocolTable::CGameSocketProtocolTable() : defaultHandler_(g_packetProcessor) {
  SetName("CGameSocketProtocolTable");
  SetLevel(SteamNetLogLevel());
}

CGameSocketProtocolTable::~CGameSocketProtocolTable() { std::fill(std::begin(handlers_), std::end(handlers_), nullptr); }

void CGameSocketProtocolTable::SetPacketProcessor(GamePacketHandler handler) { g_packetProcessor = handler; }

GamePacketHandler CGameSocketProtocolTable::Find(int8_t type) const {
  // The type is signed, so a packet byte of 0xFF arrives as -1 and takes the default; without the
  // lower bound it would index before the array.
  if (type >= 0 && type < kTypedHandlers && handlers_[type] != nullptr) return handlers_[type];
  return defaultHandler_;
}

void CGameSocketProtocolTable::SetHandler(int type, GamePacketHandler handler) {
  if (type >= 0 && type < kTypedHandlers) handlers_[type] = handler;
}
