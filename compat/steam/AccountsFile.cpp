// Local accounts: adding, friendship both ways, and the accounts file's payload.
#include "compat/steam/AccountsFile.h"

#include <algorithm>
#include <set>

#include "compat/Log.h"
#include "compat/steam/PayloadBytes.h"

namespace compat::steam {

bool AccountsFile::Add(LocalAccount account) {
  AccountRecord record{};
  if (account.accountId == 0 || Find(account.accountId) != nullptr || accounts_.size() >= kMaxAccounts ||
      account.friends.size() > kMaxFriends || !PutText(account.personaName, record.personaName)) {
    return false;
  }
  accounts_.push_back(std::move(account));
  return true;
}

const LocalAccount* AccountsFile::Find(uint32_t accountId) const {
  const auto found = std::find_if(accounts_.begin(), accounts_.end(),
                                  [accountId](const LocalAccount& account) { return account.accountId == accountId; });
  return found == accounts_.end() ? nullptr : &*found;
}

std::vector<uint32_t> AccountsFile::FriendsOf(uint32_t accountId) const {
  std::set<uint32_t> friends;
  for (const LocalAccount& account : accounts_) {
    if (account.accountId == accountId) {
      friends.insert(account.friends.begin(), account.friends.end());
    } else if (std::find(account.friends.begin(), account.friends.end(), accountId) != account.friends.end()) {
      friends.insert(account.accountId);
    }
  }
  friends.erase(accountId);
  friends.erase(0);
  return std::vector<uint32_t>(friends.begin(), friends.end());
}

std::vector<unsigned char> AccountsFile::Encode() const {
  PayloadWriter out;
  out.Put(AccountsFileHeader{static_cast<uint32_t>(accounts_.size())});
  for (const LocalAccount& account : accounts_) {
    AccountRecord record{};
    record.accountId = account.accountId;
    record.friendCount = static_cast<uint32_t>(account.friends.size());
    PutText(account.personaName, record.personaName);
    out.Put(record);
    for (uint32_t friendId : account.friends) {
      out.Put(friendId);
    }
  }
  return out.Take();
}

std::vector<unsigned char> AccountsFile::FileBytes() const { return SealedFile::Seal(kMagic, kVersion, Encode()); }

bool AccountsFile::Decode(std::span<const unsigned char> payload, AccountsFile& out, std::string& problem) {
  out = AccountsFile();
  PayloadReader in(payload);
  AccountsFileHeader header{};
  if (!in.Take(header)) {
    problem = "is shorter than its header";
    return false;
  }
  if (header.accountCount > kMaxAccounts) {
    problem = "claims " + std::to_string(header.accountCount) + " accounts";
    return false;
  }
  AccountsFile file;
  for (uint32_t i = 0; i < header.accountCount; ++i) {
    AccountRecord record{};
    if (!in.Take(record)) {
      problem = "ends inside account record " + std::to_string(i);
      return false;
    }
    LocalAccount account;
    account.accountId = record.accountId;
    if (record.friendCount > kMaxFriends || in.Left() < size_t{record.friendCount} * sizeof(uint32_t)) {
      problem = "gives account " + std::to_string(record.accountId) + " " + std::to_string(record.friendCount) +
                " friends, more than it holds";
      return false;
    }
    account.friends.resize(record.friendCount);
    for (uint32_t& friendId : account.friends) {
      in.Take(friendId);
    }
    if (!GetText(record.personaName, account.personaName) || !file.Add(std::move(account))) {
      problem = "has a bad or repeated record for account " + std::to_string(record.accountId);
      return false;
    }
  }
  if (in.Left() != 0) {
    problem = "has " + std::to_string(in.Left()) + " bytes after its records";
    return false;
  }
  out = std::move(file);
  return true;
}

AccountsFile AccountsFile::Load(const std::filesystem::path& root) {
  AccountsFile file;
  if (root.empty()) {
    return file;
  }
  const auto path = root / kFileName;
  std::vector<unsigned char> payload;
  std::string problem;
  const auto result = SealedFile::Read(path, kMagic, kVersion, payload, problem);
  if (result == SealedFile::ReadResult::Ok && Decode(payload, file, problem)) {
    return file;
  }
  if (result != SealedFile::ReadResult::Missing) {
    LogLine("the accounts file %s %s; no other local accounts are known", path.c_str(), problem.c_str());
  }
  return AccountsFile();
}

}  // namespace compat::steam
