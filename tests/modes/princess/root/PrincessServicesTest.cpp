// Tests of the princess services: the event flags' range and layout, the stage-local clear, the controllability test over the registry, and the save-slot delete job.
#include "modes/princess/root/PrincessServices.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/Global.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/save/SaveJobPort.h"

namespace {

// The control checks and the Global instance outlive a single test, so the destructor resets both.
// Each test then begins with no checks installed and with a save record that holds nothing from
// the test before.
class PrincessServicesTest : public ::testing::Test {
 protected:
  ~PrincessServicesTest() override {
    SetPrincessControlChecks({});
    Global::DeleteInstance();
  }
  const uint8_t* Flags() { return GetPrincessSave()->eventFlags; }
};

TEST_F(PrincessServicesTest, FlagsOutsideTheRangeReadClearAndAreNeverWritten) {
  // -1 and 256 lie just outside the range of 0 to 255, the other two far outside it. Each is set
  // first, so the read shows that the write was ignored too.
  for (int n : {-1, -100, 256, 1000}) {
    SetPrincessFlag(n, true);
    EXPECT_FALSE(TestPrincessFlag(n)) << n;
  }
  const std::array<uint8_t, 32> none{};
  EXPECT_EQ(std::memcmp(Flags(), none.data(), none.size()), 0) << "no flag byte changed";
  // The fields before the flags are left alone too.
  EXPECT_EQ(GetPrincessSave()->bestTime[39], 0);
}

TEST_F(PrincessServicesTest, FlagNLivesInBitNMod8OfByteNDiv8) {
  struct Case {
    int n;
    int byte;
    uint8_t bit;
  } cases[] = {{0, 0, 0x01}, {9, 1, 0x02}, {174, 21, 0x40}, {175, 21, 0x80}, {199, 24, 0x80}, {255, 31, 0x80}};
  // The whole byte is compared, so a stray neighbouring bit fails as well. Flag 174 is 21 * 8 + 6:
  // byte 21, bit 6, which is 0x40.
  for (const Case& c : cases) {
    SetPrincessFlag(c.n, true);
    EXPECT_EQ(Flags()[c.byte], c.bit) << c.n;
    EXPECT_TRUE(TestPrincessFlag(c.n)) << c.n;
    // For flag 255 this asks about 256, which is out of range and must read clear.
    EXPECT_FALSE(TestPrincessFlag(c.n + 1)) << c.n;
    // Clearing also readies the next case: 174 and 175 share byte 21, and a bit left over would
    // spoil the comparison.
    SetPrincessFlag(c.n, false);
    EXPECT_EQ(Flags()[c.byte], 0) << c.n;
    EXPECT_FALSE(TestPrincessFlag(c.n)) << c.n;
  }
}

TEST_F(PrincessServicesTest, ClearingTheStageFlagsKeepsTheLastingOnes) {
  struct Case {
    bool all;
    bool kept[5];  // flags 0, 50, 174, 175, 255
  } cases[] = {{false, {true, true, true, false, false}}, {true, {false, false, false, false, false}}};
  const int flags[5] = {0, 50, 174, 175, 255};
  for (const Case& c : cases) {
    // All five are set again in each pass, because the clear of the pass before has removed some.
    // Flags 174 and 175 sit on either side of the boundary: the partial clear keeps 174 and drops
    // 175.
    for (int n : flags) SetPrincessFlag(n, true);
    ClearPrincessFlags(c.all);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TestPrincessFlag(flags[i]), c.kept[i]) << "all " << c.all << " flag " << flags[i];
  }
}

// What the installed checks answer, by the objects they are asked about.
bool g_playerFree = false;
bool g_controlSetIdle = false;
// The checks are handed over as plain function addresses and can't carry state, so their answers
// come from the two globals that each case sets.
bool PlayerFree(const CPrincessPlayer&) { return g_playerFree; }
bool ControlSetIdle(const CPrincessCtrlSet&) { return g_controlSetIdle; }

TEST_F(PrincessServicesTest, ThePrincessIsControllableOnlyWithBothPartsPresentAndBothChecksPassing) {
  // Plain integers lend their addresses as non-null pointers. This works only while nothing reads
  // through them, and the two checks ignore their arguments.
  int player = 0;
  int controlSet = 0;
  struct Case {
    bool hasPlayer;
    bool hasControlSet;
    bool installed;
    bool playerFree;
    bool controlSetIdle;
    bool controllable;
  } cases[] = {
      {true, true, true, true, true, true},     {false, true, true, true, true, false},
      {true, false, true, true, true, false},   {true, true, false, true, true, false},
      {true, true, true, false, true, false},   {true, true, true, true, false, false},
      {false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    // A new registry per case, so a part left out is absent and not carried over from the case
    // before.
    PrincessRegistry registry;
    if (c.hasPlayer) registry.player = reinterpret_cast<CPrincessPlayer*>(&player);
    if (c.hasControlSet) registry.controlSet = reinterpret_cast<CPrincessCtrlSet*>(&controlSet);
    SetPrincessControlChecks(c.installed ? PrincessControlChecks{&PlayerFree, &ControlSetIdle} : PrincessControlChecks{});
    g_playerFree = c.playerFree;
    g_controlSetIdle = c.controlSetIdle;
    EXPECT_EQ(IsPrincessControllable(registry), c.controllable)
        << c.hasPlayer << c.hasControlSet << c.installed << c.playerFree << c.controlSetIdle;
  }
}

// A save system that records what it was asked to run and answers as told.
class RecordingPort final : public SaveJobPort {
 public:
  SaveJobSpec& PreparedJob() override { return prepared; }
  bool SubmitPreparedJob() override {
    submittedKind = prepared.kind;
    ++submissions;
    // An accepted job counts as done at once, so the test has nothing to wait for; a refused one
    // leaves the done mark as it was.
    if (accept) done = true;
    return accept;
  }
  bool IsJobDone() const override { return done; }
  void ClearJobDone() override { done = false; }
  void ConvertText(const char*, char* destination, size_t size) override {
    if (size > 0) destination[0] = '\0';
  }

  SaveJobSpec prepared;
  int32_t submittedKind = -1;
  int submissions = 0;
  bool accept = false;
  bool done = false;
};

TEST_F(PrincessServicesTest, TheDeleteJobRunsKindTwoAndMarksBusyOnlyWhenTheSystemStartsIt) {
  for (bool accept : {false, true}) {
    RecordingPort port;
    port.accept = accept;
    // The busy flag belongs to the global state and outlasts the port, so it is cleared to let
    // each pass show its own effect.
    Global::State().save.ClearJobBusy();
    Global::State().save.SetPort(&port);
    EXPECT_EQ(StartPrincessDeleteJob(), accept);
    EXPECT_EQ(port.submissions, 1);
    EXPECT_EQ(port.submittedKind, SaveJobSpec::kNone);
    EXPECT_EQ(Global::State().IsSaveJobBusy(), accept);
    EXPECT_EQ(port.IsJobDone(), accept);
    // The port is local to the loop body, so it is detached before it goes out of scope; otherwise
    // the save state would keep a dangling pointer.
    Global::State().save.SetPort(nullptr);
  }
  // Relies on the loop ending with the accepted case, which leaves the flag busy. The call without
  // a port must then return false and leave that flag set.
  ASSERT_TRUE(Global::State().IsSaveJobBusy());
  EXPECT_FALSE(StartPrincessDeleteJob()) << "no save system";
  EXPECT_TRUE(Global::State().IsSaveJobBusy()) << "the busy flag stays as it was";
}

}  // namespace
