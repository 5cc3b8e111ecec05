// A hub connection: the announcement, requests, the lobbies it hears of, and packets held, queued and read.
#include "compat/steam/HubClient.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "compat/Log.h"
#include "compat/steam/Hub.h"
#include "compat/steam/HubLink.h"
#include "compat/steam/SteamFaults.h"

namespace compat::steam {
namespace {

using Message = HubMessageType;

bool ValidLobbyType(int type) { return type >= k_ELobbyTypePrivate && type <= k_ELobbyTypeInvisible; }
bool ValidSendType(int type) { return type >= k_EP2PSendUnreliable && type <= k_EP2PSendReliableWithBuffering; }
bool ValidKey(std::string_view key) {
  return !key.empty() && key.size() <= kHubMaxKeyBytes && key.find('\0') == std::string_view::npos;
}
bool ValidValue(std::string_view value) {
  return value.size() <= kHubMaxValueBytes && value.find('\0') == std::string_view::npos;
}

}  // namespace

HubClient::HubClient(Options options) : options_(std::move(options)) {
  options_.personaName.resize(std::min(options_.personaName.size(), kHubMaxNameBytes));
  options_.packetBound = std::max<size_t>(options_.packetBound, 1);
  options_.chatBound = std::max<size_t>(options_.chatBound, 1);
  dropSeed_ = 0x9E3779B97F4A7C15ull ^ options_.accountId;
}

HubClient::HubClient(uint32_t accountId, std::string personaName)
    : HubClient(Options{accountId, std::move(personaName)}) {}

HubClient::~HubClient() { Disconnect(); }

bool HubClient::Connect(const HubAddress& address, uint32_t waitMs, Hub* alongside) {
  Disconnect();
  ENetAddress target{};
  if (!hublink::Start() || !hublink::Resolve(address, target)) {
    return false;
  }
  host_ = enet_host_create(nullptr, 1, hublink::kChannelCount, 0, 0);
  if (host_ == nullptr) {
    LogLine("hub client for account %u could not make its ENet host", options_.accountId);
    return false;
  }
  peer_ = enet_host_connect(host_, &target, hublink::kChannelCount, 0);
  if (peer_ == nullptr) {
    LogLine("hub client for account %u could not start connecting to %s", options_.accountId, address.Text().c_str());
    Disconnect();
    return false;
  }
  hublink::Tune(peer_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  std::string refusal;
  bool gone = false;
  while (!connected_ && !gone && std::chrono::steady_clock::now() < deadline) {
    if (alongside != nullptr) {
      alongside->Service(0);
    }
    ENetEvent event;
    if (enet_host_service(host_, &event, 1) <= 0) {
      continue;
    }
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      HubMessage hello;
      hello.type = Message::Hello;
      hello.account = options_.accountId;
      hello.text = options_.personaName;
      Send(hello);
      enet_host_flush(host_);
    } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      HubMessage message;
      std::string problem;
      if (DecodeHubMessage(std::span(event.packet->data, event.packet->dataLength), HubSide::Hub, message, problem)) {
        if (message.type == Message::Welcome && message.account == options_.accountId) {
          connected_ = true;
        } else if (message.type == Message::Refused) {
          refusal = message.text;
        }
      } else {
        LogLine("hub client for account %u dropped a hub message: %s", options_.accountId, problem.c_str());
      }
      enet_packet_destroy(event.packet);
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      gone = true;
    }
  }
  if (!connected_) {
    if (!refusal.empty()) {
      LogLine("hub at %s refused account %u: %s", address.Text().c_str(), options_.accountId, refusal.c_str());
    } else {
      LogLine("no hub answered at %s within %u ms; lobbies and packets are off", address.Text().c_str(), waitMs);
    }
    Disconnect();
    return false;
  }
  warnedOffline_ = false;
  return true;
}

