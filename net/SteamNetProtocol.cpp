// The shared part of every channel-3 packet: the encode buffer and the checks a received packet passes first.
#include "net/SteamNetProtocol.h"

#include <cstring>

#include "net/CGameNetWork.h"
#include "net/SteamNetGameRule.h"

// Builds packets in a fixed buffer inside the object and tests received ones before their fields
// are used. An encode starts with BeginEncode, which resets the size and writes the id and lobby;
// the rest is appended in wire order with the Put calls. A decode goes through Check, whose
// non-null session means that size, id and, where asked, lobby and sender match.
SteamNetProtocol::SteamNetProtocol() {
  SetName("SteamNetProtocol");
  SetLevel(SteamNetLogLevel());
}

bool SteamNetProtocol::OnEncode() { return true; }

bool SteamNetProtocol::OnDecode(const CSteamID*, const void*, uint32_t) { return true; }

uint64_t SteamNetProtocol::ReadU64(const uint8_t* bytes) { return SteamNetLoadU64(bytes, 0); }

CGameNetWork* SteamNetProtocol::BeginEncode(uint8_t id) {
  CGameNetWork* session = CGameNetWork::Instance();
  return BeginEncode(id, session != nullptr ? session->CurrentLobbyID().ConvertToUint64() : 0);
}

CGameNetWork* SteamNetProtocol::BeginEncode(uint8_t id, uint64_t lobby) {
  // Cleared before the session test, so a failed encode leaves no bytes of an earlier packet in
  // Data and Size.
  data_ = nullptr;
  size_ = 0;
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr) {
    LogLine(ruk::kWarning, "OnEncode() GameNetWork not found\n");
    return nullptr;
  }
  data_ = buffer_;
  PutU8(id);
  PutU64(lobby);
  return session;
}

bool SteamNetProtocol::BeginRuleEncode(uint8_t id) {
  if (BeginEncode(id) == nullptr) return false;
  const SteamNetGameRuleNotice& rule = SteamNetGameRule::Current();
  PutU8(static_cast<uint8_t>(rule.time));
  PutU8(static_cast<uint8_t>(rule.map));
  PutU8(SteamNetGameRule::FlagsOf(rule));
  return true;
}

void SteamNetProtocol::PutU8(uint8_t value) {
  // A byte beyond the buffer's 41 is dropped silently, so a longer packet needs a larger
  // kMaxPacketBytes.
  if (size_ < kMaxPacketBytes) buffer_[size_++] = value;
}

void SteamNetProtocol::PutU64(uint64_t value) {
  // Lowest byte first: 0x0102 goes out as 02 01 and six zero bytes.
  for (int i = 0; i < 8; ++i) PutU8(static_cast<uint8_t>(value >> (8 * i)));
}

CGameNetWork* SteamNetProtocol::Check(const CSteamID* sender, const void* data, uint32_t size,
                                      const Expect& expect) const {
  CGameNetWork* session = CGameNetWork::Instance();
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (session == nullptr) {
    LogLine(ruk::kWarning, "OnDecode() GameNetWork not found\n");
    return nullptr;
  }
  // Must precede the reads below: they touch bytes 0 to 8 and rely on the expected size to cover
  // them.
  if (bytes == nullptr || size != expect.size) {
    LogLine(ruk::kWarning, "OnDecode() buffer size mismatch\n");
    return nullptr;
  }
  if (bytes[0] != expect.id) {
    LogLine(ruk::kWarning, "OnDecode() ProtocolID mismatch\n");
    return nullptr;
  }
  if (expect.lobby && ReadU64(bytes + kLobbyIdOffset) != session->CurrentLobbyID().ConvertToUint64()) {
    LogLine(ruk::kWarning, "OnDecode() LobbyID mismatch\n");
    return nullptr;
  }
  // An invalid sender is refused even when it equals the owner ID.
  if (expect.owner && (sender == nullptr || *sender != session->OwnerID() || !sender->IsValid())) {
    LogLine(ruk::kWarning, "OnDecode() OwnerID mismatch\n");
    return nullptr;
  }
  return session;
}
