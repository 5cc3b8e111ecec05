// Channel 3: drops empty packets and unknown ids, decodes the rest with a packet object of their kind.
#include "net/CGameSocketSysChannel.h"

#include "net/SteamNetAUID.h"
#include "net/SteamNetEarlyRule.h"
#include "net/SteamNetFixedRule.h"
#include "net/SteamNetInitData.h"
#include "net/SteamNetQueryError.h"
#include "net/SteamNetReply.h"
#include "net/SteamNetStartSync.h"

namespace {

template <class Packet>
void DecodeAs(const CSteamID* sender, const void* data, uint32_t size) {
  // Each packet gets a fresh object that is gone when this returns, so whatever a decode should
  // leave behind must be stored elsewhere, as SteamNetAUID does in the session.
  Packet packet;
  packet.SetResult(packet.OnDecode(sender, data, size) ? 1 : 0);
}

}  // namespace

CGameSocketSysChannel::CGameSocketSysChannel() {
  SetName("CGameSocketSysChannel");
  SetLevel(SteamNetLogLevel());
}

CGameSocketSysChannel::~CGameSocketSysChannel() = default;

void CGameSocketSysChannel::OnRecv(const CSteamID* sender, const void* data, uint32_t size) {
  // A null sender becomes a nil ID, so the log lines can print it and the decoders get a pointer
  // they can follow; SteamNetAUID takes slots from valid IDs only.
  const CSteamID from = sender != nullptr ? *sender : CSteamID();
  if (data == nullptr || size == 0) {
    LogLine(ruk::kWarning, "Zero length packet from %08x-%08x\n", SteamIdHigh(from), SteamIdLow(from));
    return;
  }
  // The byte is read as signed, so ids run from -128 to 127 and 0xFF is compared as -1. The byte
  // stays in the data: decoders get the whole packet.
  const int id = static_cast<int8_t>(*static_cast<const uint8_t*>(data));
  switch (id) {
    case kProtocolReply: return DecodeAs<SteamNetReply>(&from, data, size);
    case kProtocolQueryError: return DecodeAs<SteamNetQueryError>(&from, data, size);
    case kProtocolInitData: return DecodeAs<SteamNetInitData>(&from, data, size);
    case kProtocolAUID: return DecodeAs<SteamNetAUID>(&from, data, size);
    case kProtocolEarlyRule: return DecodeAs<SteamNetEarlyRule>(&from, data, size);
    case kProtocolFixedRule: return DecodeAs<SteamNetFixedRule>(&from, data, size);
    case kProtocolStartSync: return DecodeAs<SteamNetStartSync>(&from, data, size);
    default:
      LogLine(ruk::kWarning, "Protocol %d is undefined from %08x-%08x\n", id, SteamIdHigh(from), SteamIdLow(from));
  }
}
