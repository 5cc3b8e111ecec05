// The ranking code: the CRC it uses, the node bytes it starts with, the name cut, its format, and the installation's node id behind it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "compat/Log.h"
#include "compat/win32/Uuid.h"
#include "runtime/Global.h"
#include "runtime/util/Crc32.h"
#include "steam/RankingPassword.h"

namespace {

namespace fs = std::filesystem;
using compat::win32::UUID;

// Exercises the ranking code from its CRC up to the ten-digit text, giving each test a fresh
// folder for the kept node id. A code comes from six node bytes, mixed by MixRankingNode, followed
// by the name, all run through one CRC, so the tests can rebuild it from UuidCreateSequential and
// compare. The node id folder and the Global instance are shared by the whole process, so SetUp
// and TearDown must set and clear them around each test.
class RankingPasswordTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "hourglass-node-XXXXXX").string();
    // mkdtemp replaces the six X characters in place and creates the folder, so it needs the
    // string's own writable buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    compat::win32::SetNodeIdFolder(root_ / "a");
  }
  void TearDown() override {
    // The folder setting is dropped before the files go, and Global is deleted so that a rankName
    // set by one test does not reach the next.
    compat::win32::SetNodeIdFolder({});
    Global::DeleteInstance();
    fs::remove_all(root_);
  }
  static void MixedNode(uint8_t out[kRankingNodeBytes]) {
    UUID uuid{};
    compat::win32::UuidCreateSequential(&uuid);
    // Data4 holds two clock sequence bytes and then the six node bytes, hence the offset of 2.
    MixRankingNode(uuid.Data4 + 2, out);
  }
  fs::path root_;
};

TEST_F(RankingPasswordTest, TheCrcIsTheStandardOne) {
  EXPECT_EQ(CalcCrc32Tab("123456789", 9), 0xCBF43926u);
}

TEST_F(RankingPasswordTest, AnEmptyNameGivesTheCrcOfTheNodeBytes) {
  uint8_t node[kRankingNodeBytes];
  MixedNode(node);
  EXPECT_EQ(MakeRankingPassword(0, nullptr), CalcCrc32Tab(node, sizeof node));
  // A negative length counts as empty, and the text behind the pointer is then not used.
  EXPECT_EQ(MakeRankingPassword(-3, reinterpret_cast<const uint8_t*>("AB")), CalcCrc32Tab(node, sizeof node));

  uint8_t named[kRankingNodeBytes + 4];
  std::memcpy(named, node, sizeof node);
  // Six node bytes and the four of HERO make one run of ten bytes under a single CRC.
  std::memcpy(named + kRankingNodeBytes, "HERO", 4);
  EXPECT_EQ(MakeRankingPassword(4, reinterpret_cast<const uint8_t*>("HERO")), CalcCrc32Tab(named, sizeof named));
}

