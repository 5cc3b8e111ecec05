// Tests of the princess battle scene: its parts made and joined, the stage clock's countdown beeps, and a pause window holding the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "modes/princess/arrows/CPrincessArrowSet.h"
#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/battle/PrincessBattleLinks.h"
#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/control/PrincessCommands.h"
#include "modes/princess/knights/CPrincessKnightSet.h"
#include "modes/princess/player/CPrincessPlayer.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sprites/PrincessSpriteSetup.h"
#include "modes/princess/ui/CPrincessUI.h"
#include "runtime/progress/CGameTimer.h"
#include "tests/modes/princess/sprites/PrincessRootFixture.h"

namespace princess_battle_test {
namespace {

// The recorder below is a free function with nowhere of its own to keep state, so the sounds go
// into one static list shared by all tests of this file. The fixture's constructor empties it
// before each test; a test that makes several battles must empty it again between them.
std::vector<int>& BattleSounds() {
  static std::vector<int> sounds;
  return sounds;
}
void RecordBattleSound(int number) { BattleSounds().push_back(number); }

// A window that stays open until the test closes it.
class HeldWindow final : public CPrincessUI {
 public:
  bool IsOpen() const override { return open; }
  void MarkClosed() override { open = false; }
  const char* DesignName() const override { return "PrincessPauseOnGame"; }
  // Public so that a test can close the window through a raw pointer after the battle has taken
  // ownership of it.
  bool open = true;
};

class PrincessBattleTest : public princesstest::PrincessRootFixture {
 protected:
  PrincessBattleTest() {
    BattleSounds().clear();
    // The sink belongs to the class, not to one battle, so it is set before a battle is made and
    // outlives each of them. The destructor sets it back to null, or battles of later fixtures
    // would go on writing to this list.
    CPrincessBattle::SetSoundSink(&RecordBattleSound);
  }
  ~PrincessBattleTest() override { CPrincessBattle::SetSoundSink(nullptr); }

