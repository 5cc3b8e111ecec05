// The knight's guide texts: lines cut at line breaks into three text slots, long texts cut to their buffer, missing ones cleared, in the trap-making night and the result alike.
#include "modes/knight/root/KnightGuide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/knight/result/CKnightResult.h"
#include "runtime/text/CFontDevice.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/support/ScreenTexts.h"

namespace {

constexpr int kFirstSlot = 1;

class KnightGuideTest : public doritest::DoriFixture {
 protected:
  // What an earlier guide left in the slots.
  void FillSlots() {
    for (int n = 0; n < knightguide::kLines; ++n) global_->fontDevice->SetText(0, kFirstSlot + n, "old", 0, 4, 0.0f, 0.0f);
  }
  std::vector<std::string> Slots() const {
    std::vector<std::string> texts;
    for (int n = 0; n < knightguide::kLines; ++n) texts.push_back(hgtest::SlotText(*global_->fontDevice, kFirstSlot + n));
    return texts;
  }
};

struct GuideCase {
  const char* what;
  const char* text;  // null: the list has no such row
  std::vector<std::string> lines;
};

TEST_F(KnightGuideTest, TheTextIsCutIntoAtMostThreeSlotLines) {
  const std::string longLine(200, 'a');
  const std::string longText = longLine + "\nsecond";
  const GuideCase cases[] = {
      {"two lines", "Set a scarecrow\nto lure the enemy.", {"Set a scarecrow", "to lure the enemy."}},
      {"one line", "Build a fence", {"Build a fence"}},
      {"more lines than slots", "one\ntwo\nthree\nfour", {"one", "two", "three"}},
      {"blank lines", "\n\nthird", {"", "", "third"}},
      {"empty text", "", {}},
      {"missing row", nullptr, {}},
      {"longer than the buffer", longText.c_str(), {std::string(knightguide::kSize - 1, 'a')}},
  };
  for (const GuideCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text != nullptr) {
      SettingTexts({{"FENCE_GUIDE", c.text}});
    } else {
      SettingTexts({{"OTHER_GUIDE", "not this one"}});
    }
    FillSlots();
    knightguide::GuideText guide;
    EXPECT_EQ(guide.Show("FENCE_GUIDE", kFirstSlot), static_cast<int>(c.lines.size()));
    std::vector<std::string> shown(knightguide::kLines);
    for (size_t n = 0; n < c.lines.size(); ++n) {
      ASSERT_NE(guide.Line(static_cast<int>(n)), nullptr);
      EXPECT_EQ(guide.Line(static_cast<int>(n)), c.lines[n]);
      shown[n] = c.lines[n];
    }
    EXPECT_EQ(guide.Line(static_cast<int>(c.lines.size())), nullptr);
    EXPECT_EQ(Slots(), shown) << "the slots past the lines are cleared";
  }
}

TEST_F(KnightGuideTest, TheResultClearsTheSlotsForAMissingGuide) {
  SettingTexts({{"SCARECROW_GUIDE", "Set a scarecrow\nto lure the enemy."}});
  FillSlots();
  CKnightResult::ShowTrapGuide(0);
  EXPECT_EQ(Slots(), (std::vector<std::string>{"Set a scarecrow", "to lure the enemy.", ""}));
  // The meat guide is not in the list: no "(null)" or stale line stays.
  FillSlots();
  CKnightResult::ShowTrapGuide(2);
  EXPECT_EQ(Slots(), (std::vector<std::string>(knightguide::kLines)));
}

}  // namespace