void HubClient::Disconnect() {
  if (host_ != nullptr) {
    if (peer_ != nullptr && connected_) {
      // Leaving on purpose: the others hear "left", not "dropped".
      for (uint32_t lobby : joined_) {
        HubMessage leave;
        leave.type = Message::LeaveLobby;
        leave.lobby = lobby;
        Send(leave);
      }
      enet_host_flush(host_);
      enet_peer_disconnect_now(peer_, hublink::kGoodbye);
    }
    enet_host_destroy(host_);
  }
  host_ = nullptr;
  peer_ = nullptr;
  connected_ = false;
  lobbies_.clear();
  joined_.clear();
  lastList_.clear();
  chats_.clear();
  names_.clear();
  accepted_.clear();
  asked_.clear();
  for (auto& channel : channels_) {
    channel.clear();
  }
  held_.clear();
  delayed_.clear();
  events_.clear();
}

bool HubClient::Service(uint32_t waitMs) {
  return hublink::ServiceHost(host_, waitMs, [this](ENetEvent& event) {
    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      const std::vector<unsigned char> bytes(event.packet->data, event.packet->data + event.packet->dataLength);
      enet_packet_destroy(event.packet);
      Receive(bytes);
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      Lose("the hub closed the connection or stopped answering");
    }
  });
}

void HubClient::AdvanceFrame() {
  // A user whose session was not accepted (say, its first packet outran the
  // news that it joined) asks again with its next packet, at most once a frame.
  asked_.clear();
  std::vector<DelayedSend> due;
  // A packet without delay leaves in the frame after its send; one held for N
  // frames leaves N frames after that.
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (it->framesLeft == 0) {
      due.push_back(std::move(*it));
      it = delayed_.erase(it);
    } else {
      --it->framesLeft;
      ++it;
    }
  }
  for (const DelayedSend& send : due) {
    if (connected_) {
      SendPacketNow(send.to, send.bytes, send.sendType, send.channel);
    }
  }
}

void HubClient::Lose(const std::string& why) {
  LogLine("hub connection of account %u lost: %s", options_.accountId, why.c_str());
  // Everyone reached through the hub is out of reach now.
  std::set<uint32_t> peers;
  for (uint32_t lobby : joined_) {
    for (uint32_t member : lobbies_[lobby].members) {
      if (member != options_.accountId) {
        peers.insert(member);
      }
    }
  }
  std::vector<HubEvent> events = std::move(events_);
  std::deque<HubPacket> kept[kHubChannels];
  for (int channel = 0; channel < kHubChannels; ++channel) {
    kept[channel] = std::move(channels_[channel]);
  }
  connected_ = false;
  if (host_ != nullptr) {
    enet_host_destroy(host_);
  }
  host_ = nullptr;
  peer_ = nullptr;
  Disconnect();
  // What arrived before the loss stays readable.
  events_ = std::move(events);
  for (int channel = 0; channel < kHubChannels; ++channel) {
    channels_[channel] = std::move(kept[channel]);
  }
  for (uint32_t peer : peers) {
    HubEvent lost;
    lost.kind = HubEvent::Kind::PeerLost;
    lost.user = peer;
    Event(std::move(lost));
  }
  HubEvent event;
  event.kind = HubEvent::Kind::HubLost;
  event.text = why;
  Event(std::move(event));
}

bool HubClient::Ready(const char* call) {
  if (connected_) {
    return true;
  }
  if (!warnedOffline_) {
    warnedOffline_ = true;
    LogLine("%s: account %u has no hub connection; lobby and packet calls fail", call, options_.accountId);
  }
  return false;
}

uint32_t HubClient::NextRequest() {
  if (++lastRequest_ == 0) {
    lastRequest_ = 1;
  }
  return lastRequest_;
}

bool HubClient::Send(const HubMessage& message, bool reliable, bool unsequenced) {
  if (peer_ == nullptr || !hublink::Send(peer_, message, reliable, unsequenced)) {
    LogLine("hub client for account %u could not queue a message", options_.accountId);
    return false;
  }
  return true;
}

bool HubClient::SendRawForTest(std::span<const unsigned char> message, bool reliable) {
  return peer_ != nullptr && hublink::SendBytes(peer_, message, reliable);
}

