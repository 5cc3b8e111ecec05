// The hub message writer: fields as bytes and the common messages whole.
#include "tools/writers/HubMessageWriter.h"

#include <algorithm>

#include "compat/steam/HubMessage.h"

namespace hgtools {
namespace {

using compat::steam::HubMessageType;

// Composes hub messages by appending to one growing byte vector. The constructor puts the kind
// byte first; Byte, Word, Text and Run append in call order and return the writer, so calls chain.
// Fields carry no tags, so the call order is the wire layout and changing it changes the format.
// The static methods each fill a local writer and return a copy of its bytes, with lists written
// as a count word followed by their elements.
uint8_t KindOf(HubMessageType type) { return static_cast<uint8_t>(type); }

}  // namespace

HubMessageWriter& HubMessageWriter::Byte(uint8_t value) {
  bytes_.push_back(value);
  return *this;
}

// Shifting makes the order independent of the host: 0x01020304 goes out as 04 03 02 01.
HubMessageWriter& HubMessageWriter::Word(uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  return *this;
}

// No terminator is written: "hi" becomes 02 00 00 00 68 69, and an empty text is just four zero
// bytes.
HubMessageWriter& HubMessageWriter::Text(std::string_view text) {
  Word(static_cast<uint32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  return *this;
}

// Uses the same framing as Text, so the two look alike on the wire.
HubMessageWriter& HubMessageWriter::Run(const std::vector<uint8_t>& bytes) {
  Word(static_cast<uint32_t>(bytes.size()));
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

std::vector<uint8_t> HubMessageWriter::Cut(size_t size) const {
  // The size counts the kind byte: Cut(0) is empty and Cut(3) keeps the kind and two more bytes.
  // The min keeps the end iterator in range, so a larger size gives the whole message.
  return std::vector<uint8_t>(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes_.size())));
}

std::vector<uint8_t> HubMessageWriter::Hello(uint32_t account, std::string_view name) {
  return HubMessageWriter(KindOf(HubMessageType::Hello)).Word(account).Text(name).Bytes();
}

std::vector<uint8_t> HubMessageWriter::CreateLobby(uint32_t request, uint8_t type, uint32_t maxMembers) {
  return HubMessageWriter(KindOf(HubMessageType::CreateLobby)).Word(request).Byte(type).Word(maxMembers).Bytes();
}

// Filter holds views, so the key and text they point to must live until this call returns; the
// result has its own copy.
std::vector<uint8_t> HubMessageWriter::ListLobbies(uint32_t request, const std::vector<Filter>& filters,
                                                   int32_t maxResults) {
  HubMessageWriter writer(KindOf(HubMessageType::ListLobbies));
  writer.Word(request).Word(static_cast<uint32_t>(filters.size()));
  for (const Filter& filter : filters) {
    // Both text and number are written whatever numerical says, so each filter has the same five
    // fields. A comparison of -1 goes out as 0xFF.
    writer.Byte(filter.numerical ? 1 : 0)
        .Byte(static_cast<uint8_t>(filter.comparison))
        .Text(filter.key)
        .Text(filter.text)
        .Word(static_cast<uint32_t>(filter.number));
  }
  // This word follows the last filter, so its offset depends on the filters' text lengths; -1 goes
  // out as FF FF FF FF.
  return writer.Word(static_cast<uint32_t>(maxResults)).Bytes();
}

std::vector<uint8_t> HubMessageWriter::JoinLobby(uint32_t request, uint32_t lobby) {
  return HubMessageWriter(KindOf(HubMessageType::JoinLobby)).Word(request).Word(lobby).Bytes();
}

std::vector<uint8_t> HubMessageWriter::SetLobbyData(uint32_t lobby, std::string_view key, std::string_view value,
                                                    bool remove) {
  // The value is written even when remove is true, and the bool becomes a byte of 0 or 1.
  return HubMessageWriter(KindOf(HubMessageType::SetLobbyData)).Word(lobby).Text(key).Text(value).Byte(remove).Bytes();
}

std::vector<uint8_t> HubMessageWriter::Chat(uint32_t lobby, const std::vector<uint8_t>& bytes) {
  return HubMessageWriter(KindOf(HubMessageType::Chat)).Word(lobby).Run(bytes).Bytes();
}

std::vector<uint8_t> HubMessageWriter::Packet(uint32_t to, uint32_t from, uint8_t channel, uint8_t sendType,
                                              const std::vector<uint8_t>& bytes) {
  // The receiver goes before the sender.
  return HubMessageWriter(KindOf(HubMessageType::Packet))
      .Word(to)
      .Word(from)
      .Byte(channel)
      .Byte(sendType)
      .Run(bytes)
      .Bytes();
}

std::vector<uint8_t> HubMessageWriter::Welcome(uint32_t account) {
  return HubMessageWriter(KindOf(HubMessageType::Welcome)).Word(account).Bytes();
}

std::vector<uint8_t> HubMessageWriter::Refused(std::string_view why) {
  return HubMessageWriter(KindOf(HubMessageType::Refused)).Text(why).Bytes();
}

std::vector<uint8_t> HubMessageWriter::LobbyList(uint32_t request, const std::vector<uint32_t>& lobbies) {
  HubMessageWriter writer(KindOf(HubMessageType::LobbyList));
  writer.Word(request).Word(static_cast<uint32_t>(lobbies.size()));
  for (uint32_t lobby : lobbies) {
    writer.Word(lobby);
  }
  return writer.Bytes();
}

std::vector<uint8_t> HubMessageWriter::LobbyInfo(uint32_t lobby, uint32_t owner, uint32_t memberLimit, uint8_t type,
                                                 uint8_t flags, const std::vector<uint32_t>& members) {
  HubMessageWriter writer(KindOf(HubMessageType::LobbyInfo));
  // The count closes the fixed part: 1 kind byte, three words, two bytes and this word make 19
  // bytes, so the members start at byte 19.
  writer.Word(lobby).Word(owner).Word(memberLimit).Byte(type).Byte(flags).Word(static_cast<uint32_t>(members.size()));
  for (uint32_t member : members) {
    writer.Word(member);
  }
  return writer.Bytes();
}

std::vector<uint8_t> HubMessageWriter::LobbyData(uint32_t lobby, uint32_t member, std::string_view key,
                                                 std::string_view value, bool removed) {
  return HubMessageWriter(KindOf(HubMessageType::LobbyData))
      .Word(lobby)
      .Word(member)
      .Text(key)
      .Text(value)
      .Byte(removed)
      .Bytes();
}

std::vector<uint8_t> HubMessageWriter::MemberChanged(uint32_t lobby, uint32_t changed, uint32_t makingChange,
                                                     uint32_t state) {
  // All fields are words, so the message is always 17 bytes long.
  return HubMessageWriter(KindOf(HubMessageType::MemberChanged))
      .Word(lobby)
      .Word(changed)
      .Word(makingChange)
      .Word(state)
      .Bytes();
}

std::vector<uint8_t> HubMessageWriter::ChatMessage(uint32_t lobby, uint32_t sender, uint32_t chatId,
                                                   const std::vector<uint8_t>& bytes) {
  // Carries the fields of Chat with sender and chatId put between the lobby and the run.
  return HubMessageWriter(KindOf(HubMessageType::ChatMessage)).Word(lobby).Word(sender).Word(chatId).Run(bytes).Bytes();
}

std::vector<uint8_t> HubMessageWriter::Persona(uint32_t account, std::string_view name) {
  // Has the same field layout as Hello; only the kind byte tells them apart.
  return HubMessageWriter(KindOf(HubMessageType::Persona)).Word(account).Text(name).Bytes();
}

}  // namespace hgtools
