// CGameSocketProtocolTable: the handlers of game packets by type, with the versus packet processor as the default.
#pragma once

#include <cstdint>

#include "foundation/Core.h"

// A game packet handler: the sender's AUID slot and the packet (at least 24 bytes).
using GamePacketHandler = int (*)(int slot, const uint8_t* packet);

class CGameSocketProtocolTable : public ruk::Core {
 public:
  static constexpr int kTypedHandlers = 50;

  CGameSocketProtocolTable();
  ~CGameSocketProtocolTable() override;

  // The handler new tables start with as their default; the versus mode installs its packet processor.
  static void SetPacketProcessor(GamePacketHandler handler);

  // The handler of a type byte: its own entry when set, else the default (null when neither).
  GamePacketHandler Find(int8_t type) const;
  void SetHandler(int type, GamePacketHandler handler);
  void SetDefaultHandler(GamePacketHandler handler) { defaultHandler_ = handler; }

 private:
  GamePacketHandler defaultHandler_ = nullptr;
  GamePacketHandler handlers_[kTypedHandlers] = {};
};
