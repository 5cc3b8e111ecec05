// The princess: registration and the plug-ins, the tuning rows, the stage start per direction, the volley, the goddess purchase, the scroll drive and the demos.
#include "modes/princess/player/CPrincessPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "modes/princess/root/PrincessRecords.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "tests/modes/princess/player/PrincessPlayerFixture.h"

namespace {

using princessplayertest::Degrees;
using princessplayertest::PrincessPlayerFixture;
// Runs the princess frame by frame against a recording set of links and a settable view, and
// checks her state and what she asked of the links. A test usually loads balance rows, calls Init
// for the departure or StartPlaying for free play, sets the held buttons, stick, gold or clock,
// then calls Update or a demo's step and counts frames. Rows must be loaded before Init or
// StartPlaying to take effect. The links and the view keep their values across the rounds of a
// loop, so loops clear the records they are about to compare.
constexpr float kPi = std::numbers::pi_v<float>;

class CPrincessPlayerTest : public PrincessPlayerFixture {};

// ---- registry and plug-ins ----

TEST_F(CPrincessPlayerTest, RegistersAndLeavesAnotherPrincessRegistered) {
  EXPECT_EQ(root_->registry.player, &Player());
  {
    CPrincessPlayer other;
    EXPECT_EQ(root_->registry.player, &other);
    // The registry is handed back before the second princess is destroyed. Her destructor may
    // clear the entry only while it still points to her, otherwise the first one would be lost
    // here.
    root_->registry.player = &Player();
  }
  EXPECT_EQ(root_->registry.player, &Player());
  player_.reset();
  EXPECT_EQ(root_->registry.player, nullptr);
  Vec2 where;
  // With no princess registered the script calls report failure instead of reaching through a null
  // entry.
  EXPECT_FALSE(PrincessScriptPlayerPosition(&where));
  EXPECT_FALSE(PrincessScriptPlayerWalkTo({1.0f, 1.0f}, 2.0f));
  EXPECT_FALSE(PrincessScriptPlayerStop());
  EXPECT_FALSE(PrincessPlayerSteerable());
}

TEST_F(CPrincessPlayerTest, ScriptWalksHoldTheControlSetAndTheSteering) {
  // The script walk is the one thing entered here that can make the princess count as busy, so the
  // controllable checks below turn on it alone.
  SetPrincessIdlePeers({&PrincessPlayerAutoMoving, nullptr});
  StartPlaying();
  EXPECT_TRUE(PrincessPlayerSteerable());
  EXPECT_TRUE(IsPrincessControllable(root_->registry));

  ASSERT_TRUE(PrincessScriptPlayerWalkTo({Player().sprite.x + 10.0f, Player().sprite.y}, 4.0f));
  EXPECT_FLOAT_EQ(Player().velocity.x, 4.0f);
  EXPECT_FALSE(Control().IsIdle());
  EXPECT_FALSE(PrincessPlayerSteerable());
  EXPECT_FALSE(IsPrincessControllable(root_->registry));
  const float startX = Player().sprite.x;
  // The last step covers only the 2 pixels that are left, so she ends exactly 10 further on
  // instead of at 12.
  EXPECT_EQ(RunUntil([&] { return PrincessPlayerSteerable(); }, 10), 3);  // 4 + 4 + the last 2
  EXPECT_FLOAT_EQ(Player().sprite.x, startX + 10.0f);

  // Each demo also takes the steering away.
  for (bool CPrincessPlayer::*flag : {&CPrincessPlayer::departureDemo, &CPrincessPlayer::finishDemo,
                                      &CPrincessPlayer::defeated, &CPrincessPlayer::timeUp}) {
    // One flag is raised at a time and lowered again, so each is shown to block the steering by
    // itself.
    Player().*flag = true;
    EXPECT_FALSE(PrincessPlayerSteerable());
    Player().*flag = false;
  }
  ASSERT_TRUE(PrincessScriptPlayerStop());
  EXPECT_TRUE(Player().scrollStopped);
}

// ---- tuning ----

TEST_F(CPrincessPlayerTest, MissingRowsGiveTheBuiltInTuning) {
  Player().Init();
  EXPECT_FLOAT_EQ(Player().maxSpeed, 2.8f);
  EXPECT_FLOAT_EQ(Player().widestSpread, 45.0f * kPi / 180.0f);
  EXPECT_FLOAT_EQ(Player().narrowestSpread, 15.0f * kPi / 180.0f);
  // The spread goes from 45 to 15 degrees in 90 frames, a third of a degree less per frame, or
  // -0.0058 in radians.
  EXPECT_NEAR(Player().spreadStep, -0.0058177644f, 1e-7f);
  EXPECT_FLOAT_EQ(Player().spreadNow, Player().widestSpread);
  EXPECT_EQ(Player().shootingPauseLength, 60);
  EXPECT_EQ(Player().departureWaits[2], 150);
  EXPECT_EQ(Player().offering, 10);
  EXPECT_FLOAT_EQ(Player().trailingMargin, 64.0f);
}

TEST_F(CPrincessPlayerTest, RowsReplaceTheTuningAndFramesAreTruncated) {
  // The fractions are chosen to tell truncation from rounding: 2.9 must give 2, 500.7 must give
  // 500 and 12.9 must give 12.
  Balance({{"Goddess", {2.9f, 500.7f, 20.2f}},
           {"Arrow", {60.0f, 30.0f, 10.0f, 12.9f}},
           {"DepartureDemo", {1.5f, 2.5f, 3.5f}},
           {"Scroll", {1, 2, 3, 4, 5, 6, 0.5f, 32.0f}}});
  Player().Init();
  EXPECT_EQ(Player().goddessWaitLength, 2);
  EXPECT_EQ(Player().timeBonus, 500);
  EXPECT_EQ(Player().offering, 20);
  // Ten frames from 60 down to 30 degrees make -3 degrees a frame.
  EXPECT_NEAR(Degrees(Player().spreadStep), -3.0f, 1e-4f);
  EXPECT_EQ(Player().shootingPauseLength, 12);
  EXPECT_EQ(Player().departureWaits[0], 1);
  EXPECT_EQ(Player().departureWaits[2], 3);
  EXPECT_FLOAT_EQ(Player().scrollValues[6], 0.5f);
  EXPECT_FLOAT_EQ(Player().trailingMargin, 32.0f);
}

// Frame counts and amounts beyond int range (or no number at all) are cut to
// it rather than cast, so a damaged row cannot make them undefined.
TEST_F(CPrincessPlayerTest, WholeNumberRowsBeyondIntRangeAreCutToIt) {
  // Floats of this size lie 128 apart, so 2^31 - 128 is the highest that still fits an int32_t.
  // The lower bound is its negative, not the lowest int32_t, and NaN becomes 0.
  constexpr int32_t kTop = 2147483520;  // the largest float below 2^31
  Balance({{"Goddess", {1e30f, -INFINITY, NAN}},
           {"Arrow", {45.0f, 15.0f, 90.0f, 3e9f}},
           {"DepartureDemo", {INFINITY, -1e12f, 7.0f}},
           {"TimeUpDemo", {NAN, 1e20f}}});
  Player().Init();
  EXPECT_EQ(Player().goddessWaitLength, kTop);
  EXPECT_EQ(Player().timeBonus, -kTop);
  EXPECT_EQ(Player().offering, 0);
  EXPECT_EQ(Player().shootingPauseLength, kTop);
  EXPECT_EQ(Player().departureWaits[0], kTop);
  EXPECT_EQ(Player().departureWaits[1], -kTop);
  EXPECT_EQ(Player().departureWaits[2], 7);
  EXPECT_EQ(Player().gateCloseWait, 0);
  EXPECT_EQ(Player().endWait, kTop);
}

// A row whose narrowing takes no frames (or fewer than none) narrows at once
// instead of dividing by it.
TEST_F(CPrincessPlayerTest, NarrowingFramesBelowOneNarrowInTheFirstHeldFrame) {
  // Zero would divide by zero, -4 would widen the spread instead of narrowing it, and 0.5 would
  // step by 60 degrees, twice the whole range.
  for (float frames : {0.0f, -4.0f, 0.5f}) {
    SCOPED_TRACE(frames);
    Balance({{"Arrow", {45.0f, 15.0f, frames, 60.0f}}});
    StartPlaying();
    Player().timerStarted = true;
    ASSERT_TRUE(std::isfinite(Player().spreadStep));
    Hold(CPrincessPlayer::kFireRight);
    // The press frame leaves the spread at its widest; the first frame of holding after it takes
    // the whole 30 degrees at once.
    Player().Update();
    EXPECT_NEAR(Degrees(Player().spreadNow), 45.0f, 1e-3f);
    Player().Update();
    EXPECT_NEAR(Degrees(Player().spreadNow), 15.0f, 1e-3f);
    // Fire is let go at the end of a round so that the next one begins with a fresh press.
    Hold(0);
    Player().Update();
  }
}

// ---- stage start ----

TEST_F(CPrincessPlayerTest, StageStartPlacesHerAndTheTripByDirection) {
  // The limits give a trip of 1240 - 240 = 1000 across and 935 - 135 = 800 down.
  links_.limits = {240.0f, 135.0f, 1240.0f, 935.0f};
  links_.gate = {600.0f, 500.0f};
  struct Case {
    int direction;
    Vec2 start, facing, origin, axis;
    float trip;
    Vec2 walkTarget;
  } cases[] = {
      {0, {400, 500}, {1, 0}, {240, 135}, {1, 0}, 1000, {850, 500}},
      {1, {800, 500}, {-1, 0}, {1240, 135}, {-1, 0}, 1000, {350, 500}},
      {2, {600, 300}, {0, 1}, {1240, 135}, {0, 1}, 800, {600, 700}},
      {3, {600, 700}, {0, -1}, {1240, 935}, {0, -1}, 800, {600, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    view_.scrollDirection = c.direction;
    links_.sounds.clear();
    // She starts 200 pixels from the gate, against the direction of the trip, and walks through
    // it: 450 pixels when the trip runs across, 400 when it runs up or down. Direction 0 starts at
    // 600 - 200 = 400 and aims for 850; direction 2 starts at 500 - 200 = 300 and aims for 700.
    Player().Init();
    EXPECT_FLOAT_EQ(Player().sprite.x, c.start.x);
    EXPECT_FLOAT_EQ(Player().sprite.y, c.start.y);
    EXPECT_FLOAT_EQ(Player().sprite.facing.x, c.facing.x);
    EXPECT_FLOAT_EQ(Player().sprite.facing.y, c.facing.y);
    EXPECT_FLOAT_EQ(Player().scrollOrigin.x, c.origin.x);
    EXPECT_FLOAT_EQ(Player().scrollOrigin.y, c.origin.y);
    EXPECT_FLOAT_EQ(Player().scrollAxis.x, c.axis.x);
    EXPECT_FLOAT_EQ(Player().scrollAxis.y, c.axis.y);
    EXPECT_FLOAT_EQ(Player().tripLength, c.trip);
    EXPECT_FLOAT_EQ(Player().walk.Target().x, c.walkTarget.x);
    EXPECT_FLOAT_EQ(Player().walk.Target().y, c.walkTarget.y);
    EXPECT_FLOAT_EQ(Player().velocity.x, c.facing.x * 2.8f);
    EXPECT_FLOAT_EQ(Player().velocity.y, c.facing.y * 2.8f);
    EXPECT_FLOAT_EQ(links_.scrollTarget.x, c.origin.x);
    EXPECT_FLOAT_EQ(links_.scrollTarget.y, c.origin.y);
    EXPECT_TRUE(links_.jumped);
    EXPECT_TRUE(Player().departureDemo);
    EXPECT_EQ(links_.sounds, std::vector<int>{CPrincessPlayer::kSoundDeparture});
  }
  // An event scroll keeps the camera where it is; an unknown direction keeps her at the gate.
  links_.eventScroll = true;
  view_.scrollDirection = 7;
  Player().Init();
  // The rounds above left this true, so a false here comes from the Init just called.
  EXPECT_FALSE(links_.jumped);
  EXPECT_FLOAT_EQ(Player().sprite.x, 600.0f);
  // Without a known direction there is no axis to scroll along and no walk to start.
  EXPECT_FLOAT_EQ(Player().scrollAxis.x, 0.0f);
  EXPECT_FALSE(Player().walk.IsMoving());
}

// ---- demos ----

TEST_F(CPrincessPlayerTest, DepartureOpensTheGateWalksOutAndHandsOver) {
  Player().Init();
  // The gate opens when the first of the three departure waits, 30 frames by default, has run out.
  EXPECT_EQ(RunUntil([&] { return links_.gateOpen; }, 1000), 30);
  EXPECT_EQ(links_.namedSounds, std::vector<std::string>{"SE_OUJOGATE_OPEN"});
  // 30 frames of waiting, the 450-pixel walk at 2.8 (161 steps), then 150 frames.
  const int frames = RunUntil([&] { return !Player().departureDemo; }, 1000);
  // This count begins at the gate's opening, so the 30 is the second wait, before she walks; the
  // third, 150, follows the walk.
  EXPECT_EQ(frames, 30 + 161 + 150);
  EXPECT_FLOAT_EQ(Player().sprite.x, 300.0f - 200.0f + 450.0f);
  EXPECT_TRUE(Player().IsControllable());
}

TEST_F(CPrincessPlayerTest, DepartureWaitsOfZeroOrLessEndTheirStep) {
  for (float wait : {0.0f, -2.0f}) {
    SCOPED_TRACE(wait);
    Balance({{"DepartureDemo", {wait, wait, wait}}, {"MyChara", {2.8f, 4.4f, 1, 1.5f, 0.7f, 0.1f, 27.0f, 0}}});
    Player().Init();
    // One frame per wait and ten walk steps (27 / 2.8 rounded up).
    EXPECT_EQ(RunUntil([&] { return !Player().departureDemo; }, 500), 1 + 1 + 10 + 1);
  }
}

TEST_F(CPrincessPlayerTest, TimeUpGlidesHomeClosesTheGateAndEnds) {
  view_.scrollDirection = 0;
  view_.camera = {700.0f, 135.0f};
  StartPlaying();
  links_.gateOpen = true;
  links_.arrived = false;
  // The first step only sets the demo going: it marks the time as up, raises the goal flag, stops
  // the music and sends the camera home to the trip's origin.
  EXPECT_FALSE(Player().TimeUpStep());
  EXPECT_TRUE(Player().timeUp);
  EXPECT_TRUE(TestPrincessFlag(CPrincessPlayer::kGoalFlag));
  EXPECT_EQ(links_.musicStops, 1);
  EXPECT_TRUE(links_.gliding);
  EXPECT_FLOAT_EQ(links_.glideTarget.x, 240.0f);
  EXPECT_FLOAT_EQ(links_.glideTarget.y, 135.0f);
  // Nothing is counted while the camera is still gliding.
  for (int i = 0; i < 80; ++i) EXPECT_FALSE(Player().TimeUpStep());
  EXPECT_TRUE(links_.gateOpen);
  links_.arrived = true;
  int frames = 0;
  while (links_.gateOpen && frames < 500) {
    EXPECT_FALSE(Player().TimeUpStep());
    ++frames;
  }
  EXPECT_EQ(frames, 50);
  EXPECT_EQ(links_.namedSounds, std::vector<std::string>{"SE_OUJOGATE_CLOSE"});
  // The loop does not count the call that returns true, so the count starts at 1 to include it.
  frames = 1;
  while (!Player().TimeUpStep() && frames < 500) ++frames;
  // The end comes 100 frames after the closing of the gate, counted afresh from there.
  EXPECT_EQ(frames, 100);
}

TEST_F(CPrincessPlayerTest, TimeUpWaitsOfZeroOrLessEndTheirStep) {
  for (float wait : {0.0f, -7.0f}) {
    SCOPED_TRACE(wait);
    Balance({{"TimeUpDemo", {wait, wait}}});
    StartPlaying();
    links_.gateOpen = true;
    EXPECT_FALSE(Player().TimeUpStep());
    EXPECT_FALSE(Player().TimeUpStep());  // the gate closes on the first counted frame
    EXPECT_FALSE(links_.gateOpen);
    // Closing and ending still fall on separate calls, even with both waits at zero or below.
    EXPECT_TRUE(Player().TimeUpStep());
  }
}

TEST_F(CPrincessPlayerTest, FinishNeedsTheReturnTripAndTheOpenGate) {
  StartPlaying();
  links_.gateOpen = true;
  Player().StartFinish();
  // An open gate on the way out is not enough, and neither is the return trip with the gate shut;
  // both are needed before the demo starts.
  EXPECT_FALSE(Player().finishDemo);
  view_.returnTrip = true;
  links_.gateOpen = false;
  Player().StartFinish();
  EXPECT_FALSE(Player().finishDemo);
  links_.gateOpen = true;
  Player().StartFinish();
  EXPECT_TRUE(Player().finishDemo);
  EXPECT_TRUE(TestPrincessFlag(CPrincessPlayer::kGoalFlag));
  EXPECT_FALSE(Player().IsControllable());
}

TEST_F(CPrincessPlayerTest, FinishWalksThroughTheGateClosesItAndAsksForTheWin) {
  for (float wait : {150.0f, 0.0f, -1.0f}) {
    SCOPED_TRACE(wait);
    Balance({{"ReturneeDemo", {wait}}});
    view_.scrollDirection = 0;
    view_.returnTrip = true;
    links_.gate = {300.0f, 135.0f};
    // The win request stays set from the round before and would end the next one at once.
    links_.win = false;
    links_.namedSounds.clear();
    StartPlaying();
    // From (307, 100) to (50, 135) is 257 across and 35 down, 259.4 pixels, or 75 steps at 3.5. A
    // second walk of 50 pixels then brings her back to x 100.
    Player().sprite.x = 307.0f;  // the margin is 0: the first walk goes to x 50
    Player().sprite.y = 100.0f;
    links_.gateOpen = true;
    Player().StartFinish();
    const int frames = RunUntil([&] { return links_.win; }, 1000);
    EXPECT_FLOAT_EQ(Player().sprite.x, 100.0f);
    EXPECT_FLOAT_EQ(Player().sprite.y, 135.0f);
    EXPECT_FALSE(links_.gateOpen);
    EXPECT_EQ(links_.namedSounds, (std::vector<std::string>{"SE_OUJO_FINISH", "SE_OUJOGATE_CLOSE"}));
    // Start, the walks (259.4 / 3.5 and 50 / 3.5 rounded up) and the closing frame.
    const int walked = 1 + 75 + 15 + 1;
    // The wait runs alongside the walks, not after them, so the longer of the two decides: 150
    // frames against 92 gives 150, while 0 and -1 give 92.
    EXPECT_EQ(frames, wait > walked ? static_cast<int>(wait) : walked);
  }
}

TEST_F(CPrincessPlayerTest, FallSettlesLeavesAFadeAndCountsOn) {
  CPrincessEffectSet effects;
  StartPlaying();
  Player().StartFall();
  int frames = RunUntil([&] { return Player().fallProgress >= CPrincessPlayer::kFallEnd; }, 100);
  // The growing steps add up to 7.65 after 17 frames and 8.55 after 18, which is then cut to the
  // end value of 8.
  EXPECT_EQ(frames, 18);  // 0.05 + 0.10 + ... passes 8 at the 18th frame
  EXPECT_FLOAT_EQ(Player().fallProgress, 8.0f);
  ASSERT_EQ(effects.ActiveCount(), 1);
  EXPECT_FLOAT_EQ(effects.Oldest()->y, Player().sprite.y + 24.0f);
  EXPECT_EQ(effects.Oldest()->colour, 0x50FFFFFFu);
  EXPECT_EQ(Player().endCounter, 0);
  for (int i = 0; i < 5; ++i) Player().Update();
  // The end counter starts only once she has settled, one per frame, and the later frames leave no
  // second fade.
  EXPECT_EQ(Player().endCounter, 5);
  EXPECT_EQ(effects.ActiveCount(), 1);
}

// ---- the volley ----

TEST_F(CPrincessPlayerTest, NoArrowBeforeTheClockRunsOrDuringTheDeparture) {
  Player().Init();
  // The clock is set as if already running, so the departure alone keeps her from shooting while
  // fire is held.
  links_.remainingMs = 20000;
  Hold(CPrincessPlayer::kFireRight);
  RunUntil([&] { return !Player().departureDemo; }, 1000);
  EXPECT_TRUE(links_.arrows.empty());

  StartPlaying();
  // 30000 ms is the full time, which counts as a clock that has not started; the first lower
  // reading sets timerStarted.
  links_.remainingMs = 30000;
  for (int i = 0; i < 5; ++i) Player().Update();
  EXPECT_TRUE(links_.arrows.empty());
  EXPECT_FALSE(Player().timerStarted);
  links_.remainingMs = 29990;
  Player().Update();  // the frame the clock is seen running still shoots nothing
  EXPECT_TRUE(Player().timerStarted);
  EXPECT_TRUE(links_.arrows.empty());
  Player().Update();
  EXPECT_EQ(links_.arrows.size(), 1u);
}

TEST_F(CPrincessPlayerTest, RightBeatsDownBeatsLeftBeatsUp) {
  using P = CPrincessPlayer;
  // Each pair holds two buttons at once, and the angle names the one that must win. With y growing
  // downwards, up is -90 degrees and down is +90.
  struct Case {
    uint32_t held;
    float angle;
  } cases[] = {
      {P::kFireUp, -kPi / 2}, {P::kFireUp | P::kFireLeft, kPi}, {P::kFireLeft | P::kFireDown, kPi / 2},
      {P::kFireDown | P::kFireRight, 0.0f}, {P::kFireUp | P::kFireLeft | P::kFireDown | P::kFireRight, 0.0f},
      {P::kFireUp | P::kFireDown, kPi / 2},
  };
  StartPlaying();
  Player().timerStarted = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    // A frame without fire makes the next one a press again. The press frame's arrow flies without
    // spread, so its direction can be compared exactly.
    Hold(0);
    Player().Update();
    links_.arrows.clear();
    Hold(c.held);
    Player().Update();
    ASSERT_EQ(links_.arrows.size(), 1u);
    EXPECT_NEAR(links_.arrows[0].velocity.x, 10.0f * std::cos(c.angle), 1e-4f);
    EXPECT_NEAR(links_.arrows[0].velocity.y, 10.0f * std::sin(c.angle), 1e-4f);
    EXPECT_FLOAT_EQ(Player().sprite.facing.x, std::cos(c.angle));
  }
}

// Holding fire: the press frame's arrow flies straight whatever the random
// draw, later ones fan out within a spread narrowing 45 to 15 degrees in 90
// held frames; releasing widens it again and lets the next press fire at once.
TEST_F(CPrincessPlayerTest, TheSpreadNarrowsWhileFireIsHeldAndResetsOnRelease) {
  StartPlaying();
  Player().timerStarted = true;
  links_.random = 0;  // the widest draw to one side: offset -1
  Player().Update();  // a frame without fire readies the next press
  Hold(CPrincessPlayer::kFireRight);
  Player().Update();
  ASSERT_EQ(links_.arrows.size(), 1u);
  EXPECT_FLOAT_EQ(links_.arrows[0].velocity.x, 10.0f);
  EXPECT_FLOAT_EQ(links_.arrows[0].velocity.y, 0.0f);
  EXPECT_FLOAT_EQ(links_.arrows[0].at.y, Player().sprite.y - 24.0f);
  EXPECT_EQ(Control().pressed & CPrincessPlayer::kFireRight, 0u);  // the press is used up

  for (int held = 1; held <= 100; ++held) {
    Player().Update();
    // The spread loses a third of a degree per held frame: 35 degrees after 30, 15 after 90, and
    // it stays there for the last ten.
    const float expected = held >= 90 ? 15.0f : 45.0f - held * 30.0f / 90.0f;
    ASSERT_NEAR(Degrees(Player().spreadNow), expected, 2e-3f) << held;
    ASSERT_GE(Degrees(Player().spreadNow), 15.0f) << held;
  }
  // The last arrow leaves at the edge of the narrowest spread.
  const Vec2 last = links_.arrows.back().velocity;
  // The random draw is still -1, so the arrow leaves a full narrowest spread to one side of
  // straight right.
  EXPECT_NEAR(Degrees(std::atan2(last.y, last.x)), -15.0f, 1e-3f);
  // The press frame's arrow and one for each of the 100 held frames.
  EXPECT_EQ(links_.arrows.size(), 101u);
  // The sound plays on the first arrow and then every other one: 1, 3, 5 up to 101 makes 51.
  EXPECT_EQ(links_.shotSounds, 51);  // one arrow in two sounds

  links_.accumulator = 0.0f;
  Hold(0);
  Player().Update();
  EXPECT_FLOAT_EQ(Degrees(Player().spreadNow), 45.0f);
  // Releasing fills the accumulator to a whole interval, which is what lets the next press fire
  // without waiting.
  EXPECT_FLOAT_EQ(links_.accumulator, links_.interval);
  EXPECT_EQ(Player().soundAlternation, 0);
  // A longer interval and an emptied accumulator make sure the next arrow is owed to the frame
  // without fire, not to charge left from before.
  links_.interval = 5.0f;
  links_.accumulator = 0.0f;
  Player().Update();
  Hold(CPrincessPlayer::kFireLeft);
  const size_t before = links_.arrows.size();
  Player().Update();
  EXPECT_EQ(links_.arrows.size(), before + 1);
}

TEST_F(CPrincessPlayerTest, RapidFireTurnsRoundFourWaysAndChargesFourfold) {
  StartPlaying();
  Player().timerStarted = true;
  links_.coolDowns[4] = true;
  links_.interval = 4.0f;
  // The accumulator gains 4 per frame in this mode. With an interval of 4 that pays for one arrow
  // every frame and leaves the accumulator where it began.
  links_.accumulator = 4.0f;
  Hold(CPrincessPlayer::kFireRight);
  // The aim moves a quarter turn before each shot, so the first arrow goes down although only
  // right is held, then left, up, right and down again.
  const float angles[] = {kPi / 2, kPi, -kPi / 2, 0.0f, kPi / 2};
  for (float angle : angles) {
    links_.arrows.clear();
    Player().Update();
    ASSERT_EQ(links_.arrows.size(), 1u);
    EXPECT_NEAR(links_.arrows[0].velocity.x, 10.0f * std::cos(angle), 1e-4f);
    EXPECT_NEAR(links_.arrows[0].velocity.y, 10.0f * std::sin(angle), 1e-4f);
    EXPECT_FLOAT_EQ(links_.accumulator, 4.0f);
    // Rapid fire does not narrow the spread, however long the button is held.
    EXPECT_FLOAT_EQ(Degrees(Player().spreadNow), 45.0f);
  }
}

TEST_F(CPrincessPlayerTest, AShootingPauseHoldsFireUnderAMarkerThatFollowsHer) {
  CPrincessEffectSet effects;
  StartPlaying();
  Player().timerStarted = true;
  // The pause covers three updates with no arrow; the fourth ends the marker and fires.
  Player().shootingPauseLeft = 3;
  links_.accumulator = 1.0f;
  Hold(CPrincessPlayer::kFireDown);
  Player().Update();
  ASSERT_NE(Player().pauseMarker, nullptr);
  EXPECT_EQ(effects.ActiveCount(), 1);
  Player().sprite.x += 5.0f;
  Player().Update();
  Player().Update();
  EXPECT_TRUE(links_.arrows.empty());
  EXPECT_FLOAT_EQ(Player().pauseMarker->x, Player().sprite.x);
  EXPECT_FLOAT_EQ(Player().pauseMarker->height, Player().sprite.height + 40.0f);
  // The pointer is kept because the next update clears pauseMarker, and the record must still be
  // looked at afterwards.
  PrincessEffect* marker = Player().pauseMarker;
  Player().Update();
  EXPECT_EQ(Player().pauseMarker, nullptr);
  // She only flags the marker as ended; the effect set takes it back in its own update, which has
  // not run here.
  EXPECT_NE(marker->flags & PrincessSprite::kEnded, 0);
  EXPECT_EQ(links_.arrows.size(), 1u);
}

// A marker that went back to the pool on its own is no longer hers: she lets
// it go and neither moves nor ends the free record.
TEST_F(CPrincessPlayerTest, APauseMarkerBackInThePoolIsLetGoUntouched) {
  CPrincessEffectSet effects;
  StartPlaying();
  Player().timerStarted = true;
  Player().shootingPauseLeft = 3;
  Player().Update();
  PrincessEffect* marker = Player().pauseMarker;
  ASSERT_NE(marker, nullptr);
  // Ending the marker from outside and then updating the set returns the record to the pool while
  // she still holds a pointer to it.
  marker->flags |= PrincessSprite::kEnded;
  effects.Update();
  ASSERT_EQ(marker->list, 0) << "freed";
  const float freedX = marker->x;
  Player().sprite.x += 5.0f;
  Player().Update();
  EXPECT_EQ(Player().pauseMarker, nullptr);
  EXPECT_FLOAT_EQ(marker->x, freedX) << "the free record is not moved";
  Player().shootingPauseLeft = 0;
  Player().Update();
  // With every record free, the end of the pause neither touched the old marker nor put up a new
  // one.
  EXPECT_EQ(effects.FreeCount(), CPrincessEffectSet::kRecords) << "and nothing else was ended or spawned";
}

// ---- steering, the goddess and the scroll ----

TEST_F(CPrincessPlayerTest, TheStickAcceleratesHerUpToTheTopSpeed) {
  StartPlaying();
  Control().stick = {1.0f, 0.0f};
  Player().Update();
  // The first frame brings her to 1.0; the top speed of 2.8 is approached over the frames that
  // follow.
  EXPECT_FLOAT_EQ(Player().speed, 1.0f);
  for (int i = 0; i < 30; ++i) Player().Update();
  EXPECT_LT(Player().speed, 2.9f);
  EXPECT_GT(Player().speed, 2.5f);
  // Yelling knights: the call once, then the faster gait.
  links_.yell = true;
  Player().Update();
  EXPECT_EQ(links_.sounds.back(), CPrincessPlayer::kSoundYell);
  for (int i = 0; i < 30; ++i) Player().Update();
  EXPECT_GT(Player().speed, 3.5f);
  Control().stick = {};
  for (int i = 0; i < 30; ++i) Player().Update();
  EXPECT_FLOAT_EQ(Player().speed, 0.0f);
}

// Bought only with the offering in hand and room under 30000 ms for the bonus.
TEST_F(CPrincessPlayerTest, TheGoddessSellsTimeOnlyWithGoldAndHeadroom) {
  // The map is sized first and then filled with one terrain, so it does not matter where she
  // stands.
  view_.NumberTiles(20, 10);
  for (uint32_t& tile : view_.tiles) tile = 14;  // all goddess ground
  struct Case {
    // With a bonus of 1000, 29000 reaches exactly 30000 and is allowed, while 29010 would pass it
    // and is refused. 9 gold is one short of the offering of 10.
    int32_t gold, remainingMs;
    bool bought;
  } cases[] = {
      {10, 29000, true}, {10, 29010, false}, {10, 30000, false}, {9, 20000, false}, {500, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remainingMs);
    StartPlaying();
    links_.gold = c.gold;
    links_.remainingMs = c.remainingMs;
    links_.goddessReactions = links_.offered = 0;
    Player().Update();
    // The goddess's presence depends on the gold alone; too little headroom stops the sale but
    // leaves her there.
    EXPECT_EQ(links_.goddessPresent, c.gold >= 10);
    EXPECT_EQ(links_.goddessReactions, c.bought ? 1 : 0);
    EXPECT_EQ(links_.gold, c.bought ? c.gold - 10 : c.gold);
    EXPECT_EQ(links_.remainingMs, c.bought ? c.remainingMs + 1000 : c.remainingMs);
    EXPECT_EQ(links_.offered, c.bought ? 10 : 0);
  }
  // With a wait of 3 frames, one purchase every third frame.
  Balance({{"Goddess", {3.0f, 1000.0f, 10.0f}}});
  StartPlaying();
  links_.gold = 1000;
  links_.remainingMs = 1000;
  links_.goddessReactions = 0;
  for (int i = 0; i < 9; ++i) Player().Update();
  // Nine frames at one purchase every third frame make three.
  EXPECT_EQ(links_.goddessReactions, 3);
}

TEST_F(CPrincessPlayerTest, AFallenKnightCutsTheScrollAtOnce) {
  Balance({{"Scroll", {15.5f, 10.5f, 1.0f, 0.05f, 0.015f, 0.05f, 0.5f, 64.0f}}});
  StartPlaying();
  links_.knights = 5;
  // These frames build up some speed and let her take note of five knights; the loss is seen as a
  // drop from the count she last saw.
  for (int i = 0; i < 100; ++i) Player().Update();
  const float before = Player().scrollSpeed;
  ASSERT_GT(before, 1.0f);
  links_.knights = 4;
  links_.sounds.clear();
  Player().Update();
  // The cut by the row's 0.5 comes first, and the frame's usual gain of 0.015 is still added after
  // it.
  EXPECT_NEAR(Player().scrollSpeed, before * 0.5f + 0.015f, 1e-4f);
  EXPECT_EQ(links_.sounds, std::vector<int>{CPrincessPlayer::kSoundKnightLost});
}

TEST_F(CPrincessPlayerTest, TheScrollDriveRunsTheTripBetweenItsEnds) {
  StartPlaying();
  Player().tripLength = 20.0f;
  Player().scrollSpeed = 9.0f;
  Player().sprite.x = 400.0f;  // far from the trailing left edge at 0
  Player().DriveScroll(1.0f);
  EXPECT_NEAR(Player().scrollSpeed, 9.015f, 1e-5f);
  Player().DriveScroll(1.0f);
  Player().DriveScroll(1.0f);
  // The first two calls cover 9.015 + 9.03 = 18.045, and the third would go past 20. The offset is
  // cut to the trip's length and the speed dropped to 0.
  EXPECT_FLOAT_EQ(Player().scrollOffset, 20.0f);
  EXPECT_FLOAT_EQ(Player().scrollSpeed, 0.0f);
  EXPECT_FLOAT_EQ(links_.scrollTarget.x, 260.0f);

  // Near the trailing edge the scroll slows to its near-edge pace.
  Player().scrollOffset = 0.0f;
  Player().scrollSpeed = 5.0f;
  // 60 pixels from the edge at 0 is inside the trailing margin of 64, so the speed falls by 0.05
  // instead of rising.
  Player().sprite.x = 60.0f;
  Player().DriveScroll(1.0f);
  EXPECT_FLOAT_EQ(Player().scrollSpeed, 5.0f - 0.05f);
  EXPECT_FLOAT_EQ(Player().scrollStep.x, 4.95f);

  // The return trip runs the offset back down to 0; a stop holds the camera.
  view_.returnTrip = true;
  Player().scrollOffset = 3.0f;
  Player().DriveScroll(1.0f);
  // The speed left over from above is more than the 3 pixels remaining, so the offset is cut at 0
  // instead of going negative.
  EXPECT_FLOAT_EQ(Player().scrollOffset, 0.0f);
  EXPECT_FLOAT_EQ(Player().scrollSpeed, 0.0f);
  Player().scrollOffset = 8.0f;
  Player().scrollSpeed = 3.0f;
  Player().scrollStopped = true;
  Player().DriveScroll(1.0f);
  EXPECT_FLOAT_EQ(Player().scrollSpeed, 0.0f);
  EXPECT_FLOAT_EQ(Player().scrollStep.x, 0.0f);
  // The target is the origin plus the offset, 240 + 8, so a stop holds the offset as well as
  // clearing the speed.
  EXPECT_FLOAT_EQ(links_.scrollTarget.x, 248.0f);
}

}  // namespace

namespace {

// Adds a map of a single terrain to the shared fixture, so that a test chooses what she walks on
// by tile id alone.
class PrincessPlayerGroundTest : public PrincessPlayerFixture {
 protected:
  // The whole map of one terrain (the tile id is the terrain's bit number).
  void Ground(uint32_t tile) {
    view_.NumberTiles(20, 10);
    for (uint32_t& t : view_.tiles) t = tile;
  }
};

// Heavy ground slows her by the knights' factor and may make one call out;
// grass only slows; the third cool-down lifts her over it in a hop.
TEST_F(PrincessPlayerGroundTest, HeavyGroundSlowsHerAndTheHopCarriesHerOver) {
  // Tile 2 slows her without a call, 3, 6, 8 and 13 do both, and 0 and 9 do neither.
  struct Case {
    uint32_t tile;
    bool slowed, callOut;
  } cases[] = {{2, true, false}, {3, true, true},  {6, true, true},  {8, true, true},
               {13, true, true}, {0, false, false}, {9, false, false}};
  links_.terrainFactor = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    Ground(c.tile);
    StartPlaying();
    links_.callOuts.clear();
    Control().stick = {1.0f, 0.0f};
    Player().Update();
    // Her first frame from rest reaches 1.0, which the knights' factor of 0.5 halves on heavy
    // ground.
    EXPECT_FLOAT_EQ(Player().velocity.x, c.slowed ? 0.5f : 1.0f);
    EXPECT_EQ(links_.callOuts.size(), c.callOut ? 1u : 0u);
  }
  Ground(3);
  StartPlaying();
  links_.coolDowns[3] = true;
  Player().Update();
  // The ground is one that slows her, so the full speed shows that the hop takes effect in the
  // frame it begins.
  EXPECT_FLOAT_EQ(Player().velocity.x, 1.0f);
  EXPECT_FLOAT_EQ(Player().sprite.height, 0.1f + 4.5f);
  // Up at 4.5, 4.0, ... and down again: she lands after 20 frames in the air.
  int frames = RunUntil([&] { return Player().sprite.height <= 0.0f; }, 100);
  // The take-off frame was already run above, which makes 20 in all. The rises and falls cancel
  // after 19 and leave the initial 0.1, so the twentieth brings her down and the height is cut to
  // 0.
  EXPECT_EQ(frames, 19);
  EXPECT_FLOAT_EQ(Player().sprite.height, 0.0f);
}

TEST_F(PrincessPlayerGroundTest, TheGateWallStopsHerAndTheScrollCarriesHer) {
  StartPlaying();
  Player().sprite.x = 100.0f;
  // Half a pixel ahead of her is less than the first step, so the wall cuts the move short and
  // takes away the horizontal part of velocity and direction; the vertical part goes on.
  links_.wallX = 100.5f;
  Control().stick = {1.0f, 1.0f};
  Player().Update();
  EXPECT_FLOAT_EQ(Player().sprite.x, 100.5f);
  EXPECT_FLOAT_EQ(Player().velocity.x, 0.0f);
  EXPECT_GT(Player().velocity.y, 0.0f);
  EXPECT_FLOAT_EQ(Player().direction.x, 0.0f);
  EXPECT_FLOAT_EQ(Player().direction.y, 1.0f);

  // The view keeps her drawn box inside; near the end of the return trip the
  // gate's entry box grows.
  links_.wallX = 1e9f;
  Player().sprite.y = 5.0f;
  Control().stick = {0.0f, -1.0f};
  Player().Update();
  EXPECT_FLOAT_EQ(Player().sprite.y, 30.0f);
  EXPECT_EQ(links_.grown, 0);
  view_.returnTrip = true;
  // The entry box grows only when the trip is a return one and nearly over; the update before, on
  // the way out, left it alone.
  links_.remaining = 0;
  Player().Update();
  EXPECT_EQ(links_.grown, 1);
}

TEST_F(PrincessPlayerGroundTest, SheRidesAMountFacingTheTripAndIsDrawnAboveIt) {
  CDrawMgr& manager = *global_->drawMgr;
  DrawPacket packet;
  DrawPacket::Setup(&packet, DrawPacket::kWorldSprite, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, ~0u, ~0u, ~0u,
                    ~0u);
  struct Case {
    // The sheet position follows the way she is heading, so a reversed trip takes the opposite
    // direction's row: 0 reversed has v 128 like 1, and 3 reversed has 128 like 2. The alternate
    // frame lies 48 further right.
    int direction;
    bool reversed, altFrame;
    float u, v;
  } cases[] = {{0, false, false, 96, 176}, {0, true, false, 96, 128}, {1, false, true, 144, 128},
               {2, false, false, 0, 128},  {3, false, false, 0, 176}, {3, true, true, 48, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction * 4 + c.reversed * 2 + c.altFrame);
    view_.scrollDirection = c.direction;
    view_.returnTrip = c.reversed;
    links_.knightAltFrame = c.altFrame;
    StartPlaying();
    Player().sprite.x = 200.0f;
    Player().sprite.y = 100.0f;
    // The manager's packets are cleared so that the count of two belongs to this case alone.
    manager.Flush();
    ASSERT_TRUE(Player().sprite.drawCallback(&manager, &Player().sprite, &packet, nullptr));
    ASSERT_EQ(manager.PacketCount(), 2);
    const DrawPacket* mount = nullptr;
    const DrawPacket* rider = nullptr;
    // The order of the two packets is not relied on; the mount is told by its source width of 48.
    for (int i = 0; i < manager.PacketCount(); ++i) {
      const DrawPacket& p = manager.OrderedPacket(i);
      (p.srcW == 48.0f ? mount : rider) = &p;
    }
    ASSERT_NE(mount, nullptr);
    ASSERT_NE(rider, nullptr);
    EXPECT_FLOAT_EQ(mount->srcU, c.u);
    EXPECT_FLOAT_EQ(mount->srcV, c.v);
    EXPECT_EQ(mount->textureId, CPrincessPlayer::kTexture);
    // Depth is a base plus a tenth of y and a thousandth of x: 10.2 for the mount and 20.2 for the
    // rider, whose base is 10 higher.
    EXPECT_FLOAT_EQ(mount->depth, 0.0f + 100.0f * 0.1f + 200.0f * 0.001f);
    EXPECT_FLOAT_EQ(rider->depth, 10.0f + 100.0f * 0.1f + 200.0f * 0.001f);
  }
}

}  // namespace
