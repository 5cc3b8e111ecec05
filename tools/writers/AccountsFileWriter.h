// Writes the Steam stand-in's local accounts file (<storage root>/accounts): persona names and friends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compat/steam/AccountsFile.h"

namespace hgtools {

class AccountsFileWriter {
 public:
  // One account; friendship goes both ways, so listing it on one side is enough.
  // Throws std::invalid_argument for account 0, an account added twice, a name
  // of 128 bytes or more, or more than AccountsFile::kMaxFriends friends.
  AccountsFileWriter& Add(uint32_t accountId, const std::string& personaName, std::vector<uint32_t> friends = {});

  // "accounts", relative to a storage root.
  static std::string RelativePath() { return compat::steam::AccountsFile::kFileName; }
  // The sealed file.
  std::vector<uint8_t> Bytes() const;
  const compat::steam::AccountsFile& Accounts() const { return accounts_; }

 private:
  compat::steam::AccountsFile accounts_;
};

}  // namespace hgtools