  // A battle past its departure, with that many knights, where the princess may be steered.
  std::unique_ptr<CPrincessBattle> Playing(int knights = 3) {
    auto battle = std::make_unique<CPrincessBattle>();
    battle->Init(0, "");
    // Clearing the demo flag and stopping the princess skips the departure by hand; the
    // expectation on IsControllable below guards that this is still enough to make her steerable.
    battle->Player().departureDemo = false;
    battle->Player().Stop();
    battle->Knights().Hire(knights, true);
    EXPECT_TRUE(battle->Player().IsControllable());
    EXPECT_EQ(battle->Knights().FormationCount(), knights);
    return battle;
  }
  static int Beeps() {
    return static_cast<int>(std::count(BattleSounds().begin(), BattleSounds().end(),
                                       CPrincessBattle::kSoundCountdown));
  }
  // Frames until the shown time is at or below the value (at most the limit).
  static void RunDownTo(CPrincessBattle& battle, uint32_t ms, int limit = 400) {
    // Stops at the first frame that shows the value or less, so the time may end a little under
    // it. The limit keeps a held clock from looping forever; a caller then sees the wrong beep
    // count instead of a hang.
    for (int i = 0; i < limit && battle.ShownRemainingMs() > ms; ++i) battle.Update();
  }
};

TEST_F(PrincessBattleTest, EveryPartIsMadeRegisteredAndJoinedAndGoesWithTheBattle) {
  {
    // The inner scope ends the battle's life before the second half, which checks that its
    // destructor took its pointers out of the root and the global accessors.
    CPrincessBattle battle;
    const PrincessRegistry& registry = Root().registry;
    EXPECT_EQ(registry.player, &battle.Player());
    EXPECT_EQ(registry.goddess, &battle.Goddess());
    EXPECT_EQ(registry.gate, &battle.Gate());
    EXPECT_EQ(registry.arrows, &battle.Arrows());
    EXPECT_EQ(registry.enemies, &battle.Enemies());
    EXPECT_EQ(registry.knights, &battle.Knights());
    EXPECT_EQ(registry.groups, &battle.Groups());
    EXPECT_EQ(registry.treasures, &battle.Treasures());
    EXPECT_EQ(registry.hud, &battle.Hud());
    EXPECT_EQ(registry.map, &battle.Map());
    EXPECT_EQ(registry.controlSet, &battle.Scripts().Control());
    EXPECT_EQ(Root().timer, battle.Timer()) << "the stage clock is the root's";
    EXPECT_EQ(GetPrincessScriptActors(), &battle.Links().actors);
    EXPECT_EQ(GetPrincessBattleClock(), &battle);
    EXPECT_EQ(&battle.Player().Links(), &battle.Links().player);
    EXPECT_EQ(&battle.Knights().Links(), &battle.Links().knights);
    EXPECT_EQ(&battle.Enemies().Links(), &battle.Links().enemies);
  }
  const PrincessRegistry& registry = Root().registry;
  EXPECT_EQ(registry.player, nullptr);
  EXPECT_EQ(registry.enemies, nullptr);
  EXPECT_EQ(registry.map, nullptr);
  EXPECT_EQ(Root().timer, nullptr);
  EXPECT_EQ(GetPrincessScriptActors(), nullptr);
  EXPECT_EQ(GetPrincessBattleClock(), nullptr);
}

// The shown time falling from each start: the beeps only below 4000 ms, one
// for each thousand it falls under.
TEST_F(PrincessBattleTest, TheClockBeepsAsTheShownTimeFallsBelowEachThousandUnderFour) {
  struct Case {
    int32_t startMs;
    uint32_t downToMs;
    int beeps;
  };
  // From 4300 to 3990 the time passes 4000, which is silent. From 3500 to 2100 it passes 3000 for
  // one beep, and down to 0 it passes 3000, 2000 and 1000 for three. The last two cases both start
  // under 1000, yet 999 beeps once and 990 does not, which pins the edge of the comparison.
  for (const Case& c : {Case{4300, 3990, 0}, Case{3500, 2100, 1}, Case{3500, 0, 3}, Case{990, 0, 0}, Case{999, 0, 1}}) {
    // The fixture clears the list once per test, but this loop makes five battles in one test, so
    // without this the beeps would add up.
    BattleSounds().clear();
    auto battle = Playing();
    battle->SetRemainingMs(c.startMs);
    RunDownTo(*battle, c.downToMs);
    EXPECT_EQ(Beeps(), c.beeps) << "from " << c.startMs << " down to " << c.downToMs;
  }
}

TEST_F(PrincessBattleTest, APurchaseThatRaisesTheTimeNeverBeeps) {
  auto battle = Playing();
  // Falling from 2040 to about 2010 passes no thousand, so the count is still zero when the time
  // is raised.
  battle->SetRemainingMs(2040);
  RunDownTo(*battle, 2010);
  ASSERT_EQ(Beeps(), 0);
  // The goddess's purchase goes through the princess's links.
  battle->Links().player.SetRemainingMs(battle->Links().player.ShownRemainingMs() + 1500);
  // About 2010 plus 1500 gives roughly 3510, so this frame sees 3000 crossed upwards, which must
  // stay silent. The run down to 2990 then crosses it downwards once.
  battle->Update();
  EXPECT_EQ(Beeps(), 0) << "raised over 3000";
  RunDownTo(*battle, 2990);
  EXPECT_EQ(Beeps(), 1) << "falling below 3000 again beeps";
}

TEST_F(PrincessBattleTest, AnOpenPauseWindowHoldsEverythingButTheEngine) {
  auto battle = Playing();
  battle->SetRemainingMs(20000);
  // One frame of normal play comes first, so the three values saved below are those of a running
  // stage.
  battle->Update();
  const uint32_t shown = battle->ShownRemainingMs();
  const int32_t played = battle->playFrames;
  const int32_t lamps = battle->Scripts().Control().lampCounter;
  auto window = std::make_unique<HeldWindow>();
  // Ownership moves to the battle two lines on, so this pointer is good just as long as the battle
  // keeps the window. It is not used again after the frame that finds the window closed.
  HeldWindow* held = window.get();
  battle->SetWindow(std::move(window));
  for (int i = 0; i < 30; ++i) battle->Update();
  EXPECT_EQ(battle->ShownRemainingMs(), shown) << "no clock";
  EXPECT_EQ(battle->playFrames, played) << "no play frames";
  EXPECT_EQ(battle->Scripts().Control().lampCounter, lamps) << "no input or scripts";
  EXPECT_FALSE(battle->timeUp);

  held->open = false;
  battle->Update();
  EXPECT_LT(battle->ShownRemainingMs(), shown) << "play resumes once it closes";
  // Exactly one more: the frame that finds the window closed is itself a played frame, not one
  // lost to closing it.
  EXPECT_EQ(battle->playFrames, played + 1);
  EXPECT_NE(battle->Scripts().Control().lampCounter, lamps);
}

TEST_F(PrincessBattleTest, ThePauseKeyIsTakenOnlyWhileThePrincessMayBeSteered) {
  auto battle = Playing();
  battle->Player().departureDemo = true;
  battle->Scripts().Control().pressed = CPrincessCtrlSet::kPause;
  battle->Update();
  EXPECT_TRUE(BattleSounds().empty()) << "during a demo the key is the scripts'";

  battle->Player().departureDemo = false;
  // The edge is written straight into the control set and has to be set anew, because the demo
  // frame before was given its own.
  battle->Scripts().Control().pressed = CPrincessCtrlSet::kPause;
  // Read after the demo frame, so that the comparison below covers the pause frame alone.
  const int32_t played = battle->playFrames;
  battle->Update();
  EXPECT_EQ(BattleSounds(), std::vector<int>{CPrincessBattle::kSoundPause});
  EXPECT_EQ(battle->Scripts().Control().pressed & CPrincessCtrlSet::kPause, 0u) << "the edge is used up";
  EXPECT_EQ(battle->playFrames, played) << "the frame ends there";
}

TEST_F(PrincessBattleTest, TheLastKnightGoneEndsTheCountAndFellsThePrincess) {
  // With no knights hired, the first update already finds the escort gone, with no fight needed to
  // get there.
  auto battle = Playing(0);
  battle->SetRemainingMs(20000);
  battle->Update();
  EXPECT_EQ(battle->playFrames, 1) << "the frame it is found still counts";
  EXPECT_TRUE(battle->Player().defeated);
  EXPECT_TRUE(TestPrincessFlag(CPrincessBattle::kStageEndFlag));
  const int32_t atFall = battle->playFrames;
  for (int i = 0; i < 10; ++i) battle->Update();
  EXPECT_EQ(battle->playFrames, atFall) << "no frames are counted after the stage ended";
}

TEST_F(PrincessBattleTest, TheResultRecordCarriesTheStageEnd) {
  auto battle = Playing();
  battle->gold = 321;
  battle->score = 45;
  battle->playFrames = 600;
  battle->Knights().lostCount = 2;
  // This flag is what turns into goalReached in the result; the win request makes the next update
  // end the stage and fill the record.
  SetPrincessFlag(CPrincessBattle::kGoalFlag, true);
  battle->winRequest = true;
  battle->Update();
  const PrincessBattleResult& result = Root().result;
  EXPECT_EQ(result.goalReached, 1);
  EXPECT_EQ(result.gold, 321);
  EXPECT_EQ(result.score, 45);
  // Not an exact match, since the update that ends the stage may count itself on top of the 600.
  EXPECT_GE(result.playFrames, 600);
  EXPECT_EQ(result.knightsLost, 2);
}

}  // namespace
}  // namespace princess_battle_test