uint32_t HubClient::CreateLobby(ELobbyType type, int maxMembers) {
  if (!Ready("CreateLobby")) {
    return 0;
  }
  if (!ValidLobbyType(type) || maxMembers < 1 || maxMembers > static_cast<int>(kHubMaxMembers)) {
    LogLine("CreateLobby: lobby type %d with %d members refused", static_cast<int>(type), maxMembers);
    return 0;
  }
  HubMessage message;
  message.type = Message::CreateLobby;
  message.request = NextRequest();
  message.kind = static_cast<uint8_t>(type);
  message.value = static_cast<uint32_t>(maxMembers);
  return Send(message) ? message.request : 0;
}

uint32_t HubClient::RequestLobbyList(const HubLobbyQuery& query) {
  if (!Ready("RequestLobbyList")) {
    return 0;
  }
  const bool fits = query.filters.size() <= kHubMaxFilters &&
                    std::all_of(query.filters.begin(), query.filters.end(), [](const HubFilter& filter) {
                      return ValidKey(filter.key) && ValidValue(filter.text);
                    });
  if (!fits) {
    LogLine("RequestLobbyList: more than %zu filters, or a filter's key or text out of bounds; refused",
            kHubMaxFilters);
    return 0;
  }
  HubMessage message;
  message.type = Message::ListLobbies;
  message.request = NextRequest();
  message.filters = query.filters;
  message.number = query.maxResults;
  return Send(message) ? message.request : 0;
}

uint32_t HubClient::JoinLobby(uint32_t lobby) {
  if (!Ready("JoinLobby") || lobby == 0) {
    return 0;
  }
  HubMessage message;
  message.type = Message::JoinLobby;
  message.request = NextRequest();
  message.lobby = lobby;
  return Send(message) ? message.request : 0;
}

bool HubClient::LeaveLobby(uint32_t lobby) {
  if (!Ready("LeaveLobby") || !IsMember(lobby)) {
    return false;
  }
  HubMessage message;
  message.type = Message::LeaveLobby;
  message.lobby = lobby;
  Send(message);
  ForgetLobby(lobby);
  return true;
}

void HubClient::ForgetLobby(uint32_t lobby) {
  joined_.erase(lobby);
  lobbies_.erase(lobby);
  chats_.erase(lobby);
}

bool HubClient::Owns(uint32_t lobby) const {
  const HubLobby* known = Lobby(lobby);
  return IsMember(lobby) && known != nullptr && known->owner == options_.accountId;
}

bool HubClient::SetLobbyData(uint32_t lobby, std::string_view key, std::string_view value) {
  if (!Ready("SetLobbyData") || !Owns(lobby) || !ValidKey(key) || !ValidValue(value)) {
    return false;
  }
  HubMessage message;
  message.type = Message::SetLobbyData;
  message.lobby = lobby;
  message.key = std::string(key);
  message.text = std::string(value);
  // The owner reads its own word at once; the hub's echo says the same.
  lobbies_[lobby].data[message.key] = message.text;
  return Send(message);
}

bool HubClient::DeleteLobbyData(uint32_t lobby, std::string_view key) {
  if (!Ready("DeleteLobbyData") || !Owns(lobby) || !ValidKey(key)) {
    return false;
  }
  HubMessage message;
  message.type = Message::SetLobbyData;
  message.lobby = lobby;
  message.key = std::string(key);
  message.flag = 1;
  lobbies_[lobby].data.erase(message.key);
  return Send(message);
}

bool HubClient::SetMemberData(uint32_t lobby, std::string_view key, std::string_view value) {
  if (!Ready("SetLobbyMemberData") || !IsMember(lobby) || !ValidKey(key) || !ValidValue(value)) {
    return false;
  }
  HubMessage message;
  message.type = Message::SetMemberData;
  message.lobby = lobby;
  message.key = std::string(key);
  message.text = std::string(value);
  lobbies_[lobby].memberData[options_.accountId][message.key] = message.text;
  return Send(message);
}

bool HubClient::SetMemberLimit(uint32_t lobby, int maxMembers) {
  if (!Ready("SetLobbyMemberLimit") || !Owns(lobby) || maxMembers < 1 ||
      maxMembers > static_cast<int>(kHubMaxMembers)) {
    return false;
  }
  HubMessage message;
  message.type = Message::SetMemberLimit;
  message.lobby = lobby;
  message.value = static_cast<uint32_t>(maxMembers);
  return Send(message);
}

