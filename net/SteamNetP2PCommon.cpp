// SteamNetP2PCommon: the dispatch of channel-0 packets and their receivers.
#include "net/SteamNetP2PCommon.h"

#include "net/SteamNet.h"
#include "net/SteamNetLobby.h"
#include "net/SteamNetPlayer.h"
#include "net/SteamNetSend.h"

namespace {

// Turns raw channel-0 packets into calls on lobbies and members. OnRecv uses the first byte as an
// index into a table of static receivers. Each receiver compares the size before it reads fields
// at fixed offsets, and those that act look up the lobby named in the packet. The handler keeps no
// membership state of its own: results land in SteamNetLobby and SteamNetPlayer, whose polling
// carries out an expulsion marked here.
SteamNetP2PCommon& Common() { return SteamNetP2PCommon::Instance(); }

// Byte 0 is the packet id and bytes 1 to 8 hold the lobby id, so the caller must have checked the
// size first.
CSteamID LobbyOf(const void* data) { return CSteamID(SteamNetLoadU64(data, 1)); }

// Receivers log the sender; a missing one (never given by the module) reads as nil.
CSteamID SenderOf(const CSteamID* sender) { return sender != nullptr ? *sender : CSteamID(); }

}  // namespace

// The position in the table is the packet id, so the order is part of the wire format. The null in
// slot 0 makes OnRecv drop packets with id 0.
const SteamNetP2PCommon::Receiver SteamNetP2PCommon::kReceivers[kSteamNetCommonPacketSlots] = {
    nullptr,
    &SteamNetP2PCommon::sncp_recv_join_ok,
    &SteamNetP2PCommon::sncp_recv_join_ng,
    &SteamNetP2PCommon::sncp_recv_leave,
    &SteamNetP2PCommon::sncp_recv_heartbeat,
    &SteamNetP2PCommon::sncp_recv_expel,
};

SteamNetP2PCommon::SteamNetP2PCommon() { SetName("SteamNetP2PCommon"); }

SteamNetP2PCommon::~SteamNetP2PCommon() = default;

// Built on first use and destroyed at process exit, when the base destructor still checks whether
// a network module exists.
SteamNetP2PCommon& SteamNetP2PCommon::Instance() {
  static SteamNetP2PCommon handler;
  return handler;
}

void SteamNetP2PCommon::OnRecv(const CSteamID* sender, const void* data, uint32_t size) {
  if (data == nullptr || size == 0) return;
  // The byte is read as signed, so 200 becomes -56 and is stopped by the lower bound. Both bounds
  // are tested before the table is indexed.
  const int id = static_cast<int8_t>(*static_cast<const unsigned char*>(data));
  if (id < 0 || id >= kSteamNetCommonPacketSlots || kReceivers[id] == nullptr) return;
  kReceivers[id](sender, data, size);
}

// A packet of the right size changes nothing here; a mismatch only leaves a log line.
void SteamNetP2PCommon::sncp_recv_join_ok(const CSteamID* sender, const void*, uint32_t size) {
  const CSteamID from = SenderOf(sender);
  if (size != kJoinOkBytes) {
    Common().Log(ruk::kInfo, "size mismatch on sncp_recv_join_ok() from %08x-%08x\n", SteamIdHigh(from),
                 SteamIdLow(from));
  }
}

