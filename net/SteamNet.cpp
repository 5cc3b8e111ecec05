// SteamNet: the module's phases, the packet pump, the lobby and channel tables and Steam's callbacks.
#include "net/SteamNet.h"

#include "compat/steam/SteamApi.h"
#include "foundation/Heap.h"
#include "net/SteamNetExtra.h"
#include "net/SteamNetLobby.h"
#include "net/SteamNetLobbyExtra.h"
#include "net/SteamNetP2P.h"
#include "net/SteamNetP2PCommon.h"
#include "net/SteamNetSend.h"

namespace cs = compat::steam;

namespace {

// Instance and Current both prefer this module over g_processNet; while it is set, Instance does
// not build the process's own.
SteamNet* g_installedNet = nullptr;
// Recorded when Instance first builds the static module, so that Current can find it without
// building one.
SteamNet* g_processNet = nullptr;

// The persona change bits the extra has a hook for, in the order they are taken.
struct PersonaChange {
  int bit;
  const char* name;
  void (SteamNetExtra::*hook)(const CSteamID*);
};
// OnPersonaStateChange walks the rows from the top and clears each bit it takes, so 0x1041 runs
// the name hook, then the avatar hook, and leaves 0x1000 for OnPersonaChangeUnknown.
constexpr PersonaChange kPersonaChanges[] = {
    {0x1, "PersonaChangeName", &SteamNetExtra::OnPersonaChangeName},
    {0x2, "PersonaChangeStatus", &SteamNetExtra::OnPersonaChangeStatus},
    {0x4, "PersonaChangeComeOnline", &SteamNetExtra::OnPersonaChangeComeOnline},
    {0x8, "PersonaChangeGoneOffline", &SteamNetExtra::OnPersonaChangeGoneOffline},
    {0x10, "PersonaChangeGamePlayed", &SteamNetExtra::OnPersonaChangeGamePlayed},
    {0x20, "PersonaChangeGameServer", &SteamNetExtra::OnPersonaChangeGameServer},
    {0x40, "PersonaChangeAvatar", &SteamNetExtra::OnPersonaChangeAvatar},
    {0x80, "PersonaChangeJoinedSource", &SteamNetExtra::OnPersonaChangeJoinedSource},
    {0x100, "PersonaChangeLeftSource", &SteamNetExtra::OnPersonaChangeLeftSource},
    {0x200, "PersonaChangeRelationshipChanged", &SteamNetExtra::OnPersonaChangeRelationshipChanged},
    {0x400, "PersonaChangeNameFirstSet", &SteamNetExtra::OnPersonaChangeNameFirstSet},
    {0x800, "PersonaChangeFacebookInfo", &SteamNetExtra::OnPersonaChangeFacebookInfo},
};

// The member state bits that end a membership, with the extra's hook of each.
struct MemberChange {
  uint32_t bit;
  const char* name;
  void (SteamNetLobbyExtra::*hook)(const CSteamID*, const CSteamID*);
};
// Entered has no row because OnLobbyChatUpdate handles it before this table. Each match ends in
// RemoveMember, so a bit added here also costs the user the membership.
constexpr MemberChange kMemberChanges[] = {
    {cs::k_EChatMemberStateChangeLeft, "ChatMemberStateChangeLeft", &SteamNetLobbyExtra::OnMemberLeft},
    {cs::k_EChatMemberStateChangeDisconnected, "ChatMemberStateChangeDisconnected",
     &SteamNetLobbyExtra::OnMemberDisconnected},
    {cs::k_EChatMemberStateChangeKicked, "ChatMemberStateChangeKicked", &SteamNetLobbyExtra::OnMemberKicked},
    {cs::k_EChatMemberStateChangeBanned, "ChatMemberStateChangeBanned", &SteamNetLobbyExtra::OnMemberBanned},
};

}  // namespace