bool HubClient::SetJoinable(uint32_t lobby, bool joinable) {
  if (!Ready("SetLobbyJoinable") || !Owns(lobby)) {
    return false;
  }
  HubMessage message;
  message.type = Message::SetJoinable;
  message.lobby = lobby;
  message.flag = joinable ? 1 : 0;
  return Send(message);
}

bool HubClient::SetLobbyType(uint32_t lobby, ELobbyType type) {
  if (!Ready("SetLobbyType") || !Owns(lobby) || !ValidLobbyType(type)) {
    return false;
  }
  HubMessage message;
  message.type = Message::SetLobbyType;
  message.lobby = lobby;
  message.kind = static_cast<uint8_t>(type);
  return Send(message);
}

bool HubClient::SetLobbyOwner(uint32_t lobby, uint32_t newOwner) {
  if (!Ready("SetLobbyOwner") || !Owns(lobby)) {
    return false;
  }
  const auto& members = lobbies_[lobby].members;
  if (std::find(members.begin(), members.end(), newOwner) == members.end()) {
    return false;
  }
  HubMessage message;
  message.type = Message::SetOwner;
  message.lobby = lobby;
  message.account = newOwner;
  return Send(message);
}

bool HubClient::SendChat(uint32_t lobby, std::span<const unsigned char> bytes) {
  if (!Ready("SendLobbyChatMsg") || !IsMember(lobby) || bytes.empty() || bytes.size() > kHubMaxChatBytes) {
    return false;
  }
  HubMessage message;
  message.type = Message::Chat;
  message.lobby = lobby;
  message.bytes.assign(bytes.begin(), bytes.end());
  return Send(message);
}

const HubLobby* HubClient::Lobby(uint32_t lobby) const {
  const auto found = lobbies_.find(lobby);
  return found == lobbies_.end() ? nullptr : &found->second;
}

bool HubClient::IsMember(uint32_t lobby) const { return joined_.count(lobby) != 0; }

const HubChatEntry* HubClient::ChatEntry(uint32_t lobby, uint32_t chatId) const {
  const auto found = chats_.find(lobby);
  if (found == chats_.end()) {
    return nullptr;
  }
  const auto entry = found->second.find(chatId);
  return entry == found->second.end() ? nullptr : &entry->second;
}

const char* HubClient::NameOf(uint32_t account) const {
  if (account == options_.accountId) {
    return options_.personaName.c_str();
  }
  const auto found = names_.find(account);
  return found == names_.end() ? "" : found->second.c_str();
}

bool HubClient::SendPacket(uint32_t to, std::span<const unsigned char> bytes, EP2PSend sendType, int channel) {
  if (!Ready("SendP2PPacket")) {
    return false;
  }
  if (channel < 0 || channel >= kHubChannels || bytes.empty() || bytes.size() > kHubMaxPacketBytes ||
      !ValidSendType(sendType) || to == 0) {
    LogLine("SendP2PPacket: %zu bytes to account %u on channel %d (send type %d) refused (1 to %zu bytes, channels "
            "0-%d)",
            bytes.size(), to, channel, static_cast<int>(sendType), kHubMaxPacketBytes, kHubChannels - 1);
    return false;
  }
  if (to == options_.accountId) {
    PushChannel(channel, HubPacket{to, std::vector<unsigned char>(bytes.begin(), bytes.end())});
    return true;
  }
  // Whoever the user writes to may write back.
  accepted_.insert(to);
  if (options_.applySendFaults) {
    const Fault fault = FindFault("SendP2PPacket");
    if (fault.kind == FaultKind::Fail) {
      return false;
    }
    if (fault.kind == FaultKind::Drop && !hublink::IsReliable(static_cast<uint8_t>(sendType))) {
      // A fixed sequence per account, so a run loses the same packets every time.
      dropSeed_ ^= dropSeed_ << 13;
      dropSeed_ ^= dropSeed_ >> 7;
      dropSeed_ ^= dropSeed_ << 17;
      if (dropSeed_ % 100 < fault.percent) {
        return true;
      }
    }
    if (fault.kind == FaultKind::Late && fault.frames > 0) {
      delayed_.push_back(
          DelayedSend{fault.frames, to, std::vector<unsigned char>(bytes.begin(), bytes.end()), sendType, channel});
      return true;
    }
  }
  SendPacketNow(to, bytes, sendType, channel);
  return true;
}