TEST_F(RankingPasswordTest, NamesAreCutToTwelveBytes) {
  const auto* name = reinterpret_cast<const uint8_t*>("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(MakeRankingPassword(20, name), MakeRankingPassword(12, name));
  // Lengths 11 and 12 must differ, which shows that the twelfth byte still counts.
  EXPECT_NE(MakeRankingPassword(11, name), MakeRankingPassword(12, name));

  // The save block's name: up to its first zero, at most twelve bytes.
  SaveData& save = Global::GetInstance()->Progress();
  std::strcpy(save.rankName, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(GetRankingPassword(), MakeRankingPassword(12, name));
  std::strcpy(save.rankName, "ABC");
  EXPECT_EQ(GetRankingPassword(), MakeRankingPassword(3, name));
}

TEST_F(RankingPasswordTest, TheCodeIsTenDigits) {
  EXPECT_FALSE(FormatRankingPassword(nullptr));
  std::strcpy(Global::GetInstance()->Progress().rankName, "HERO");
  char buffer[kRankingPasswordSize];
  ASSERT_TRUE(FormatRankingPassword(buffer));
  EXPECT_EQ(std::strlen(buffer), 10u);
  // A 32-bit value goes up to 4294967295, ten digits, so smaller ones need padding to reach the
  // length. Base 10 keeps leading zeros from being read as octal.
  EXPECT_EQ(std::strtoul(buffer, nullptr, 10), GetRankingPassword());
}

TEST_F(RankingPasswordTest, EachInstallationHasItsOwnCode) {
  const auto* name = reinterpret_cast<const uint8_t*>("HERO");
  const uint32_t first = MakeRankingPassword(4, name);
  EXPECT_EQ(fs::file_size(root_ / "a" / "node-id"), 16u) << "the id is kept";
  compat::win32::SetNodeIdFolder(root_ / "b");
  // Folder b has no id yet, so a new one is made there and the same name gives another code.
  EXPECT_NE(MakeRankingPassword(4, name), first);
  compat::win32::SetNodeIdFolder(root_ / "a");
  EXPECT_EQ(MakeRankingPassword(4, name), first) << "read back from the kept id";
}

TEST_F(RankingPasswordTest, TheMixTakesTwoNodeBytesForEachByte) {
  const uint8_t node[kRankingNodeBytes] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
  uint8_t base[kRankingNodeBytes];
  MixRankingNode(node, base);
  // One bit is flipped in one node byte at a time, starting from a fresh copy, so the two changed
  // output bytes can only come from that input.
  for (int flipped = 0; flipped < kRankingNodeBytes; ++flipped) {
    uint8_t changed[kRankingNodeBytes];
    std::memcpy(changed, node, sizeof node);
    changed[flipped] ^= 0x01;
    uint8_t mixed[kRankingNodeBytes];
    MixRankingNode(changed, mixed);
    int differing = 0;
    for (int i = 0; i < kRankingNodeBytes; ++i) differing += mixed[i] != base[i] ? 1 : 0;
    EXPECT_EQ(differing, 2) << flipped;
  }
}

TEST_F(RankingPasswordTest, UuidsAreTimeOrderedVersionOneWithTheKeptNode) {
  UUID first{};
  UUID second{};
  EXPECT_EQ(compat::win32::UuidCreateSequential(&first), compat::win32::RPC_S_OK);
  EXPECT_EQ(compat::win32::UuidCreateSequential(&second), compat::win32::RPC_S_OK);
  EXPECT_EQ(first.Data3 >> 12, 1) << "version 1";
  EXPECT_EQ(first.Data4[0] & 0xC0, 0x80) << "the standard variant";
  EXPECT_EQ(first.Data4[2] & 0x01, 0x01) << "marked as no network address";
  EXPECT_EQ(std::memcmp(first.Data4 + 2, second.Data4 + 2, 6), 0);
  const auto time = [](const UUID& u) {
    // The time is 60 bits: the low 12 bits of Data3 on top, then Data2, then Data1. Data3 also
    // carries the version, so 0x11EE gives version 1 and time bits 0x1EE.
    return (uint64_t{u.Data3 & 0x0FFFu} << 48) | (uint64_t{u.Data2} << 32) | u.Data1;
  };
  EXPECT_LT(time(first), time(second));

  // A damaged id file is replaced by a fresh one.
  compat::win32::SetNodeIdFolder(root_ / "c");
  fs::create_directories(root_ / "c");
  std::ofstream(root_ / "c" / "node-id", std::ios::binary) << "abc";
  EXPECT_EQ(compat::win32::UuidCreateSequential(&first), compat::win32::RPC_S_OK);
  EXPECT_EQ(fs::file_size(root_ / "c" / "node-id"), 16u);

  // Nowhere to keep it: this process's own id, reported as local only.
  std::ofstream(root_ / "file") << "x";
  // A regular file stands where the parent folder should be, so the folder cannot be made and the
  // id cannot be written.
  compat::win32::SetNodeIdFolder(root_ / "file" / "sub");
  std::vector<std::string> log;
  compat::SetLogSink([&log](std::string_view line) { log.emplace_back(line); });
  EXPECT_EQ(compat::win32::UuidCreateSequential(&first), compat::win32::RPC_S_UUID_LOCAL_ONLY);
  // The sink refers to the local log, so it must be removed before that vector goes away.
  compat::SetLogSink({});
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