SteamNet::SteamNet() {
  SetName("SteamNet");
  SetLevel(SteamNetLogLevel());
  // The defaults are what a lookup without a match hands back, so FindLobby and FindChannel report
  // a miss as null.
  lobbies_.SetDefault({CSteamID(), nullptr});
  channels_.SetDefault({-1, nullptr});
  LogLine(ruk::kTrace, "ctor()\n");
  // The callbacks stay registered for the object's whole life, not just while it runs, which is
  // why each handler first asks IsRunning.
  lobbyInvite_.Register(this, &SteamNet::OnLobbyInvited);
  lobbyDataUpdate_.Register(this, &SteamNet::OnLobbyDataUpdate);
  lobbyChatUpdate_.Register(this, &SteamNet::OnLobbyChatUpdate);
  lobbyChatMsg_.Register(this, &SteamNet::OnLobbyChatMsg);
  personaStateChange_.Register(this, &SteamNet::OnPersonaStateChange);
  p2pSessionRequest_.Register(this, &SteamNet::OnP2PSessionRequest);
  p2pSessionConnectFail_.Register(this, &SteamNet::OnP2PSessionConnectFail);
}

SteamNet::~SteamNet() {
  LogLine(ruk::kTrace, "dtor()\n");
  // Unregistering comes before the rest of the teardown, so Steam cannot call into a module that
  // is partly destroyed.
  p2pSessionConnectFail_.Unregister();
  p2pSessionRequest_.Unregister();
  personaStateChange_.Unregister();
  lobbyChatMsg_.Unregister();
  lobbyChatUpdate_.Unregister();
  lobbyDataUpdate_.Unregister();
  lobbyInvite_.Unregister();
  // The extra is not deleted here, so its back pointer must be cleared or it would go on pointing
  // at a destroyed module.
  if (extra_ != nullptr) extra_->owner_ = nullptr;
  if (g_installedNet == this) g_installedNet = nullptr;
  if (g_processNet == this) g_processNet = nullptr;
}

SteamNet& SteamNet::Instance() {
  if (g_installedNet != nullptr) return *g_installedNet;
  // The initializer runs once, on the first call made while no module is installed; it builds the
  // static and records it in g_processNet in one step.
  static SteamNet& processModule = *[] {
    static SteamNet module;
    g_processNet = &module;
    return &module;
  }();
  return processModule;
}

void SteamNet::Install(SteamNet* module) { g_installedNet = module; }

SteamNet* SteamNet::Current() { return g_installedNet != nullptr ? g_installedNet : g_processNet; }

bool SteamNet::IsStopped() const { return Phase() == ruk::kPhaseIdle && HandleCount() == 0 && lobbies_.Count() == 0; }

// The handle count matters besides the phase: with the last handle gone the callbacks do nothing,
// even if the phase has not moved on yet.
bool SteamNet::IsRunning() const { return Phase() == ruk::kPhaseRunning && HandleCount() > 0; }

bool SteamNet::HasRunningLobby() const {
  for (int i = 0; i < lobbies_.Count(); ++i) {
    const SteamNetLobby* lobby = lobbies_[i].value;
    if (lobby != nullptr && lobby->IsRunning()) return true;
  }
  return false;
}

void SteamNet::SetExtra(SteamNetExtra* extra) {
  // The old extra is detached before the new one is attached, so setting the same extra again
  // still leaves it with this owner.
  if (extra_ != nullptr) extra_->owner_ = nullptr;
  extra_ = extra;
  if (extra_ != nullptr) extra_->owner_ = this;
}

void SteamNet::AddLobby(SteamNetLobby* lobby) {
  LogLine(ruk::kTrace, "AddLobby(%p)\n", static_cast<void*>(lobby));
  // A new lobby goes in under a nil ID, and FindLobby cannot return it until ChangeLobbyID gives
  // it a real one.
  lobbies_.Add(CSteamID(), lobby);
}

void SteamNet::ChangeLobbyID(SteamNetLobby* lobby, CSteamID id) {
  for (int i = 0; i < lobbies_.Count(); ++i) {
    // The search goes by pointer, since the key may still be nil and several waiting lobbies can
    // share that.
    if (lobbies_[i].value != lobby) continue;
    const CSteamID old = lobbies_[i].key;
    if (old != id) {
      LogLine(ruk::kTrace, "ChangeLobbyID() %08x-%08x => %08x-%08x\n", SteamIdHigh(old), SteamIdLow(old),
              SteamIdHigh(id), SteamIdLow(id));
    }
    // The table key and the lobby's own ID change together; FindLobby looks at the key alone, so
    // setting just the lobby's ID would hide it from the callbacks.
    lobbies_.At(i).key = id;
    if (lobby != nullptr) lobby->SetLobbyID(id);
    return;
  }
}