void SteamNetP2PCommon::sncp_recv_join_ng(const CSteamID* sender, const void* data, uint32_t size) {
  const CSteamID from = SenderOf(sender);
  // The exact size must be settled before the lobby id at offset 1 and the reason at offset 9 are
  // read.
  if (size != kJoinNgBytes) {
    Common().Log(ruk::kInfo, "size mismatch on sncp_recv_join_ng() from %08x-%08x\n", SteamIdHigh(from),
                 SteamIdLow(from));
    return;
  }
  const CSteamID lobbyId = LobbyOf(data);
  SteamNetLobby* lobby = SteamNet::Instance().FindLobby(lobbyId);
  if (lobby == nullptr) {
    Common().Log(ruk::kWarning, "lobby %08x-%08x not found on sncp_recv_join_ng() from %08x-%08x\n",
                 SteamIdHigh(lobbyId), SteamIdLow(lobbyId), SteamIdHigh(from), SteamIdLow(from));
    return;
  }
  // Only the owner decides who is taken: anyone else could end a guest's join with one packet.
  const CSteamID owner = lobby->GetOwnerID();
  if (!owner.IsValid() || from != owner) {
    Common().Log(ruk::kInfo, "sender %08x-%08x is not the owner on sncp_recv_join_ng()\n", SteamIdHigh(from),
                 SteamIdLow(from));
    return;
  }
  // The reason is a signed byte too: 0xFF arrives as -1, not 255.
  const int reason = static_cast<int8_t>(static_cast<const unsigned char*>(data)[9]);
  Common().Log(ruk::kInfo, "STEAMNET_COMMON_JOIN_NG recv: lid=%08x-%08x mid=%08x-%08x reason=%d\n",
               SteamIdHigh(lobbyId), SteamIdLow(lobbyId), SteamIdHigh(from), SteamIdLow(from), reason);
  lobby->SetJoinRefusal(reason);
}

void SteamNetP2PCommon::sncp_recv_leave(const CSteamID* sender, const void* data, uint32_t size) {
  const CSteamID from = SenderOf(sender);
  if (size != kLeaveBytes) {
    Common().Log(ruk::kInfo, "size mismatch on sncp_recv_leave() from %08x-%08x\n", SteamIdHigh(from),
                 SteamIdLow(from));
    return;
  }
  const CSteamID lobbyId = LobbyOf(data);
  Common().Log(ruk::kInfo, "STEAMNET_COMMON_LEAVE recv: lid=%08x-%08x mid=%08x-%08x\n", SteamIdHigh(lobbyId),
               SteamIdLow(lobbyId), SteamIdHigh(from), SteamIdLow(from));
  // The member removed is the packet's sender, not an id from the payload, so a member can take
  // out only itself. An unknown lobby is ignored.
  if (SteamNetLobby* lobby = SteamNet::Instance().FindLobby(lobbyId)) lobby->RemoveMember(from);
}

void SteamNetP2PCommon::sncp_recv_heartbeat(const CSteamID* sender, const void* data, uint32_t size) {
  const CSteamID from = SenderOf(sender);
  // A minimum rather than an exact size, because the extra's own bytes may follow the fixed
  // fields. It also keeps the subtraction below from wrapping; a packet of exactly this size
  // carries 0 user bytes.
  if (size < kHeartBeatBytes) {
    Common().Log(ruk::kInfo, "size mismatch on sncp_recv_heartbeat() from %08x-%08x\n", SteamIdHigh(from),
                 SteamIdLow(from));
    return;
  }
  const CSteamID lobbyId = LobbyOf(data);
  SteamNetLobby* lobby = SteamNet::Instance().FindLobby(lobbyId);
  if (lobby == nullptr) {
    Common().Log(ruk::kInfo, "lobby %08x-%08x not found on sncp_recv_heartbeat() from %08x-%08x\n",
                 SteamIdHigh(lobbyId), SteamIdLow(lobbyId), SteamIdHigh(from), SteamIdLow(from));
    return;
  }
  SteamNetPlayer* member = lobby->FindMember(from);
  if (member == nullptr) {
    Common().Log(ruk::kInfo, "member %08x-%08x not found on sncp_recv_heartbeat()\n", SteamIdHigh(from),
                 SteamIdLow(from));
    return;
  }
  // The packet holds the send time before the echo, while OnRecvHeartBeat takes the echo first;
  // keep the two apart when changing either side.
  const uint64_t sendTime = SteamNetLoadU64(data, 9);
  const uint64_t echoTime = SteamNetLoadU64(data, 17);
  const int32_t sample = static_cast<int32_t>(SteamNetLoadU32(data, 25));
  member->OnRecvHeartBeat(echoTime, sendTime, sample, static_cast<const char*>(data) + kHeartBeatBytes,
                          size - kHeartBeatBytes);
}