void HubClient::SendPacketNow(uint32_t to, std::span<const unsigned char> bytes, EP2PSend sendType, int channel) {
  HubMessage message;
  message.type = Message::Packet;
  message.account = to;
  message.other = options_.accountId;
  message.kind = static_cast<uint8_t>(channel);
  message.flag = static_cast<uint8_t>(sendType);
  message.bytes.assign(bytes.begin(), bytes.end());
  const bool reliable = hublink::IsReliable(message.flag);
  Send(message, reliable, sendType == k_EP2PSendUnreliableNoDelay);
}

bool HubClient::PacketAvailable(int channel, uint32_t* size) const {
  if (size != nullptr) {
    *size = 0;
  }
  if (channel < 0 || channel >= kHubChannels || channels_[channel].empty()) {
    return false;
  }
  if (size != nullptr) {
    *size = static_cast<uint32_t>(channels_[channel].front().bytes.size());
  }
  return true;
}

bool HubClient::ReadPacket(int channel, HubPacket& out) {
  if (channel < 0 || channel >= kHubChannels || channels_[channel].empty()) {
    return false;
  }
  out = std::move(channels_[channel].front());
  channels_[channel].pop_front();
  return true;
}

void HubClient::AcceptSession(uint32_t user) {
  accepted_.insert(user);
  for (auto it = held_.begin(); it != held_.end();) {
    if (it->second.from == user) {
      PushChannel(it->first, std::move(it->second));
      it = held_.erase(it);
    } else {
      ++it;
    }
  }
}

void HubClient::CloseSession(uint32_t user) {
  accepted_.erase(user);
  asked_.erase(user);
  std::erase_if(held_, [user](const auto& entry) { return entry.second.from == user; });
}

std::vector<HubEvent> HubClient::TakeEvents() { return std::exchange(events_, {}); }

void HubClient::PushChannel(int channel, HubPacket packet) {
  auto& queue = channels_[channel];
  if (queue.size() >= options_.packetBound) {
    LogLine("account %u: channel %d holds %zu unread packets; the oldest is dropped", options_.accountId, channel,
            queue.size());
    queue.pop_front();
  }
  queue.push_back(std::move(packet));
}

void HubClient::TakePacket(uint32_t from, int channel, std::vector<unsigned char> bytes) {
  if (accepted_.count(from) != 0) {
    PushChannel(channel, HubPacket{from, std::move(bytes)});
    return;
  }
  if (held_.size() >= options_.packetBound) {
    LogLine("account %u holds %zu packets of users not accepted; the oldest is dropped", options_.accountId,
            held_.size());
    held_.pop_front();
  }
  held_.emplace_back(channel, HubPacket{from, std::move(bytes)});
  if (asked_.insert(from).second) {
    HubEvent event;
    event.kind = HubEvent::Kind::SessionRequest;
    event.user = from;
    Event(std::move(event));
  }
}

void HubClient::Receive(std::span<const unsigned char> bytes) {
  HubMessage message;
  std::string problem;
  if (!DecodeHubMessage(bytes, HubSide::Hub, message, problem)) {
    LogLine("account %u dropped a hub message of %zu bytes: %s", options_.accountId, bytes.size(), problem.c_str());
    return;
  }
  Apply(message);
}