void SteamNet::ForgetLobby(const SteamNetLobby* lobby) {
  // Running backwards keeps a removal from making the loop skip the entry after it.
  for (int i = lobbies_.Count() - 1; i >= 0; --i) {
    if (lobbies_[i].value == lobby) lobbies_.Remove(i);
  }
}

// A nil ID names no lobby, not the first lobby whose ID is still unknown.
SteamNetLobby* SteamNet::FindLobby(CSteamID id) const { return id.IsValid() ? lobbies_.Find(id) : nullptr; }

void SteamNet::SetP2PChannel(int channel, SteamNetP2P* handler) {
  // Both the channel's old entry and the handler's old entry go first, which keeps the table one
  // to one: moving a handler from channel 1 to 2 leaves only the entry for 2. That is why the loop
  // below can stop at its first match.
  const int byChannel = channels_.IndexOf(channel);
  if (byChannel >= 0) channels_.Remove(byChannel);
  for (int i = 0; i < channels_.Count(); ++i) {
    if (channels_[i].value == handler) {
      channels_.Remove(i);
      break;
    }
  }
  // The handler must know its channel, because DrainChannel takes the number from it and not from
  // the table.
  if (handler != nullptr) handler->SetChannel(channel);
  channels_.Add(channel, handler);
}

SteamNetP2P* SteamNet::FindChannel(int channel) const { return channels_.Find(channel); }

const char* SteamNet::GetPersonaName(CSteamID id) const {
  cs::ISteamFriends* friends = cs::SteamFriends();
  // Each failure gives an empty string instead of null, so callers can print the result without a
  // test.
  if (!id.IsValid() || friends == nullptr) return "";
  const char* name = friends->GetFriendPersonaName(id);
  return name != nullptr ? name : "";
}

void SteamNet::UpdateLogon() {
  cs::ISteamUser* user = cs::SteamUser();
  // Without Steam's user interface the module counts as logged off and its ID is nil, so an older
  // ID does not linger.
  loggedOn_ = user != nullptr && user->BLoggedOn();
  myId_ = user != nullptr ? user->GetSteamID() : CSteamID();
}

int SteamNet::OnInitialize(int32_t*) {
  // Registered at each start, because OnFinalize_WaitForLeave empties the channel table.
  SetP2PChannel(kSteamNetCommonChannel, &SteamNetP2PCommon::Instance());
  SetSubphaseFunc(ruk::kPhaseInitializing, 1, &SteamNet::OnInitialize_WaitForLogin);
  SwitchSubphase(1);
  LogLine(ruk::kTrace, "OnInitialize => OnInitialize_WaitForLogin\n");
  return ruk::kPollAgain;
}

int SteamNet::OnInitialize_WaitForLogin(int32_t*) {
  // Steam is asked afresh on each call, and there is no time limit here: the phase waits until the
  // user is logged on.
  UpdateLogon();
  if (!loggedOn_) return ruk::kPollNotYet;
  LogLine(ruk::kInfo, "become online: my PlayerID is %08x-%08x\n", SteamIdHigh(myId_), SteamIdLow(myId_));
  return ruk::kPollDone;
}

int SteamNet::OnPoll(int32_t*) {
  Pump();
  // This function does not report done, so the running phase does not end from here.
  return ruk::kPollNotYet;
}

int SteamNet::OnFinalize(int32_t*) {
  queries_.CancelAll();
  const int count = lobbies_.Count();
  // The count is taken once and the live count checked as well, so a Leave that adds lobbies does
  // not lengthen the loop and one that removes them does not send the index past the end.
  for (int i = 0; i < count && i < lobbies_.Count(); ++i) {
    SteamNetLobby* lobby = lobbies_[i].value;
    if (lobby != nullptr && lobby->HandleCount() > 0) lobby->Leave();
  }
  Pump();
  SetSubphaseFunc(ruk::kPhaseFinalizing, 1, &SteamNet::OnFinalize_WaitForLeave);
  SwitchSubphase(1);
  LogLine(ruk::kTrace, "OnFinalize => OnFinalize_WaitForLeave\n");
  return ruk::kPollAgain;
}

