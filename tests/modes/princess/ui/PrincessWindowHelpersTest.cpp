// Tests of the princess windows' shared helpers: a number written into a window's child, and the hop of a bouncing effect record.
#include <gtest/gtest.h>

#include <vector>

#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/ui/PrincessWindowNodes.h"
#include "runtime/ui/design/CUIFont.h"
#include "tests/runtime/ui/design/DesignFixture.h"

namespace princess_window_helpers_test {
namespace {

using namespace designtest;

constexpr const char* kCounter = "PrincessTestCounter";

class PrincessWindowNumberTest : public DesignTest {
 protected:
  PrincessWindowNumberTest() {
    UIDesignTableWriter table;
    table.AddRoot(kCounter);
    table.AddChild(kCounter, "Gold", kUIKindFont, {"0|0|1", "100", kWhite, "", "-"});
    AddDesignTable("UI_PrincessCounter.dat", table);
    Load();
  }
  static const char* Text() {
    auto* font = dynamic_cast<CUIFont*>(FindUIChild(kCounter, "Gold"));
    return font != nullptr ? font->Text() : nullptr;
  }
};

TEST_F(PrincessWindowNumberTest, TheNumberIsWrittenRightAlignedInEightPlaces) {
  CBaseUI* window = OpenUIWindow(kCounter, true);
  ASSERT_NE(window, nullptr);
  struct Case {
    uint32_t number;
    const char* text;
  };
  for (const Case& c : {Case{0, "       0"}, Case{1234, "    1234"}, Case{99999999, "99999999"},
                        Case{4294967295u, "4294967295"}}) {
    SetWindowNumber(window, "Gold", c.number);
    EXPECT_STREQ(Text(), c.text);
  }
  SetWindowNumber(window, "NoSuchChild", 5);
  SetWindowNumber(nullptr, "Gold", 5);
  SetWindowNumber(window, nullptr, 5);
  EXPECT_STREQ(Text(), "4294967295") << "nothing written without a window or child";
}

// From the ground: off at once at -8, rising and falling back at 0.5 a frame
// to land after 32 frames, then 60 frames at rest before the next leap.
TEST(PrincessBounceTest, TheRecordLeapsLandsRestsAndLeapsAgain) {
  PrincessEffect effect;
  effect.fallSpeed = -8.0f;
  std::vector<int> landings;
  float highest = 0.0f;
  for (int frame = 0; frame < 200; ++frame) {
    const bool wasAirborne = effect.height < 0.0f;
    EXPECT_FALSE(BounceCallback(nullptr, &effect)) << "never ends the record";
    highest = std::min(highest, effect.height);
    EXPECT_FLOAT_EQ(effect.y, 240.0f + effect.height);
    EXPECT_EQ(effect.src.x, effect.height < 0.0f ? 0.0f : 64.0f) << frame;
    if (wasAirborne && effect.height >= 0.0f) landings.push_back(frame);
  }
  EXPECT_FLOAT_EQ(highest, -8.0f - 7.5f - 7.0f - 6.5f - 6.0f - 5.5f - 5.0f - 4.5f - 4.0f - 3.5f - 3.0f - 2.5f - 2.0f -
                               1.5f - 1.0f - 0.5f);
  ASSERT_EQ(landings.size(), 2u);
  EXPECT_EQ(landings[1] - landings[0], 32 + 61) << "a flight, the rest and the frame it leaves";
  EXPECT_FALSE(BounceCallback(nullptr, nullptr));
}

}  // namespace
}  // namespace princess_window_helpers_test