void SteamNetP2PCommon::sncp_recv_expel(const CSteamID* sender, const void* data, uint32_t size) {
  const CSteamID reporter = SenderOf(sender);
  if (size != kExpelBytes) {
    Common().Log(ruk::kInfo, "size mismatch on sncp_recv_expel() from %08x-%08x\n", SteamIdHigh(reporter),
                 SteamIdLow(reporter));
    return;
  }
  const CSteamID lobbyId = LobbyOf(data);
  SteamNetLobby* lobby = SteamNet::Instance().FindLobby(lobbyId);
  if (lobby == nullptr) {
    Common().Log(ruk::kInfo, "lobby %08x-%08x not found on sncp_recv_expel() from %08x-%08x\n", SteamIdHigh(lobbyId),
                 SteamIdLow(lobbyId), SteamIdHigh(reporter), SteamIdLow(reporter));
    return;
  }
  const SteamNetPlayer* reporting = lobby->FindMember(reporter);
  if (reporting == nullptr) {
    Common().Log(ruk::kInfo, "reporter %08x-%08x is already gone on sncp_recv_expel()\n", SteamIdHigh(reporter),
                 SteamIdLow(reporter));
    return;
  }
  // A member already marked expelled but not yet removed has no say over others.
  if (reporting->IsExpelled()) {
    Common().Log(ruk::kInfo, "reporter %08x-%08x not valid on sncp_recv_expel()\n", SteamIdHigh(reporter),
                 SteamIdLow(reporter));
    return;
  }
  const bool owner = lobby->IsOwner();
  // A guest takes the verdict from the owner alone; the owner hears every member's report.
  if (!owner && reporter != lobby->GetOwnerID()) {
    Common().Log(ruk::kInfo, "reporter %08x-%08x is not the owner on sncp_recv_expel()\n", SteamIdHigh(reporter),
                 SteamIdLow(reporter));
    return;
  }
  const CSteamID expelledId(SteamNetLoadU64(data, 9));
  SteamNetPlayer* expelled = lobby->FindMember(expelledId);
  if (expelled == nullptr) {
    Common().Log(ruk::kInfo, "member %08x-%08x is already gone on sncp_recv_expel()\n", SteamIdHigh(expelledId),
                 SteamIdLow(expelledId));
    return;
  }
  // Several members may report the same silent one. Stopping at the mark means the owner relays
  // the verdict once per expulsion, not once per report.
  if (expelled->IsExpelled()) {
    Common().Log(ruk::kInfo, "member %08x-%08x not valid on sncp_recv_expel()\n", SteamIdHigh(expelledId),
                 SteamIdLow(expelledId));
    return;
  }
  Common().Log(ruk::kInfo, "STEAMNET_COMMON_EXPEL recv: lid=%08x-%08x dest=%08x-%08x from=%08x-%08x\n",
               SteamIdHigh(lobbyId), SteamIdLow(lobbyId), SteamIdHigh(expelledId), SteamIdLow(expelledId),
               SteamIdHigh(reporter), SteamIdLow(reporter));
  // This only marks the member; its next OnPoll sees the mark and fails, which starts the removal.
  expelled->SetExpelled(true);
  // Guests stop here. If they relayed as well, each verdict would travel round the lobby again.
  if (!owner) return;
  const CSteamID me = SteamNet::Instance().MyID();
  const int count = SteamNetLobbyMemberCount(lobbyId);
  for (int i = 0; i < count; ++i) {
    const CSteamID member = SteamNetLobbyMemberAt(lobbyId, i);
    // The reporter and the owner already know. The expelled member is not skipped while Steam
    // still lists it: with owner A, reporter B, expelled C and guest D, packets go to C and D.
    if (member != reporter && member != me) SteamNetSendExpel(member, lobbyId, expelledId);
  }
}
