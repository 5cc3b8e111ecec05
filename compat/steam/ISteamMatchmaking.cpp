// Lobbies through the hub client: requests become call results, the hub's news callbacks; reads answer from what it last heard.
#include "compat/steam/ISteamMatchmaking.h"

#include <algorithm>
#include <cstring>

#include "compat/Log.h"
#include "compat/steam/SteamDispatcher.h"
#include "compat/steam/SteamFaults.h"

namespace compat::steam {
namespace {

// A user's id from the hub's account number; an invalid id for 0.
CSteamID User(uint32_t account) { return account == 0 ? CSteamID() : CSteamID::ForUser(account); }

std::string Bounded(const char* text) { return text == nullptr ? std::string() : std::string(text); }

}  // namespace

uint32_t ISteamMatchmaking::LobbyNumber(CSteamID lobby) {
  return IsLobbySteamID(lobby) && lobby == LobbySteamID(lobby.GetAccountID()) ? lobby.GetAccountID() : 0;
}

const HubLobby* ISteamMatchmaking::Known(CSteamID lobby) {
  const uint32_t number = LobbyNumber(lobby);
  return number == 0 || session_.hub == nullptr ? nullptr : session_.hub->Lobby(number);
}

void ISteamMatchmaking::AddRequestLobbyListStringFilter(const char* key, const char* value,
                                                        ELobbyComparison comparison) {
  query_.filters.push_back(HubFilter{0, static_cast<int8_t>(comparison), Bounded(key), Bounded(value), 0});
}

void ISteamMatchmaking::AddRequestLobbyListNumericalFilter(const char* key, int value, ELobbyComparison comparison) {
  query_.filters.push_back(HubFilter{1, static_cast<int8_t>(comparison), Bounded(key), std::string(), value});
}

void ISteamMatchmaking::AddRequestLobbyListResultCountFilter(int maxResults) { query_.maxResults = maxResults; }

SteamAPICall_t ISteamMatchmaking::RequestLobbyList() {
  // The filters belong to this one request, whatever becomes of it.
  const HubLobbyQuery query = std::exchange(query_, HubLobbyQuery{});
  HubClient* hub = session_.Hub("RequestLobbyList");
  if (hub == nullptr) {
    return k_uAPICallInvalid;
  }
  const SteamAPICall_t call = SteamDispatcher::Instance().BeginCall("RequestLobbyList");
  if (call == k_uAPICallInvalid) {
    return call;
  }
  const uint32_t request = hub->RequestLobbyList(query);
  if (request == 0) {
    SteamDispatcher::Instance().FinishCall(call, LobbyMatchList_t{0}, true);
    return call;
  }
  lists_[request] = call;
  return call;
}

CSteamID ISteamMatchmaking::GetLobbyByIndex(int index) {
  if (session_.hub == nullptr || index < 0) {
    return CSteamID();
  }
  const auto& list = session_.hub->LastList();
  return static_cast<size_t>(index) < list.size() ? LobbySteamID(list[static_cast<size_t>(index)]) : CSteamID();
}

SteamAPICall_t ISteamMatchmaking::CreateLobby(ELobbyType type, int maxMembers) {
  HubClient* hub = session_.Hub("CreateLobby");
  if (hub == nullptr) {
    return k_uAPICallInvalid;
  }
  if (type < k_ELobbyTypePrivate || type > k_ELobbyTypeInvisible || maxMembers < 1 ||
      maxMembers > static_cast<int>(kHubMaxMembers)) {
    LogLine("CreateLobby: lobby type %d with %d members refused", static_cast<int>(type), maxMembers);
    return k_uAPICallInvalid;
  }
  const SteamAPICall_t call = SteamDispatcher::Instance().BeginCall("CreateLobby");
  if (call == k_uAPICallInvalid) {
    return call;
  }
  const uint32_t request = hub->CreateLobby(type, maxMembers);
  if (request == 0) {
    SteamDispatcher::Instance().FinishCall(call, LobbyCreated_t{k_EResultFail, 0}, true);
    return call;
  }
  creates_[request] = call;
  return call;
}

SteamAPICall_t ISteamMatchmaking::JoinLobby(CSteamID lobby) {
  HubClient* hub = session_.Hub("JoinLobby");
  if (hub == nullptr) {
    return k_uAPICallInvalid;
  }
  const SteamAPICall_t call = SteamDispatcher::Instance().BeginCall("JoinLobby");
  if (call == k_uAPICallInvalid) {
    return call;
  }
  const uint32_t number = LobbyNumber(lobby);
  const uint32_t request = number == 0 ? 0 : hub->JoinLobby(number);
  if (request == 0) {
    SteamDispatcher::Instance().FinishCall(
        call, LobbyEnter_t{lobby.ConvertToUint64(), 0, false, k_EChatRoomEnterResponseDoesntExist});
    return call;
  }
  joins_[request] = call;
  return call;
}

void ISteamMatchmaking::LeaveLobby(CSteamID lobby) {
  if (HubClient* hub = session_.Hub("LeaveLobby")) {
    hub->LeaveLobby(LobbyNumber(lobby));
  }
}

int ISteamMatchmaking::GetNumLobbyMembers(CSteamID lobby) {
  const HubLobby* known = Known(lobby);
  return known == nullptr || !session_.hub->IsMember(known->id) ? 0 : static_cast<int>(known->members.size());
}

CSteamID ISteamMatchmaking::GetLobbyMemberByIndex(CSteamID lobby, int index) {
  const HubLobby* known = Known(lobby);
  if (known == nullptr || !session_.hub->IsMember(known->id) || index < 0 ||
      static_cast<size_t>(index) >= known->members.size()) {
    return CSteamID();
  }
  return User(known->members[static_cast<size_t>(index)]);
}

CSteamID ISteamMatchmaking::GetLobbyOwner(CSteamID lobby) {
  const HubLobby* known = Known(lobby);
  return known == nullptr ? CSteamID() : User(known->owner);
}

bool ISteamMatchmaking::SetLobbyOwner(CSteamID lobby, CSteamID newOwner) {
  HubClient* hub = session_.Hub("SetLobbyOwner");
  return hub != nullptr && !Failing("SetLobbyOwner") && newOwner == CSteamID::ForUser(newOwner.GetAccountID()) &&
         hub->SetLobbyOwner(LobbyNumber(lobby), newOwner.GetAccountID());
}

const char* ISteamMatchmaking::GetLobbyData(CSteamID lobby, const char* key) {
  const HubLobby* known = Known(lobby);
  if (known == nullptr || key == nullptr) {
    return "";
  }
  const auto found = known->data.find(std::string_view(key));
  return found == known->data.end() ? "" : found->second.c_str();
}

bool ISteamMatchmaking::SetLobbyData(CSteamID lobby, const char* key, const char* value) {
  HubClient* hub = session_.Hub("SetLobbyData");
  return hub != nullptr && !Failing("SetLobbyData") && key != nullptr && value != nullptr &&
         hub->SetLobbyData(LobbyNumber(lobby), key, value);
}

bool ISteamMatchmaking::DeleteLobbyData(CSteamID lobby, const char* key) {
  HubClient* hub = session_.Hub("DeleteLobbyData");
  return hub != nullptr && !Failing("DeleteLobbyData") && key != nullptr &&
         hub->DeleteLobbyData(LobbyNumber(lobby), key);
}

const char* ISteamMatchmaking::GetLobbyMemberData(CSteamID lobby, CSteamID member, const char* key) {
  const HubLobby* known = Known(lobby);
  if (known == nullptr || key == nullptr) {
    return "";
  }
  const auto values = known->memberData.find(member.GetAccountID());
  if (values == known->memberData.end() || member != CSteamID::ForUser(member.GetAccountID())) {
    return "";
  }
  const auto found = values->second.find(std::string_view(key));
  return found == values->second.end() ? "" : found->second.c_str();
}

void ISteamMatchmaking::SetLobbyMemberData(CSteamID lobby, const char* key, const char* value) {
  HubClient* hub = session_.Hub("SetLobbyMemberData");
  if (hub != nullptr && !Failing("SetLobbyMemberData") && key != nullptr && value != nullptr) {
    hub->SetMemberData(LobbyNumber(lobby), key, value);
  }
}

bool ISteamMatchmaking::SetLobbyMemberLimit(CSteamID lobby, int maxMembers) {
  HubClient* hub = session_.Hub("SetLobbyMemberLimit");
  return hub != nullptr && !Failing("SetLobbyMemberLimit") && hub->SetMemberLimit(LobbyNumber(lobby), maxMembers);
}

int ISteamMatchmaking::GetLobbyMemberLimit(CSteamID lobby) {
  const HubLobby* known = Known(lobby);
  return known == nullptr ? 0 : static_cast<int>(known->memberLimit);
}

bool ISteamMatchmaking::SetLobbyJoinable(CSteamID lobby, bool joinable) {
  HubClient* hub = session_.Hub("SetLobbyJoinable");
  return hub != nullptr && !Failing("SetLobbyJoinable") && hub->SetJoinable(LobbyNumber(lobby), joinable);
}

bool ISteamMatchmaking::SetLobbyType(CSteamID lobby, ELobbyType type) {
  HubClient* hub = session_.Hub("SetLobbyType");
  return hub != nullptr && !Failing("SetLobbyType") && hub->SetLobbyType(LobbyNumber(lobby), type);
}

bool ISteamMatchmaking::SendLobbyChatMsg(CSteamID lobby, const void* data, int size) {
  HubClient* hub = session_.Hub("SendLobbyChatMsg");
  if (hub == nullptr || Failing("SendLobbyChatMsg") || data == nullptr || size <= 0) {
    return false;
  }
  return hub->SendChat(LobbyNumber(lobby), std::span(static_cast<const unsigned char*>(data), static_cast<size_t>(size)));
}

int ISteamMatchmaking::GetLobbyChatEntry(CSteamID lobby, int chatId, CSteamID* sender, void* data, int size,
                                         EChatEntryType* type) {
  if (sender != nullptr) {
    *sender = CSteamID();
  }
  if (type != nullptr) {
    *type = k_EChatEntryTypeInvalid;
  }
  const HubChatEntry* entry = session_.hub == nullptr || chatId < 0
                                  ? nullptr
                                  : session_.hub->ChatEntry(LobbyNumber(lobby), static_cast<uint32_t>(chatId));
  if (entry == nullptr) {
    return 0;
  }
  if (sender != nullptr) {
    *sender = User(entry->sender);
  }
  if (type != nullptr) {
    *type = k_EChatEntryTypeChatMsg;
  }
  const size_t copied = data == nullptr || size <= 0 ? 0 : std::min(entry->bytes.size(), static_cast<size_t>(size));
  if (copied > 0) {
    std::memcpy(data, entry->bytes.data(), copied);
  }
  return static_cast<int>(copied);
}

void ISteamMatchmaking::FailPending() {
  auto& dispatcher = SteamDispatcher::Instance();
  for (const auto& [request, call] : creates_) {
    dispatcher.FinishCall(call, LobbyCreated_t{k_EResultNoConnection, 0}, true);
  }
  for (const auto& [request, call] : lists_) {
    dispatcher.FinishCall(call, LobbyMatchList_t{0}, true);
  }
  for (const auto& [request, call] : joins_) {
    dispatcher.FinishCall(call, LobbyEnter_t{0, 0, false, k_EChatRoomEnterResponseError}, true);
  }
  creates_.clear();
  lists_.clear();
  joins_.clear();
}

void ISteamMatchmaking::OnHubEvent(const HubEvent& event) {
  auto& dispatcher = SteamDispatcher::Instance();
  const uint64_t lobby = event.lobby == 0 ? 0 : LobbySteamID(event.lobby).ConvertToUint64();
  using K = HubEvent::Kind;
  switch (event.kind) {
    case K::LobbyCreated: {
      const auto found = creates_.find(event.request);
      if (found != creates_.end()) {
        const EResult result = event.value == k_EResultOK ? k_EResultOK : static_cast<EResult>(event.value);
        dispatcher.FinishCall(found->second, LobbyCreated_t{result, lobby});
        creates_.erase(found);
      }
      return;
    }
    case K::LobbyList: {
      const auto found = lists_.find(event.request);
      if (found != lists_.end()) {
        dispatcher.FinishCall(found->second, LobbyMatchList_t{static_cast<uint32_t>(event.lobbies.size())});
        lists_.erase(found);
      }
      return;
    }
    case K::LobbyEntered: {
      const LobbyEnter_t entered{lobby, 0, false, event.value};
      const auto found = joins_.find(event.request);
      if (found != joins_.end()) {
        dispatcher.FinishCall(found->second, entered);
        joins_.erase(found);
      }
      dispatcher.Post(entered, "LobbyEnter");
      return;
    }
    case K::DataUpdated: {
      const uint64_t member = event.user == 0 ? lobby : CSteamID::ForUser(event.user).ConvertToUint64();
      dispatcher.Post(LobbyDataUpdate_t{lobby, member, 1}, "LobbyDataUpdate");
      return;
    }
    case K::MemberChanged:
      dispatcher.Post(LobbyChatUpdate_t{lobby, User(event.user).ConvertToUint64(),
                                        User(event.other).ConvertToUint64(), event.value},
                      "LobbyChatUpdate");
      return;
    case K::ChatMessage:
      dispatcher.Post(LobbyChatMsg_t{lobby, User(event.user).ConvertToUint64(), k_EChatEntryTypeChatMsg, event.value},
                      "LobbyChatMsg");
      return;
    case K::HubLost:
      FailPending();
      return;
    default:
      return;
  }
}

}  // namespace compat::steam
