// The reply packet: built in answer to an initial-data request, handed to the query station on receipt.
#include "net/SteamNetReply.h"

#include "net/SteamNet.h"

SteamNetReply::SteamNetReply() { SetName("SteamNetReply"); }

bool SteamNetReply::EncodeInitDataReply(const uint8_t* request, uint8_t auid) {
  // The lobby and query id go back as the request gave them: the requester
  // matches them with its query.
  if (BeginEncode(kProtocolReply, ReadU64(request + kLobbyIdOffset)) == nullptr) return false;
  for (uint32_t i = kQueryIdOffset; i < kReplyHeaderBytes; ++i) PutU8(request[i]);
  PutU8(auid);
  return true;
}

bool SteamNetReply::OnDecode(const CSteamID* sender, const void* data, uint32_t size) {
  ruk::LogLine(ruk::kTrace, "bgn of SteamNetReply::OnDecode()\n");
  if (data == nullptr || size < kReplyHeaderBytes) {
    LogLine(ruk::kWarning, "OnDecode() buffer size mismatch\n");
    return false;
  }
  SteamNet::Instance().Queries().RecvReply(sender, data, size);
  ruk::LogLine(ruk::kTrace, "end of SteamNetReply::OnDecode()\n");
  return true;
}
