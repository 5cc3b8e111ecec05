// The network module's life: the wait for login, the stop at shutdown, the channel table, and persona changes handed to its hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/steam/SteamApi.h"
#include "net/SteamNetExtra.h"
#include "net/SteamNetP2P.h"
#include "tests/support/NetTestBed.h"

namespace {

// Keeps the hook calls as text in the order they come, so that one comparison checks which ran,
// how often and in what order.
class RecordingExtra : public SteamNetExtra {
 public:
  void OnPersonaChangeName(const CSteamID*) override { calls.push_back("name"); }
  void OnPersonaChangeStatus(const CSteamID*) override { calls.push_back("status"); }
  void OnPersonaChangeUnknown(const CSteamID*, int flags) override { calls.push_back("unknown:" + std::to_string(flags)); }
  std::vector<std::string> calls;
};

TEST(SteamNetModule, WaitsForLoginThenRuns) {
  hgtest::NetTestBed::Options options;
  // The bed must not start the module itself, because the login has to be switched off before
  // Initialize.
  options.startNet = false;
  hgtest::NetTestBed bed(options);
  compat::steam::standin::SetLoggedOn(false);
  bed.Net().Initialize();
  bed.Pump();
  EXPECT_EQ(bed.Net().Phase(), ruk::kPhaseInitializing);
  EXPECT_FALSE(bed.Net().IsLoggedOn());
  compat::steam::standin::SetLoggedOn(true);
  // The login is noticed by polling, so the module needs frames to go from initializing to
  // running.
  bed.Frame();
  bed.Frame();
  EXPECT_TRUE(bed.Net().IsRunning());
  EXPECT_EQ(bed.Net().MyID(), bed.Me());
  EXPECT_EQ(bed.Log().Count("become online: my PlayerID is 01100001-00000001"), 1u);
  // Channel 0 has a handler although this test sets none. The channel table test therefore counts
  // from a base and not from zero.
  EXPECT_NE(bed.Net().FindChannel(0), nullptr);
}

TEST(SteamNetModule, WithNoLobbyItStopsInTheFirstPollAfterFinalize) {
  hgtest::NetTestBed bed;
  ASSERT_TRUE(bed.Net().IsRunning());
  EXPECT_FALSE(bed.Net().IsStopped());
  // Finalize only asks for the stop. The next frame's poll carries it out, empties the channel
  // table and ends the login state.
  bed.Net().Finalize();
  EXPECT_FALSE(bed.Net().IsStopped());
  bed.Frame();
  EXPECT_TRUE(bed.Net().IsStopped());
  EXPECT_EQ(bed.Net().ChannelCount(), 0);
  EXPECT_FALSE(bed.Net().IsLoggedOn());
  // It runs once: started again, it goes straight to its end.
  bed.Net().Initialize();
  bed.Pump();
  EXPECT_FALSE(bed.Net().IsRunning());
}

TEST(SteamNetModule, HandlersAreRegisteredOncePerChannelAndHandler) {
  hgtest::NetTestBed bed;
  // Declared after the bed, so both handlers are destroyed while the module they are registered
  // with still exists.
  SteamNetP2P first, second;
  SteamNet& net = bed.Net();
  const int base = net.ChannelCount();
  net.SetP2PChannel(1, &first);
  net.SetP2PChannel(2, &first);  // moves the handler
  EXPECT_EQ(net.FindChannel(1), nullptr);
  EXPECT_EQ(net.FindChannel(2), &first);
  EXPECT_EQ(first.Channel(), 2);
  net.SetP2PChannel(2, &second);  // replaces it
  EXPECT_EQ(net.FindChannel(2), &second);
  // Channels 1 and 2 were both named, yet the count rises by one: the move left no entry behind
  // for channel 1, and the replacement reused that of channel 2.
  EXPECT_EQ(net.ChannelCount(), base + 1);
  {
    // The handler takes itself out of the table when destroyed, so the module is not left with a
    // pointer to a dead object.
    SteamNetP2P gone;
    net.SetP2PChannel(3, &gone);
  }
  EXPECT_EQ(net.FindChannel(3), nullptr);
  EXPECT_EQ(net.ChannelCount(), base + 2);  // the number stays with a null handler
}

TEST(SteamNetModule, PersonaChangesCallTheHooksBitByBit) {
  hgtest::NetTestBed bed;
  RecordingExtra extra;
  bed.Net().SetExtra(&extra);
  struct Case {
    int flags;
    std::vector<std::string> calls;
  };
  // Bit 1 is the name and bit 2 the status, so 0x3 calls both. In 0x1001 the bit 0x1000 is unknown
  // and reaches the hook as 4096, while the log writes it in hexadecimal as 1000.
  const Case cases[] = {
      {0x3, {"name", "status"}},
      {0x1001, {"name", "unknown:4096"}},
  };
  for (const Case& c : cases) {
    extra.calls.clear();
    compat::steam::PersonaStateChange_t record{CSteamID::ForUser(2).ConvertToUint64(), c.flags};
    bed.Net().OnPersonaStateChange(&record);
    EXPECT_EQ(extra.calls, c.calls) << std::hex << c.flags;
  }
  EXPECT_EQ(bed.Log().Count("OnPersonaStateChange(unknown:1000) user=01100001-00000002"), 1u);
  // Without a hook nothing is done, not even a line.
  bed.Net().SetExtra(nullptr);
  // Removing the hook also clears the hook's own pointer back to the module.
  EXPECT_EQ(extra.Owner(), nullptr);
  bed.Log().Clear();
  compat::steam::PersonaStateChange_t record{CSteamID::ForUser(2).ConvertToUint64(), 1};
  bed.Net().OnPersonaStateChange(&record);
  EXPECT_EQ(bed.Log().Count("OnPersonaStateChange"), 0u);
}

TEST(SteamNetModule, CallbacksAreIgnoredUnlessItRuns) {
  hgtest::NetTestBed::Options options;
  options.startNet = false;
  hgtest::NetTestBed bed(options);
  RecordingExtra extra;
  bed.Net().SetExtra(&extra);
  // Flag 1 calls the name hook in a running module, so the empty list shows that the module's
  // state stopped it.
  compat::steam::PersonaStateChange_t record{CSteamID::ForUser(2).ConvertToUint64(), 1};
  bed.Net().OnPersonaStateChange(&record);
  EXPECT_TRUE(extra.calls.empty());
}

}  // namespace