int SteamNet::OnFinalize_WaitForLeave(int32_t*) {
  // The wait depends on this call: Pump polls the leaving lobbies and removes the stopped ones,
  // and without it the count below would not fall to zero.
  Pump();
  if (lobbies_.Count() > 0) return ruk::kPollNotYet;
  // The channels stay until the last lobby is gone, so packets are still drained while lobbies
  // leave. The handlers themselves are not deleted.
  channels_.Clear();
  myId_ = CSteamID();
  loggedOn_ = false;
  return ruk::kPollDone;
}

// The subphase functions go once the one that finished has returned.
void SteamNet::OnFinalized() { ClearAllSubphaseFuncs(); }

void SteamNet::Pump() {
  // A handler may change the channel table from OnRecv, hence the two bounds; a channel added
  // during the pass is first drained by the next Pump.
  const int count = channels_.Count();
  for (int i = 0; i < count && i < channels_.Count(); ++i) {
    SteamNetP2P* handler = channels_[i].value;
    if (handler != nullptr) DrainChannel(*handler);
  }
  // The station and the lobbies come after the packets, so they already work with what this pass
  // has received.
  queries_.Poll();
  for (int i = 0; i < lobbies_.Count(); ++i) {
    if (SteamNetLobby* lobby = lobbies_[i].value) lobby->Poll();
  }
  // Stopped lobbies go in a pass of their own once each has been polled, so a lobby that stops in
  // its Poll leaves the table in the same Pump. The entry is removed, the lobby object is not
  // deleted.
  for (int i = lobbies_.Count() - 1; i >= 0; --i) {
    const SteamNetLobby* lobby = lobbies_[i].value;
    if (lobby == nullptr || lobby->IsStopped()) lobbies_.Remove(i);
  }
}

void SteamNet::DrainChannel(SteamNetP2P& handler) {
  // The number is kept for the whole loop, so the check at its end still asks about this channel
  // if OnRecv moves the handler to another.
  const int channel = handler.Channel();
  uint32_t size = 0;
  // Steam's interface is fetched again for each round, and the loop ends if it has become null
  // meanwhile.
  for (cs::ISteamNetworking* networking = cs::SteamNetworking();
       networking != nullptr && networking->IsP2PPacketAvailable(&size, channel);
       networking = cs::SteamNetworking()) {
    char* buffer = receiveBuffer_;
    uint32_t capacity = kReceiveBufferBytes;
    void* block = nullptr;
    // Three sizes are told apart: 1440 bytes fit the module's buffer, 5000 bytes get a heap block
    // of 5000, and 2000000 bytes exceed the limit of 1048576, so nothing is allocated for them.
    const bool tooLarge = size > kLargestPacketBytes;
    if (size > kReceiveBufferBytes && !tooLarge) {
      block = ruk::GetHeap().Alloc(size, "SteamNet");
      if (block != nullptr) {
        buffer = static_cast<char*>(block);
        capacity = size;
      }
    }
    uint32_t read = 0;
    CSteamID sender;
    // Even a packet that will be dropped has to be read, since reading is what takes it off
    // Steam's queue; otherwise the next round would find it again.
    const bool ok = networking->ReadP2PPacket(buffer, capacity, &read, &sender, channel);
    // The handler must not be told of more bytes than the buffer holds.
    if (read > capacity) read = capacity;
    if (ok && tooLarge) {
      LogLine(ruk::kWarning, "packet of %u bytes from %08x-%08x on channel %d dropped\n", size, SteamIdHigh(sender),
              SteamIdLow(sender), channel);
    } else if (ok) {
      handler.OnRecv(&sender, buffer, read);
    }
    // The data is good only during OnRecv: a heap block goes here and receiveBuffer_ is
    // overwritten by later packets, so a handler must copy what it wants to keep.
    ruk::GetHeap().Free(block);
    // A read that fails would leave the packet waiting for ever; the handler
    // may have gone from the channel while it ran.
    if (!ok || FindChannel(channel) != &handler) break;
  }
}

bool SteamNet::IsLobbyMember(CSteamID user) const {
  for (int i = 0; i < lobbies_.Count(); ++i) {
    const SteamNetLobby* lobby = lobbies_[i].value;
    // One shared lobby is enough for OnP2PSessionRequest to consider the user.
    if (lobby != nullptr && SteamNetIsLobbyMember(lobby->GetCurrentID(), user)) return true;
  }
  return false;
}

