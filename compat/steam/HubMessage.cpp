// The hub's messages as bytes: one layout per kind, written and read by the same description.
#include "compat/steam/HubMessage.h"

namespace compat::steam {
namespace {

// Appends fields; every bound is the writer's to keep.
class HubWriter {
 public:
  bool U8(uint8_t& value) {
    bytes_.push_back(value);
    return true;
  }
  bool I8(int8_t& value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    return true;
  }
  bool U32(uint32_t& value) {
    for (int shift = 0; shift < 32; shift += 8) {
      bytes_.push_back(static_cast<uint8_t>(value >> shift));
    }
    return true;
  }
  bool I32(int32_t& value) {
    uint32_t bits = static_cast<uint32_t>(value);
    return U32(bits);
  }
  bool Text(std::string& text, size_t) {
    uint32_t size = static_cast<uint32_t>(text.size());
    U32(size);
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return true;
  }
  bool Bytes(std::vector<unsigned char>& bytes, size_t) {
    uint32_t size = static_cast<uint32_t>(bytes.size());
    U32(size);
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return true;
  }
  bool Count(size_t& count, size_t) {
    uint32_t size = static_cast<uint32_t>(count);
    return U32(size);
  }
  std::vector<unsigned char> Take() { return std::move(bytes_); }

 private:
  std::vector<unsigned char> bytes_;
};

// Takes fields off the front; a field past the end or beyond its bound stops the read.
class HubReader {
 public:
  HubReader(std::span<const unsigned char> bytes, std::string& problem) : bytes_(bytes), problem_(problem) {}

  bool U8(uint8_t& value) {
    if (!Need(1, "a byte")) {
      return false;
    }
    value = bytes_[at_++];
    return true;
  }
  bool I8(int8_t& value) {
    uint8_t bits = 0;
    if (!U8(bits)) {
      return false;
    }
    value = static_cast<int8_t>(bits);
    return true;
  }
  bool U32(uint32_t& value) {
    if (!Need(4, "a number")) {
      return false;
    }
    value = 0;
    for (int i = 0; i < 4; ++i) {
      value |= static_cast<uint32_t>(bytes_[at_++]) << (8 * i);
    }
    return true;
  }
  bool I32(int32_t& value) {
    uint32_t bits = 0;
    if (!U32(bits)) {
      return false;
    }
    value = static_cast<int32_t>(bits);
    return true;
  }
  bool Text(std::string& text, size_t bound) {
    size_t size = 0;
    if (!Count(size, bound) || !Need(size, "a text")) {
      return false;
    }
    text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size);
    at_ += size;
    if (text.find('\0') != std::string::npos) {
      problem_ = "a text holds a NUL";
      return false;
    }
    return true;
  }
  bool Bytes(std::vector<unsigned char>& bytes, size_t bound) {
    size_t size = 0;
    if (!Count(size, bound) || !Need(size, "a byte run")) {
      return false;
    }
    bytes.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                 bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
    at_ += size;
    return true;
  }
  bool Count(size_t& count, size_t bound) {
    uint32_t size = 0;
    if (!U32(size)) {
      return false;
    }
    if (size > bound) {
      problem_ = "a length of " + std::to_string(size) + " is beyond its bound of " + std::to_string(bound);
      return false;
    }
    count = size;
    return true;
  }
  size_t Left() const { return bytes_.size() - at_; }

 private:
  bool Need(size_t count, const char* what) {
    if (Left() < count) {
      problem_ = std::string("the message ends inside ") + what;
      return false;
    }
    return true;
  }

