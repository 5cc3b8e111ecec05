// Channels 1 and 2: a game packet of at least 24 bytes from a slot holder goes to its handler with the slot.
#include "net/CGameSocketGameChannel.h"

#include "net/CGameNetWork.h"
#include "net/CGameSocketProtocolTable.h"

CGameSocketGameChannel::CGameSocketGameChannel(CGameSocketProtocolTable* table) : table_(table) {
  SetName("CGameSocketGameChannel");
  SetLevel(SteamNetLogLevel());
}

CGameSocketGameChannel::~CGameSocketGameChannel() = default;

void CGameSocketGameChannel::OnRecv(const CSteamID* sender, const void* data, uint32_t size) {
  if (CGameSocket::Instance() == nullptr || data == nullptr || size < kFrameBytes || sender == nullptr) return;
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr || !sender->IsValid()) return;
  const int slot = session->SlotOf(*sender);
  if (slot == kNoSlot || table_ == nullptr) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  GamePacketHandler handler = table_->Find(static_cast<int8_t>(bytes[kTypeOffset]));
  if (handler != nullptr) handler(slot, bytes);
}