void SteamNet::OnLobbyInvited(cs::LobbyInvite_t* record) {
  if (!IsRunning()) return;
  const CSteamID game(record->m_ulGameID), lobby(record->m_ulSteamIDLobby), user(record->m_ulSteamIDUser);
  LogLine(ruk::kTrace, "OnLobbyInvited() game=%08x-%08x lobby=%08x-%08x user=%08x-%08x\n", SteamIdHigh(game),
          SteamIdLow(game), SteamIdHigh(lobby), SteamIdLow(lobby), SteamIdHigh(user), SteamIdLow(user));
  // The extra gets pointers into Steam's record, which last no longer than the callback.
  if (extra_ != nullptr) extra_->OnLobbyInvited(&record->m_ulGameID, &record->m_ulSteamIDLobby, &record->m_ulSteamIDUser);
}

void SteamNet::OnLobbyDataUpdate(cs::LobbyDataUpdate_t* record) {
  if (!IsRunning()) return;
  const CSteamID lobbyId(record->m_ulSteamIDLobby), member(record->m_ulSteamIDMember);
  LogLine(ruk::kTrace, "OnLobbyDataUpdate(%s) lobby=%08x-%08x user=%08x-%08x\n", record->m_bSuccess ? "OK" : "NG",
          SteamIdHigh(lobbyId), SteamIdLow(lobbyId), SteamIdHigh(member), SteamIdLow(member));
  if (!record->m_bSuccess) return;
  SteamNetLobby* lobby = FindLobby(lobbyId);
  if (lobby == nullptr || lobby->GetExtra() == nullptr) return;
  // Steam puts the lobby's own ID in the member field when the lobby's data changed, and a user's
  // ID when that member's data did.
  if (member == lobbyId) {
    lobby->GetExtra()->OnLobbyDataChanged();
  } else {
    lobby->GetExtra()->OnMemberDataChanged(&member);
  }
}

void SteamNet::OnLobbyChatUpdate(cs::LobbyChatUpdate_t* record) {
  if (!IsRunning()) return;
  SteamNetLobby* lobby = FindLobby(CSteamID(record->m_ulSteamIDLobby));
  if (lobby == nullptr) return;
  const CSteamID user(record->m_ulSteamIDUserChanged), reporter(record->m_ulSteamIDMakingChange);
  // This is a working copy: each handled bit is cleared, and what remains at the end is reported
  // as unknown. For 0x23 the user is entered, then taken out as left, and 0x20 remains.
  uint32_t flags = record->m_rgfChatMemberStateChange;
  if (flags & cs::k_EChatMemberStateChangeEntered) {
    flags &= ~uint32_t{cs::k_EChatMemberStateChangeEntered};
    LogLine(ruk::kInfo, "OnLobbyChatUpdate(ChatMemberStateChangeEntered) user=%08x-%08x from=%08x-%08x\n",
            SteamIdHigh(user), SteamIdLow(user), SteamIdHigh(reporter), SteamIdLow(reporter));
    // Zero admits the user. Any other verdict is sent back as the refusal, and the user gets
    // neither a member record nor an OnMemberEntered call.
    const int verdict = lobby->GetJoinVerdict(&user);
    if (verdict == 0) {
      // The member is added before the hook runs, so the extra can already find the newcomer in
      // the lobby.
      lobby->AddMember(user);
      if (lobby->GetExtra() != nullptr) lobby->GetExtra()->OnMemberEntered(&user, &reporter);
    } else {
      SteamNetSendJoinNG(lobby->GetCurrentID(), user, verdict);
    }
  }
  for (const MemberChange& change : kMemberChanges) {
    if (!(flags & change.bit)) continue;
    flags &= ~change.bit;
    LogLine(ruk::kInfo, "OnLobbyChatUpdate(%s) user=%08x-%08x from=%08x-%08x\n", change.name, SteamIdHigh(user),
            SteamIdLow(user), SteamIdHigh(reporter), SteamIdLow(reporter));
    // Here the order is the reverse of entering: the hook runs before RemoveMember, so the extra
    // can still look up the member who is going.
    if (lobby->GetExtra() != nullptr) (lobby->GetExtra()->*change.hook)(&user, &reporter);
    lobby->RemoveMember(user);
  }
  if (flags != 0) {
    LogLine(ruk::kInfo, "OnLobbyChatUpdate(unknown:%x) user=%08x-%08x from=%08x-%08x\n", flags, SteamIdHigh(user),
            SteamIdLow(user), SteamIdHigh(reporter), SteamIdLow(reporter));
    if (lobby->GetExtra() != nullptr) lobby->GetExtra()->OnMemberStateUnknown(&user, &reporter, static_cast<int>(flags));
  }
}