  std::span<const unsigned char> bytes_;
  size_t at_ = 0;
  std::string& problem_;
};

template <class IO>
bool Ids(IO& io, std::vector<uint32_t>& ids) {
  size_t count = ids.size();
  if (!io.Count(count, kHubMaxIds)) {
    return false;
  }
  ids.resize(count);
  for (uint32_t& id : ids) {
    if (!io.U32(id)) {
      return false;
    }
  }
  return true;
}

template <class IO>
bool Filters(IO& io, std::vector<HubFilter>& filters) {
  size_t count = filters.size();
  if (!io.Count(count, kHubMaxFilters)) {
    return false;
  }
  filters.resize(count);
  for (HubFilter& filter : filters) {
    if (!io.U8(filter.numerical) || !io.I8(filter.comparison) || !io.Text(filter.key, kHubMaxKeyBytes) ||
        !io.Text(filter.text, kHubMaxValueBytes) || !io.I32(filter.number)) {
      return false;
    }
  }
  return true;
}

// The one description of every kind's fields, after the kind's byte.
template <class IO>
bool Layout(IO& io, HubMessage& m) {
  using T = HubMessageType;
  switch (m.type) {
    case T::Hello:
      return io.U32(m.account) && io.Text(m.text, kHubMaxNameBytes);
    case T::CreateLobby:
      return io.U32(m.request) && io.U8(m.kind) && io.U32(m.value);
    case T::ListLobbies:
      return io.U32(m.request) && Filters(io, m.filters) && io.I32(m.number);
    case T::JoinLobby:
      return io.U32(m.request) && io.U32(m.lobby);
    case T::LeaveLobby:
      return io.U32(m.lobby);
    case T::SetLobbyData:
      return io.U32(m.lobby) && io.Text(m.key, kHubMaxKeyBytes) && io.Text(m.text, kHubMaxValueBytes) &&
             io.U8(m.flag);
    case T::SetMemberData:
      return io.U32(m.lobby) && io.Text(m.key, kHubMaxKeyBytes) && io.Text(m.text, kHubMaxValueBytes);
    case T::SetMemberLimit:
      return io.U32(m.lobby) && io.U32(m.value);
    case T::SetJoinable:
      return io.U32(m.lobby) && io.U8(m.flag);
    case T::SetLobbyType:
      return io.U32(m.lobby) && io.U8(m.kind);
    case T::SetOwner:
      return io.U32(m.lobby) && io.U32(m.account);
    case T::Chat:
      return io.U32(m.lobby) && io.Bytes(m.bytes, kHubMaxChatBytes);
    case T::Packet:
      return io.U32(m.account) && io.U32(m.other) && io.U8(m.kind) && io.U8(m.flag) &&
             io.Bytes(m.bytes, kHubMaxPacketBytes);
    case T::Welcome:
      return io.U32(m.account);
    case T::Refused:
      return io.Text(m.text, kHubMaxValueBytes);
    case T::LobbyCreated:
      return io.U32(m.request) && io.U32(m.lobby) && io.U32(m.value);
    case T::LobbyList:
      return io.U32(m.request) && Ids(io, m.ids);
    case T::LobbyEntered:
      return io.U32(m.request) && io.U32(m.lobby) && io.U32(m.value);
    case T::LobbyInfo:
      return io.U32(m.lobby) && io.U32(m.other) && io.U32(m.value) && io.U8(m.kind) && io.U8(m.flag) &&
             Ids(io, m.ids);
    case T::LobbyData:
      return io.U32(m.lobby) && io.U32(m.account) && io.Text(m.key, kHubMaxKeyBytes) &&
             io.Text(m.text, kHubMaxValueBytes) && io.U8(m.flag);
    case T::DataUpdated:
      return io.U32(m.lobby) && io.U32(m.account);
    case T::MemberChanged:
      return io.U32(m.lobby) && io.U32(m.account) && io.U32(m.other) && io.U32(m.value);
    case T::ChatMessage:
      return io.U32(m.lobby) && io.U32(m.account) && io.U32(m.value) && io.Bytes(m.bytes, kHubMaxChatBytes);
    case T::Persona:
      return io.U32(m.account) && io.Text(m.text, kHubMaxNameBytes);
    case T::PeerLost:
      return io.U32(m.account);
  }
  return false;
}

// Which side sends a kind: the client's kinds lie below 64, the packet goes both ways.
bool SentBy(HubMessageType type, HubSide side) {
  const auto value = static_cast<uint8_t>(type);
  if (type == HubMessageType::Packet) {
    return true;
  }
  if (side == HubSide::Client) {
    return value >= static_cast<uint8_t>(HubMessageType::Hello) && value <= static_cast<uint8_t>(HubMessageType::Chat);
  }
  return value >= static_cast<uint8_t>(HubMessageType::Welcome) &&
         value <= static_cast<uint8_t>(HubMessageType::PeerLost);
}

}  // namespace

std::vector<unsigned char> EncodeHubMessage(const HubMessage& message) {
  HubWriter writer;
  HubMessage copy = message;
  uint8_t type = static_cast<uint8_t>(copy.type);
  writer.U8(type);
  Layout(writer, copy);
  return writer.Take();
}

bool DecodeHubMessage(std::span<const unsigned char> bytes, HubSide from, HubMessage& out, std::string& problem) {
  HubReader reader(bytes, problem);
  uint8_t type = 0;
  if (!reader.U8(type)) {
    problem = "the message is empty";
    return false;
  }
  HubMessage message;
  message.type = static_cast<HubMessageType>(type);
  if (!SentBy(message.type, from)) {
    problem = "kind " + std::to_string(type) + " is not one the " + (from == HubSide::Client ? "client" : "hub") +
              " sends";
    return false;
  }
  if (!Layout(reader, message)) {
    return false;
  }
  if (reader.Left() != 0) {
    problem = std::to_string(reader.Left()) + " bytes are left over after the message";
    return false;
  }
  out = std::move(message);
  return true;
}

}  // namespace compat::steam