void HubClient::Apply(HubMessage& m) {
  HubEvent event;
  event.request = m.request;
  event.lobby = m.lobby;
  switch (m.type) {
    case Message::Welcome:
      return;
    case Message::Refused:
      return Lose("the hub refused: " + m.text);
    case Message::LobbyCreated:
      if (m.value == k_EResultOK && m.lobby != 0) {
        joined_.insert(m.lobby);
        lobbies_[m.lobby].id = m.lobby;
      } else {
        event.lobby = 0;
      }
      event.kind = HubEvent::Kind::LobbyCreated;
      event.value = m.value;
      break;
    case Message::LobbyList:
      // What earlier lists showed of lobbies the client is not in is stale
      // now; the hub sent the listed ones' news just before.
      std::erase_if(lobbies_, [&](const auto& entry) {
        return joined_.count(entry.first) == 0 && std::find(m.ids.begin(), m.ids.end(), entry.first) == m.ids.end();
      });
      lastList_ = m.ids;
      event.kind = HubEvent::Kind::LobbyList;
      event.lobbies = std::move(m.ids);
      break;
    case Message::LobbyEntered:
      if (m.value == k_EChatRoomEnterResponseSuccess) {
        joined_.insert(m.lobby);
        lobbies_[m.lobby].id = m.lobby;
      }
      event.kind = HubEvent::Kind::LobbyEntered;
      event.value = m.value;
      break;
    case Message::LobbyInfo: {
      if (m.ids.size() > kHubMaxMembers) {
        LogLine("account %u dropped lobby %u's news of %zu members", options_.accountId, m.lobby, m.ids.size());
        return;
      }
      HubLobby& lobby = lobbies_[m.lobby];
      lobby.id = m.lobby;
      lobby.owner = m.other;
      lobby.memberLimit = m.value;
      lobby.type = ValidLobbyType(m.kind) ? static_cast<ELobbyType>(m.kind) : k_ELobbyTypePrivate;
      lobby.joinable = (m.flag & kHubInfoJoinable) != 0;
      lobby.members = std::move(m.ids);
      if ((m.flag & kHubInfoFresh) != 0) {
        lobby.data.clear();
        lobby.memberData.clear();
      }
      std::erase_if(lobby.memberData, [&](const auto& entry) {
        return std::find(lobby.members.begin(), lobby.members.end(), entry.first) == lobby.members.end();
      });
      return;
    }
    case Message::LobbyData: {
      const auto found = lobbies_.find(m.lobby);
      if (found == lobbies_.end()) {
        return;  // a lobby already left
      }
      auto& values = m.account == 0 ? found->second.data : found->second.memberData[m.account];
      if (m.flag != 0) {
        values.erase(m.key);
      } else {
        values[m.key] = std::move(m.text);
      }
      return;
    }
    case Message::DataUpdated:
      if (!IsMember(m.lobby)) {
        return;
      }
      event.kind = HubEvent::Kind::DataUpdated;
      event.user = m.account;
      break;
    case Message::MemberChanged:
      if (!IsMember(m.lobby)) {
        return;
      }
      event.kind = HubEvent::Kind::MemberChanged;
      event.user = m.account;
      event.other = m.other;
      event.value = m.value;
      break;
    case Message::ChatMessage: {
      if (!IsMember(m.lobby)) {
        return;
      }
      auto& chats = chats_[m.lobby];
      if (chats.size() >= options_.chatBound) {
        chats.erase(chats.begin());
      }
      chats[m.value] = HubChatEntry{m.account, std::move(m.bytes)};
      event.kind = HubEvent::Kind::ChatMessage;
      event.user = m.account;
      event.value = m.value;
      break;
    }
    case Message::Persona: {
      std::string& name = names_[m.account];
      if (name == m.text) {
        return;
      }
      name = m.text;
      event.kind = HubEvent::Kind::PersonaName;
      event.user = m.account;
      event.text = m.text;
      break;
    }
    case Message::PeerLost:
      event.kind = HubEvent::Kind::PeerLost;
      event.user = m.account;
      break;
    case Message::Packet:
      if (m.kind >= kHubChannels || m.other == 0 || m.bytes.empty()) {
        LogLine("account %u dropped a packet from account %u on channel %u", options_.accountId, m.other, m.kind);
        return;
      }
      TakePacket(m.other, m.kind, std::move(m.bytes));
      return;
    default:
      return;  // the reader lets only the hub's kinds through
  }
  Event(std::move(event));
}

}  // namespace compat::steam
