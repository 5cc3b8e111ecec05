// The local accounts the stand-in knows: persona names and who is whose friend, in one sealed file under the storage root.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "compat/steam/SealedFile.h"

namespace compat::steam {

// The payload, little-endian: the header, then `accountCount` records, each
// followed by `friendCount` 32-bit account ids.
struct AccountsFileHeader {
  uint32_t accountCount;
};
static_assert(sizeof(AccountsFileHeader) == 4);

struct AccountRecord {
  uint32_t accountId;  // never 0; one record each
  uint32_t friendCount;
  char personaName[128];  // UTF-8, NUL-terminated
};
static_assert(sizeof(AccountRecord) == 136);

struct LocalAccount {
  uint32_t accountId = 0;
  std::string personaName;
  std::vector<uint32_t> friends;
};

class AccountsFile {
 public:
  static constexpr SealedFile::Magic kMagic = {'H', 'G', 'A', 'C'};
  static constexpr uint32_t kVersion = 1;
  static constexpr uint32_t kMaxAccounts = 4096;
  static constexpr uint32_t kMaxFriends = 2000;
  // <root>/accounts
  static constexpr const char* kFileName = "accounts";

  // False when the id is 0 or taken, the name does not fit or there are too many friends.
  bool Add(LocalAccount account);
  const std::vector<LocalAccount>& Accounts() const { return accounts_; }
  const LocalAccount* Find(uint32_t accountId) const;
  // Friendship goes both ways: the accounts either side lists, without the
  // account itself, in ascending order.
  std::vector<uint32_t> FriendsOf(uint32_t accountId) const;

  std::vector<unsigned char> Encode() const;
  std::vector<unsigned char> FileBytes() const;
  // False with `problem` set when the payload is damaged (`out` is then empty).
  static bool Decode(std::span<const unsigned char> payload, AccountsFile& out, std::string& problem);
  // Reads <root>/accounts: empty when missing; one log line and empty when damaged.
  static AccountsFile Load(const std::filesystem::path& root);

 private:
  std::vector<LocalAccount> accounts_;
};

}  // namespace compat::steam
