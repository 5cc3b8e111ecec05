// The princess movement scripts: what a text parses to, and how enemies walk, wait, turn and change speed by them frame after frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modes/princess/units/CPrincessAML.h"

namespace {

struct ParseCase {
  const char* name;
  std::string text;
  std::vector<AmlOp> ops;
};

std::string Repeat(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

std::vector<AmlOp> RepeatOp(AmlOp op, int times) { return std::vector<AmlOp>(static_cast<size_t>(times), op); }

std::vector<AmlOp> Then(std::vector<AmlOp> ops, AmlOp op) {
  ops.push_back(op);
  return ops;
}

class AmlParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(AmlParseTest, TextGivesItsOps) {
  const ParseCase& c = GetParam();
  CPrincessAML script(c.text);
  ASSERT_EQ(script.Ops().size(), c.ops.size());
  for (size_t i = 0; i < c.ops.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(script.Ops()[i].letter, c.ops[i].letter);
    EXPECT_EQ(script.Ops()[i].bare, c.ops[i].bare);
    EXPECT_FLOAT_EQ(script.Ops()[i].value, c.ops[i].value);
  }
  EXPECT_EQ(script.FramesLeft(), 0);
  EXPECT_EQ(script.MoveSign(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AmlParseTest,
    testing::Values(
        ParseCase{"Square", "F40L90F40R", {{0, 'F', 40}, {0, 'L', 90}, {0, 'F', 40}, {1, 'R', 0}}},
        ParseCase{"SignIsSkippedNotApplied", "F-10L+5", {{0, 'F', 10}, {0, 'L', 5}}},
        ParseCase{"LoneSignMakesANumberlessOpNonBare", "R-", {{0, 'R', 0}}},
        ParseCase{"Fraction", "F0.5Q1.25", {{0, 'F', 0.5f}, {0, 'Q', 1.25f}}},
        ParseCase{"SecondPointShiftsTheNextDigitFurther", "F1..5", {{0, 'F', 1.05f}}},
        ParseCase{"DigitsAfterThePointKeepShrinking", "S2.125", {{0, 'S', 2.125f}}},
        ParseCase{"BlankIsATokenOfItsOwn", "F 2", {{1, 'F', 0}, {0, ' ', 2}}},
        ParseCase{"LettersBackToBackAreBare", "LLX", {{1, 'L', 0}, {1, 'L', 0}, {1, 'X', 0}}},
        ParseCase{"ASignCanBeALetter", "+5", {{0, '+', 5}}},
        ParseCase{"EmbeddedNulEndsTheText", std::string("F1\0L2", 5), {{0, 'F', 1}}},
        ParseCase{"EmptyTextHasNoOps", "", {}},
        // 128 bytes with no end: the token open at the last byte is dropped.
        ParseCase{"FullFieldDropsTheOpenToken", Repeat("F1", 64), RepeatOp({0, 'F', 1}, 63)},
        ParseCase{"FullFieldKeepsWhatTheLastLetterClosed", Repeat("F1", 63) + "RR",
                  Then(RepeatOp({0, 'F', 1}, 63), {1, 'R', 0})},
        ParseCase{"NothingPastTheFieldIsRead", Repeat("F1", 64) + "L90", RepeatOp({0, 'F', 1}, 63)},
        ParseCase{"LetterOnTheLastByteIsDropped", Repeat("W", 128), RepeatOp({1, 'W', 0}, 127)},
        ParseCase{"SignOnTheLastByteLeavesTheTokenOpen", Repeat("W", 127) + "-", RepeatOp({1, 'W', 0}, 126)}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// An enemy at a point, walking by a script.
struct Walker {
  PrincessAmlState state;
  Vec2 position;
  explicit Walker(float speed) { state.speed = speed; }
  bool Step(CPrincessAML& script) {
    Vec2 delta;
    const bool moved = script.Step(state, delta);
    position.x += delta.x;
    position.y += delta.y;
    return moved;
  }
  // Frames in which the step reported a move.
  int Run(CPrincessAML& script, int frames) {
    int moved = 0;
    for (int i = 0; i < frames; ++i) moved += Step(script) ? 1 : 0;
    return moved;
  }
};

constexpr float kNear = 1e-3f;

void ExpectAt(const Vec2& actual, float x, float y) {
  EXPECT_NEAR(actual.x, x, kNear);
  EXPECT_NEAR(actual.y, y, kNear);
}

TEST(AmlStepTest, ASingleTimedOpRunsOnceAndNeverAgain) {
  CPrincessAML script("F40");
  Walker w(1.5f);
  EXPECT_EQ(w.Run(script, 40), 40);
  ExpectAt(w.position, 60.0f, 0.0f);
  EXPECT_EQ(w.Run(script, 100), 0) << "the pass comes straight back to the op it started from";
  ExpectAt(w.position, 60.0f, 0.0f);
  EXPECT_EQ(w.state.cursor, 0);
}

TEST(AmlStepTest, SquareWalkGoesRoundForEver) {
  // Turns are in hundredths of a degree: a quarter turn is 9000.
  CPrincessAML script("F40L9000F40L9000F40L9000F40L9000");
  Walker w(1.0f);
  const struct {
    int frames;
    float x;
    float y;
  } corners[] = {{40, 40, 0}, {40, 40, -40}, {40, 0, -40}, {40, 0, 0}, {40, 40, 0}, {120, 0, 0}};
  for (const auto& c : corners) {
    EXPECT_EQ(w.Run(script, c.frames), c.frames);
    ExpectAt(w.position, c.x, c.y);
  }
}

TEST(AmlStepTest, EachPassStopsAtTheNextTimedOp) {
  // Four legs of 40 frames, the heading turned by 0.9 degrees between them
  // in the frame the next leg starts.
  CPrincessAML script("F40L90F40L90F40L90F40L90");
  Walker w(1.0f);
  float angle = 0.0f;
  Vec2 expected;
  for (int leg = 0; leg < 6; ++leg) {
    EXPECT_EQ(w.Run(script, 40), 40);
    expected.x += 40.0f * std::cos(angle);
    expected.y -= 40.0f * std::sin(angle);
    angle += 90.0f * kPrincessHundredthDegree;
  }
  EXPECT_NEAR(w.position.x, expected.x, 0.02f);
  EXPECT_NEAR(w.position.y, expected.y, 0.02f);
}

TEST(AmlStepTest, TurnWithoutASecondTimedOpSpinsInPlace) {
  CPrincessAML script("F40L9000");
  Walker w(1.0f);
  w.Run(script, 40);
  const struct {
    float hx;
    float hy;
  } headings[] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
  for (const auto& h : headings) {
    EXPECT_FALSE(w.Step(script));
    ExpectAt(w.state.heading, h.hx, h.hy);
  }
  ExpectAt(w.position, 40.0f, 0.0f);
}

TEST(AmlStepTest, OneFrameOfOpsAndMotion) {
  // Each script runs one frame from a fresh enemy of speed 2 heading right.
  const struct {
    const char* text;
    bool moved;
    float dx;
    float dy;
    float speed;
    float hx;
    float hy;
  } cases[] = {
      {"F0.5R9000F1", true, 0, 2, 2, 0, 1},      // a frame count under 1 gives way in the same frame
      {"C9000LF1", true, 0, -2, 2, 0, -1},       // a bare L turns by the stored step: up on screen
      {"C9000RF1", true, 0, 2, 2, 0, 1},         // and a bare R down
      {"L4500F1", true, 1.41421f, -1.41421f, 2, 0.70711f, -0.70711f},
      {"B3", true, -2, 0, 2, 1, 0},              // backwards
      {"Q2S5W1", false, 0, 0, 0, 1, 0},          // speed 4 then never below 0
      {"Q1.5F1", true, 3.5f, 0, 3.5f, 1, 0},
      {"XF1", true, 2, 0, 2, 1, 0},              // an unknown letter does nothing
      {"f9F1", true, 2, 0, 2, 1, 0},             // letters are upper case
      {"W30", false, 0, 0, 2, 1, 0},
      {"", false, 0, 0, 2, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CPrincessAML script(c.text);
    PrincessAmlState state;
    state.speed = 2.0f;
    Vec2 delta;
    EXPECT_EQ(script.Step(state, delta), c.moved);
    ExpectAt(delta, c.dx, c.dy);
    EXPECT_NEAR(state.speed, c.speed, kNear);
    ExpectAt(state.heading, c.hx, c.hy);
  }
}

TEST(AmlStepTest, WaitHoldsTheEnemyThenTheScriptGoesOn) {
  CPrincessAML script("W30F2");
  Walker w(1.0f);
  EXPECT_EQ(w.Run(script, 30), 0);
  ExpectAt(w.position, 0.0f, 0.0f);
  EXPECT_TRUE(w.Step(script));
  EXPECT_TRUE(w.Step(script));
  EXPECT_FALSE(w.Step(script)) << "back at the wait";
  ExpectAt(w.position, 2.0f, 0.0f);
}

TEST(AmlStepTest, SpeedChangesTakeEffectBetweenTimedOps) {
  CPrincessAML script("Q2W1S5W1Z7.5");
  Walker w(1.0f);
  w.Step(script);
  EXPECT_FLOAT_EQ(w.state.speed, 3.0f);
  w.Step(script);
  EXPECT_FLOAT_EQ(w.state.speed, 0.0f);
  w.Step(script);
  EXPECT_FLOAT_EQ(w.state.homingLimit, 7.5f);
  EXPECT_FLOAT_EQ(w.state.speed, 2.0f) << "the pass went round to Q2 and stopped at the first wait";
}

TEST(AmlStepTest, TwoEnemiesOfOneUnitShareTheFramesLeft) {
  CPrincessAML script("F40");
  Walker a(1.0f);
  Walker b(1.0f);
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(a.Step(script));
    EXPECT_TRUE(b.Step(script));
  }
  EXPECT_EQ(script.FramesLeft(), 0);
  ExpectAt(a.position, 20.0f, 0.0f);
  ExpectAt(b.position, 20.0f, 0.0f);
  EXPECT_EQ(b.state.cursor, PrincessAmlState::kNoCursor) << "b never had to move its cursor";
  // b's first pass of its own starts the op again, for both of them.
  EXPECT_TRUE(b.Step(script));
  EXPECT_EQ(script.FramesLeft(), 39);
  EXPECT_TRUE(a.Step(script));
  EXPECT_EQ(script.FramesLeft(), 38);
  ExpectAt(a.position, 21.0f, 0.0f);
}

TEST(AmlStepTest, StrangeStateStaysSafe) {
  // A cursor from a longer script is no position in this one: it starts over.
  CPrincessAML script("F2L90");
  PrincessAmlState state;
  state.speed = 1.0f;
  state.cursor = 57;
  Vec2 delta;
  EXPECT_TRUE(script.Step(state, delta));
  EXPECT_EQ(state.cursor, 0);
  // A frame count too long for 32 bits holds the enemy's op for good.
  CPrincessAML endless("F99999999999999999999");
  PrincessAmlState walker;
  walker.speed = 1.0f;
  Vec2 d;
  EXPECT_TRUE(endless.Step(walker, d));
  EXPECT_EQ(endless.FramesLeft(), INT32_MAX - 1);
  // Turns-only scripts apply one pass a frame and never move.
  CPrincessAML turns("L9000R9000C100");
  PrincessAmlState spinner;
  spinner.speed = 1.0f;
  for (int i = 0; i < 5; ++i) {
    Vec2 none;
    EXPECT_FALSE(turns.Step(spinner, none));
  }
  ExpectAt(spinner.heading, 1.0f, 0.0f);
  EXPECT_EQ(spinner.cursor, 0);
}

}  // namespace
