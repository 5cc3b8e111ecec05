// Writes the hub's wire messages byte by byte, both directions, for tests and fuzz seeds; also damaged ones.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace hgtools {

// One message: its kind's byte, then fields in the order they are put.
// Numbers are little-endian 32-bit words; texts and byte runs go behind their
// length word. Nothing is checked, so a test can write what the readers must
// refuse.
class HubMessageWriter {
 public:
  explicit HubMessageWriter(uint8_t kind) { bytes_.push_back(kind); }

  HubMessageWriter& Byte(uint8_t value);
  HubMessageWriter& Word(uint32_t value);
  HubMessageWriter& Text(std::string_view text);
  HubMessageWriter& Run(const std::vector<uint8_t>& bytes);
  // A length word that claims `size` bytes followed by nothing.
  HubMessageWriter& ClaimedLength(uint32_t size) { return Word(size); }

  std::vector<uint8_t> Bytes() const { return bytes_; }
  // The message cut after `size` bytes.
  std::vector<uint8_t> Cut(size_t size) const;

  // Whole messages of the common kinds.
  static std::vector<uint8_t> Hello(uint32_t account, std::string_view name);
  static std::vector<uint8_t> CreateLobby(uint32_t request, uint8_t type, uint32_t maxMembers);
  // One filter: numerical or not, comparison, key, text, number.
  struct Filter {
    bool numerical = false;
    int8_t comparison = 0;
    std::string_view key;
    std::string_view text;
    int32_t number = 0;
  };
  static std::vector<uint8_t> ListLobbies(uint32_t request, const std::vector<Filter>& filters, int32_t maxResults);
  static std::vector<uint8_t> JoinLobby(uint32_t request, uint32_t lobby);
  static std::vector<uint8_t> SetLobbyData(uint32_t lobby, std::string_view key, std::string_view value,
                                           bool remove = false);
  static std::vector<uint8_t> Chat(uint32_t lobby, const std::vector<uint8_t>& bytes);
  static std::vector<uint8_t> Packet(uint32_t to, uint32_t from, uint8_t channel, uint8_t sendType,
                                     const std::vector<uint8_t>& bytes);
  static std::vector<uint8_t> Welcome(uint32_t account);
  static std::vector<uint8_t> Refused(std::string_view why);
  static std::vector<uint8_t> LobbyList(uint32_t request, const std::vector<uint32_t>& lobbies);
  static std::vector<uint8_t> LobbyInfo(uint32_t lobby, uint32_t owner, uint32_t memberLimit, uint8_t type,
                                        uint8_t flags, const std::vector<uint32_t>& members);
  static std::vector<uint8_t> LobbyData(uint32_t lobby, uint32_t member, std::string_view key, std::string_view value,
                                        bool removed = false);
  static std::vector<uint8_t> MemberChanged(uint32_t lobby, uint32_t changed, uint32_t makingChange, uint32_t state);
  static std::vector<uint8_t> ChatMessage(uint32_t lobby, uint32_t sender, uint32_t chatId,
                                          const std::vector<uint8_t>& bytes);
  static std::vector<uint8_t> Persona(uint32_t account, std::string_view name);

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace hgtools
