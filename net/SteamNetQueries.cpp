// SteamNetQueries: the query header, the sends on channel 3 and the check of replies' lobbies.
#include "net/SteamNetQueries.h"

#include "net/SteamNet.h"
#include "net/SteamNetLobby.h"
#include "net/SteamNetMulticast.h"
#include "net/SteamNetQuery.h"

// Puts a SteamNetQuery on the wire and finds its id again in the reply. On the way out the header
// hook writes protocol, lobby and query id, and the send hook picks the receivers: the multicast
// set, or else the owner or target, plus the local user when asked. On the way back RecvReply
// hands the bytes to the base station with the sender as peer, and the parse hook returns the
// query id, or 0 for a short reply or a lobby that is not active here.
SteamNetQueries::SteamNetQueries() {
  SetName("SteamNetQueries");
  SetLevel(SteamNetLogLevel());
}

SteamNetQueries::~SteamNetQueries() = default;

bool SteamNetQueries::RecvReply(const CSteamID* sender, const void* data, uint32_t size) {
  if (data == nullptr) return false;
  return Recv(data, size, sender != nullptr ? sender->ConvertToUint64() : ruk::kUnknownPeer);
}

bool SteamNetQueries::OnSetQueryHeader(ruk::QueryData& message, ruk::Query& query) {
  auto* request = dynamic_cast<SteamNetQuery*>(&query);
  if (request == nullptr) {
    LogLine(ruk::kWarning, "query %u is not a network query\n", query.Id());
    return false;
  }
  LogLine(ruk::kTrace, "SteamNetQueries::OnSetQueryHeader() query=%d protocol=%d\n", static_cast<int>(query.Id()),
          request->Protocol());
  ruk::BytesWriter& writer = message.Writer();
  // 1 + 8 + 4 = 13 bytes, the layout OnParseReplyHeader reads back; the chain stops at the first
  // write that fails.
  return writer.WriteU8(request->Protocol()) && writer.WriteU64(request->LobbyID().ConvertToUint64()) &&
         writer.WriteU32(query.Id());
}

bool SteamNetQueries::OnSetQueryTrailer(ruk::QueryData&, ruk::Query&) { return true; }

bool SteamNetQueries::OnSendQuery(ruk::QueryData& message, ruk::Query& query) {
  auto* request = dynamic_cast<SteamNetQuery*>(&query);
  if (request == nullptr) return false;
  const ruk::BytesWriter& writer = message.Writer();
  const void* data = writer.Data();
  const uint32_t size = static_cast<uint32_t>(writer.Count());
  const SteamNetLobby* lobby = SteamNet::Instance().FindLobby(request->LobbyID());
  if (request->IsMulticast()) {
    if (lobby == nullptr) {
      LogLine(ruk::kWarning, "Lobby %08x-%08x not active\n", SteamIdHigh(request->LobbyID()),
              SteamIdLow(request->LobbyID()));
      return false;
    }
    return SteamNetMulticast(lobby, request->IncludesSelf(), data, size, kSteamNetSysChannel,
                             compat::steam::k_EP2PSendReliable);
  }
  bool result = true;
  // An owner query whose lobby is not active gets an empty ID, which the zero test below turns
  // into a failed send.
  const CSteamID to = request->IsToOwner() ? (lobby != nullptr ? lobby->GetOwnerID() : CSteamID()) : request->Target();
  if (to.ConvertToUint64() == 0) {
    result = false;
  } else {
    // Only the one it went to may answer, unless the local user hears it too.
    if (!request->IncludesSelf()) request->SetPeer(to.ConvertToUint64());
    if (!SteamNetSendPacket(to, data, size, compat::steam::k_EP2PSendReliable, kSteamNetSysChannel)) result = false;
  }
  // Runs even when the send above failed, so a false result does not mean that nothing went out.
  if (request->IncludesSelf()) {
    const CSteamID me = SteamNet::Instance().MyID();
    if (me.ConvertToUint64() == 0 ||
        !SteamNetSendPacket(me, data, size, compat::steam::k_EP2PSendReliable, kSteamNetSysChannel)) {
      result = false;
    }
  }
  return result;
}

uint32_t SteamNetQueries::OnParseReplyHeader(ruk::BytesReader& reader) {
  if (reader.Remaining() < static_cast<int>(kQueryHeaderBytes)) {
    LogLine(ruk::kWarning, "reply of %d bytes is shorter than its header\n", reader.Remaining());
    return 0;
  }
  // Skips the packet id. After all 13 header bytes the reader stands at the payload: a 14-byte
  // initial-data reply has one byte left, the slot.
  reader.ReadU8();
  const CSteamID lobby(reader.ReadU64());
  if (SteamNet::Instance().FindLobby(lobby) == nullptr) {
    LogLine(ruk::kWarning, "Lobby %08x-%08x not active\n", SteamIdHigh(lobby), SteamIdLow(lobby));
    return 0;
  }
  return reader.ReadU32();
}

bool SteamNetQueries::OnCheckReply(ruk::BytesReader&) { return true; }