void SteamNet::OnLobbyChatMsg(cs::LobbyChatMsg_t* record) {
  if (!IsRunning() || extra_ == nullptr) return;
  cs::ISteamMatchmaking* matchmaking = cs::SteamMatchmaking();
  // These values reach the extra as they are when there is no matchmaking interface: a nil sender,
  // an invalid type and an empty text.
  CSteamID sender;
  cs::EChatEntryType type = cs::k_EChatEntryTypeInvalid;
  int length = 0;
  if (matchmaking != nullptr) {
    length = matchmaking->GetLobbyChatEntry(CSteamID(record->m_ulSteamIDLobby), static_cast<int>(record->m_iChatID),
                                            &sender, chatBuffer_, kChatBufferBytes, &type);
  }
  // The length is brought into 0..4096 before it serves as an index below.
  if (length < 0) length = 0;
  if (length > kChatBufferBytes) length = kChatBufferBytes;
  // Zeros after the text, narrow or wide, and a zero word after the buffer.
  for (int i = 0; i < 4; ++i) {
    chatBuffer_[kChatBufferBytes + i] = 0;
    if (length + i < kChatBufferBytes) chatBuffer_[length + i] = 0;
  }
  extra_->OnLobbyChatMsg(&sender, static_cast<int>(type), chatBuffer_, length);
}

void SteamNet::OnPersonaStateChange(cs::PersonaStateChange_t* record) {
  if (!IsRunning() || extra_ == nullptr) return;
  const CSteamID user(record->m_ulSteamID);
  int flags = record->m_nChangeFlags;
  for (const PersonaChange& change : kPersonaChanges) {
    if (!(flags & change.bit)) continue;
    flags &= ~change.bit;
    LogLine(ruk::kInfo, "OnPersonaStateChange(%s) user=%08x-%08x\n", change.name, SteamIdHigh(user), SteamIdLow(user));
    (extra_->*change.hook)(&user);
    if (extra_ == nullptr) return;  // a hook may detach the extra
  }
  // The extra is still attached here, because the loop returns as soon as a hook has detached it.
  if (flags != 0) {
    LogLine(ruk::kInfo, "OnPersonaStateChange(unknown:%x) user=%08x-%08x\n", static_cast<unsigned>(flags),
            SteamIdHigh(user), SteamIdLow(user));
    extra_->OnPersonaChangeUnknown(&user, flags);
  }
}

void SteamNet::OnP2PSessionRequest(cs::P2PSessionRequest_t* record) {
  if (!IsRunning()) return;
  const CSteamID requester = record->m_steamIDRemote;
  LogLine(ruk::kTrace, "OnP2PSessionRequest() user=%08x-%08x\n", SteamIdHigh(requester), SteamIdLow(requester));
  // Membership is tested before the extra is asked, so the extra can turn down a member but cannot
  // let in a stranger. Without an extra each member is accepted; a refused request is simply left
  // unanswered.
  if (!IsLobbyMember(requester)) return;
  if (extra_ != nullptr && !extra_->OnP2PSessionRequest(&requester)) return;
  if (cs::ISteamNetworking* networking = cs::SteamNetworking()) networking->AcceptP2PSessionWithUser(requester);
}

void SteamNet::OnP2PSessionConnectFail(cs::P2PSessionConnectFail_t* record) {
  if (!IsRunning()) return;
  const CSteamID peer = record->m_steamIDRemote;
  LogLine(ruk::kTrace, "OnP2PSessionConnectFail() user=%08x-%08x err=%x\n", SteamIdHigh(peer), SteamIdLow(peer),
          record->m_eP2PSessionError);
  // The failure is only passed on: the lobby's members and the channels stay as they are, and any
  // reaction is up to the extra.
  if (extra_ != nullptr) extra_->OnP2PSessionConnectFail(&peer, record->m_eP2PSessionError);
}
