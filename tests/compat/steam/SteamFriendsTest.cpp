// Friends among the local accounts: the friend list both ways, persona names, the overlay stand-in and a damaged accounts file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "SteamFixture.h"
#include "tools/writers/AccountsFileWriter.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace steam_friends_test {
namespace {

using namespace compat::steam;
using steamtest::SteamFixture;

class SteamFriends_ : public SteamFixture {
 protected:
  void PutAccounts(const std::vector<uint8_t>& bytes) {
    std::ofstream(root_ / "accounts", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  static std::vector<uint32_t> Friends() {
    std::vector<uint32_t> ids;
    const int count = SteamFriends()->GetFriendCount(k_EFriendFlagImmediate);
    for (int i = 0; i < count; ++i) {
      ids.push_back(SteamFriends()->GetFriendByIndex(i, k_EFriendFlagImmediate).GetAccountID());
    }
    EXPECT_FALSE(SteamFriends()->GetFriendByIndex(count, k_EFriendFlagImmediate).IsValid());
    EXPECT_FALSE(SteamFriends()->GetFriendByIndex(-1, k_EFriendFlagImmediate).IsValid());
    return ids;
  }

  static std::vector<uint8_t> SampleAccounts() {
    return hgtools::AccountsFileWriter()
        .Add(1, "Aoi", {2, 3})
        .Add(2, "Ben", {1})
        .Add(3, "Chiyo")
        .Add(4, "Dara", {1, 99})  // 99 is a friend nobody configured
        .Bytes();
  }
};

TEST_F(SteamFriends_, FriendsGoBothWaysAndHaveTheirPersonaNames) {
  PutAccounts(SampleAccounts());
  options_.accountId = 1;
  ASSERT_TRUE(Start());
  EXPECT_EQ(Friends(), (std::vector<uint32_t>{2, 3, 4}));
  EXPECT_EQ(SteamFriends()->GetFriendCount(0), 0);  // only immediate friends are kept
  EXPECT_STREQ(SteamFriends()->GetPersonaName(), "Aoi");  // no name given: the accounts file's
  EXPECT_STREQ(SteamFriends()->GetFriendPersonaName(CSteamID::ForUser(1)), "Aoi");
  EXPECT_STREQ(SteamFriends()->GetFriendPersonaName(CSteamID::ForUser(3)), "Chiyo");
  EXPECT_STREQ(SteamFriends()->GetFriendPersonaName(CSteamID::ForUser(5)), "");
  EXPECT_STREQ(SteamFriends()->GetFriendPersonaName(CSteamID()), "");
  EXPECT_STREQ(SteamFriends()->GetFriendPersonaName(CSteamID(2, 0, k_EUniversePublic, k_EAccountTypeChat)), "");

  options_.accountId = 4;
  options_.personaName = "Named Here";  // a name given wins for the user themself
  Restart();
  EXPECT_EQ(Friends(), (std::vector<uint32_t>{1, 99}));
  EXPECT_STREQ(SteamFriends()->GetPersonaName(), "Named Here");
  EXPECT_STREQ(SteamFriends()->GetFriendPersonaName(CSteamID::ForUser(4)), "Named Here");
  EXPECT_STREQ(SteamFriends()->GetFriendPersonaName(CSteamID::ForUser(1)), "Aoi");
  EXPECT_STREQ(SteamFriends()->GetFriendPersonaName(CSteamID::ForUser(99)), "");

  SetFault("GetFriendCount", {FaultKind::Fail, 0});
  EXPECT_EQ(SteamFriends()->GetFriendCount(k_EFriendFlagImmediate), 0);
  SetFault("GetFriendByIndex", {FaultKind::Fail, 0});
  EXPECT_FALSE(SteamFriends()->GetFriendByIndex(0, k_EFriendFlagImmediate).IsValid());
  SetFault("GetFriendPersonaName", {FaultKind::Fail, 0});
  EXPECT_STREQ(SteamFriends()->GetFriendPersonaName(CSteamID::ForUser(1)), "");
}

TEST_F(SteamFriends_, WithoutAnAccountsFileTheUserIsAlone) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Friends().empty());
  EXPECT_STREQ(SteamFriends()->GetPersonaName(), "Player");
  EXPECT_TRUE(log_.empty());
}

TEST_F(SteamFriends_, TheOverlayRequestIsLoggedAndRemembered) {
  ASSERT_TRUE(Start());
  SteamFriends()->ActivateGameOverlayToUser("steamid", CSteamID::ForUser(3));
  SteamFriends()->ActivateGameOverlayToUser(nullptr, CSteamID());
  const auto requests = standin::OverlayRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].dialog, "steamid");
  EXPECT_EQ(requests[0].user, CSteamID::ForUser(3));
  EXPECT_EQ(requests[1].dialog, "");
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_NE(log_[0].find("steamid"), std::string::npos);
  Restart();
  EXPECT_TRUE(standin::OverlayRequests().empty());
}

TEST_F(SteamFriends_, ADamagedAccountsFileIsReadAsEmptyWithOneLogLine) {
  const std::vector<uint8_t> good = SampleAccounts();
  // A payload of a claimed count and records, each with the friend ids that follow it.
  struct Record {
    uint32_t id;
    uint32_t friendCount;
    std::vector<uint32_t> friends;
    char fill = '\0';
  };
  const auto payload = [](uint32_t count, std::vector<Record> records, size_t extraBytes = 0) {
    std::vector<unsigned char> bytes;
    const auto put = [&bytes](const auto& value) {
      const auto* at = reinterpret_cast<const unsigned char*>(&value);
      bytes.insert(bytes.end(), at, at + sizeof value);
    };
    put(AccountsFileHeader{count});
    for (const Record& record : records) {
      AccountRecord head{record.id, record.friendCount, {}};
      std::memset(head.personaName, record.fill, sizeof head.personaName);
      put(head);
      for (uint32_t id : record.friends) {
        put(id);
      }
    }
    bytes.resize(bytes.size() + extraBytes);
    return SealedFile::Seal(AccountsFile::kMagic, AccountsFile::kVersion, bytes);
  };
  const std::vector<std::vector<uint8_t>> damaged = {
      {good.begin(), good.end() - 1},
      payload(5000, {}),
      payload(2, {{1, 0, {}}}),               // the second account is missing
      payload(1, {{1, 3, {2}}}),              // friends past the end
      payload(1, {{1, 5000, {}}}),            // too many friends
      payload(1, {{1, 0, {}, 'x'}}),          // a name without its end
      payload(2, {{1, 0, {}}, {1, 0, {}}}),   // one account twice
      payload(1, {{0, 0, {}}}),               // account 0
      payload(1, {{1, 0, {}}}, 3),            // bytes after the records
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    PutAccounts(damaged[i]);
    log_.clear();
    options_.accountId = 1;
    ASSERT_TRUE(Start());
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_TRUE(Friends().empty());
    EXPECT_STREQ(SteamFriends()->GetPersonaName(), "Player");
    SteamAPI_Shutdown();
  }
}

}  // namespace
}  // namespace steam_friends_test
