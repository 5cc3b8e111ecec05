// Small helpers: time splitting, string helpers, the text splitter, geometry, the camera clamp, the object list, the ring queue and the ghost reset.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "runtime/util/ArrayCursor.h"
#include "runtime/util/CTextSplitter.h"
#include "runtime/util/CameraClamp.h"
#include "runtime/util/Geometry.h"
#include "runtime/util/GhostRecord.h"
#include "runtime/util/ObjectList.h"
#include "runtime/util/RingQueue.h"
#include "runtime/util/SplitTime.h"
#include "runtime/util/StringUtil.h"

namespace {

TEST(SplitTime, SplitsMinutesSecondsAndFractions) {
  // 61234 ms is one minute, one second and 234 ms. Hundredths and tenths are that same 234 cut
  // down to 23 and 2, not further parts to add and not rounded.
  SplitTimeRecord t = SplitTime(61234);
  EXPECT_EQ(t.minutes, 1);
  EXPECT_EQ(t.seconds, 1);
  EXPECT_EQ(t.milliseconds, 234);
  EXPECT_EQ(t.hundredths, 23);
  EXPECT_EQ(t.tenths, 2);
}

TEST(StringUtil, SkipPrefix) {
  const char* text = "UPDATE:file";
  // The result points into the given text, 7 characters on, so it lasts only as long as that text.
  EXPECT_EQ(SkipPrefix(text, "UPDATE:"), text + 7);
  EXPECT_EQ(SkipPrefix(text, ""), text);
  EXPECT_EQ(SkipPrefix(text, "OTHER:"), nullptr);
  EXPECT_EQ(SkipPrefix("ab", "ab"), nullptr);  // the prefix must be shorter
  EXPECT_EQ(SkipPrefix(nullptr, "a"), nullptr);
  EXPECT_EQ(SkipPrefix(text, nullptr), nullptr);
}

TEST(StringUtil, NullIfDash) {
  EXPECT_EQ(NullIfDash(nullptr), nullptr);
  EXPECT_EQ(NullIfDash(""), nullptr);
  EXPECT_EQ(NullIfDash("-"), nullptr);
  const char* text = "--";
  // Only a single dash stands for nothing. A longer text that starts with one comes back as the
  // same pointer.
  EXPECT_EQ(NullIfDash(text), text);
}

TEST(StringUtil, ReplaceString) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* expected;
  };
  const Case cases[] = {
      {"<A><A>", "<A>", "xy", "xyxy"},
      {"a<A>b<A>c", "<A>", "", "abc"},
      {"aaaa", "aa", "a", "aa"},          // resumes after each replacement
      {"<A>", "<A>", "long!", "<A>"},     // longer than the pattern: nothing
      {"ab", "a", "abc", "ab"},           // longer than the text: nothing
      {"none here", "<A>", "x", "none here"},
      {"abc", "", "x", "abc"},
  };
  for (const Case& c : cases) {
    char buffer[64];
    std::strcpy(buffer, c.text);
    // Works in place. Replacements longer than the pattern are refused, so the text can shrink but
    // never outgrow its buffer.
    ReplaceString(buffer, c.pattern, c.replacement);
    EXPECT_STREQ(buffer, c.expected) << c.text << " / " << c.pattern;
  }
}

TEST(StringUtil, UpperAndStridedSearch) {
  // The literal is split because the hex escape would otherwise swallow the letters a, b and c as
  // further digits.
  char text[] = "bgm_\x83\x76" "abc";
  StrToUpper(text);
  EXPECT_STREQ(text, "BGM_\x83VABC");  // byte by byte, trail bytes included
  struct Row {
    int32_t id;
    char pad[8];
  };
  Row rows[3] = {{5, {}}, {9, {}}, {9, {}}};
  // The stride is the size of the whole row, with the number at its start. Of the two rows holding
  // 9 the first one wins.
  EXPECT_EQ(FindInt32Strided(rows, 3, sizeof(Row), 9), 1);
  EXPECT_EQ(FindInt32Strided(rows, 3, sizeof(Row), 7), -1);
  EXPECT_EQ(ParseInt32("  -42x"), -42);
  // The low 32 bits of the largest 64-bit value are all set, which reads as -1.
  EXPECT_EQ(ParseInt32("99999999999999999999"), -1);  // saturates, then wraps, never undefined
}

TEST(CTextSplitter, SplitsAndCounts) {
  CTextSplitter splitter;
  splitter.SetText("12|34|56");
  EXPECT_EQ(splitter.Split("|"), 3);
  EXPECT_STREQ(splitter.GetToken(0), "12");
  EXPECT_STREQ(splitter.GetToken(2), "56");
  // An index outside the tokens gives null on either side, so callers can probe for optional
  // fields.
  EXPECT_EQ(splitter.GetToken(3), nullptr);
  EXPECT_EQ(splitter.GetToken(-1), nullptr);
  splitter.SetText("");
  // Empty text has no tokens, not one empty token, and those of the earlier split can't be reached
  // any more.
  EXPECT_EQ(splitter.Split("|"), 0);
  EXPECT_EQ(splitter.GetToken(0), nullptr);
}

TEST(CTextSplitter, ParsesNumbers) {
  CTextSplitter splitter;
  splitter.SetText("10|20|30|40|50");
  // The fifth number is ignored.
  RectF rect = splitter.ParseRect("|");
  EXPECT_EQ(rect.left, 10.0f);
  EXPECT_EQ(rect.bottom, 40.0f);
  splitter.SetText("7");
  // Components without a number become zero.
  Vec3 v = splitter.ParseVec3("|");
  EXPECT_EQ(v.x, 7.0f);
  EXPECT_EQ(v.y, 0.0f);
  EXPECT_EQ(v.z, 0.0f);
  splitter.SetText("1,2");
  Vec2 w = splitter.ParseVec2(",");
  EXPECT_EQ(w.y, 2.0f);
}

TEST(CTextSplitter, ParsesColours) {
  struct Case {
    const char* text;
    uint32_t expected;
  };
  const Case cases[] = {
      {"255|128|0|64", 0x40FF8000u},
      {"1|2|3", 0xFF010203u},  // a missing alpha stays opaque
      {"1", 0xFF01FFFFu},
      {"1|2|3|4|5", 0x04010203u},
      {"256|-1|0|0", 0x0000FF00u},  // each number kept to one byte
  };
  CTextSplitter splitter;
  // The text lists red, green, blue and alpha, but the result has alpha on top: 255|128|0|64 packs
  // to 40 FF 80 00. Missing numbers leave their byte at FF, and a fifth is ignored. 256 keeps the
  // byte 00 and -1 keeps FF. The splitter is reused, so nothing may remain from the previous text.
  for (const Case& c : cases) {
    splitter.SetText(c.text);
    EXPECT_EQ(splitter.ParseByte4("|"), c.expected) << c.text;
  }
}

TEST(CTextSplitter, CallerBuffersBoundTheText) {
  char copy[6];
  char work[4];
  CTextSplitter splitter;
  // Each size includes the terminator: 6 bytes keep five characters, 4 bytes keep three. Splitting
  // runs on the work buffer, so the shorter of the two decides how many tokens there are.
  splitter.SetTextBuf(copy, "1|2|3|4|5", work, sizeof copy, sizeof work);
  EXPECT_STREQ(copy, "1|2|3");
  EXPECT_EQ(splitter.Split("|"), 2);  // the work buffer holds "1|2"
  EXPECT_STREQ(splitter.GetToken(1), "2");
}

TEST(Geometry, Directions) {
  struct Case {
    Vec2 v;
    int direction;
  };
  // The axis with the larger amount wins, and y grows downwards. On a tie, as in (1, 1), the
  // vertical direction is taken.
  const Case cases[] = {{{0, 0}, kDirNone}, {{1, 1}, kDirDown}, {{-1, -1}, kDirUp}, {{2, 1}, kDirRight},
                        {{-2, 1}, kDirLeft}, {{0, -3}, kDirUp}};
  for (const Case& c : cases) EXPECT_EQ(GetDirection(c.v), c.direction) << c.v.x << "," << c.v.y;
  EXPECT_FLOAT_EQ(GetDirectionCos(kDirRight), 1.0f);
  EXPECT_FLOAT_EQ(GetDirectionCos(kDirLeft), -1.0f);
  // Up needs a tolerance because the cosine of a quarter turn isn't exactly zero in floating
  // point.
  EXPECT_NEAR(GetDirectionCos(kDirUp), 0.0f, 1e-6f);
  EXPECT_EQ(GetDirectionCos(9), 0.0f);
}

TEST(Geometry, RectanglesAndRanges) {
  EXPECT_TRUE(RectsIntersect(0, 0, 10, 10, 10, 10, 20, 20));  // touching counts
  EXPECT_FALSE(RectsIntersect(0, 0, 10, 10, 11, 0, 20, 10));
  EXPECT_TRUE(PointInRect({10, 0}, {0, 0, 10, 10}));
  EXPECT_FALSE(PointInRect({10.5f, 0}, {0, 0, 10, 10}));
  EXPECT_TRUE(InRange2(0, 10, 10, 5, 5));
  EXPECT_FALSE(InRange2(0, 10, 10, 11, 5));
}

TEST(Geometry, VectorsAndDistances) {
  float distance = 0;
  // The 3-4-5 triangle gives an exact 5, which shows that the limit itself counts as within. The
  // distance output may be null.
  EXPECT_TRUE(IsWithinDistance({0, 0}, {3, 4}, 5.0f, &distance));
  EXPECT_EQ(distance, 5.0f);
  EXPECT_FALSE(IsWithinDistance({0, 0}, {3, 4}, 4.9f, nullptr));
  Vec2 out;
  // The length is about 224, below the dead zone of 400, so the result is zero. The next vector is
  // 1000 long and is scaled to length 1.
  NormalizeWithDeadZone({100, 200}, &out, 400.0f);
  EXPECT_EQ(out.x, 0.0f);
  NormalizeWithDeadZone({600, 800}, &out, 400.0f);
  EXPECT_FLOAT_EQ(out.x, 0.6f);
  // With no dead zone a zero vector must still give zero instead of dividing by its length.
  NormalizeWithDeadZone({0, 0}, &out, 0.0f);
  EXPECT_EQ(out.y, 0.0f);
  Vec2 v{2, 0};
  RotateVec2(true, &v, 1.5707964f);
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  EXPECT_NEAR(v.y, -2.0f, 1e-5f);
  EXPECT_EQ(SnapToGrid(37.9f, 16), 32);
  // Rounds towards zero: rounding down would give -8. A grid size of 0 leaves the whole number
  // without dividing.
  EXPECT_EQ(SnapToGrid(-5.5f, 4), -4);
  EXPECT_EQ(SnapToGrid(5.0f, 0), 5);
}

TEST(CameraClamp, SmallViewStaysInsideTheMap) {
  Vec2 out;
  // 240 and 135 are half the view, and the result is its top left corner. 100 - 240 is negative
  // and is held at 0.
  ClampCameraInMap({1000, 500}, &out, 100, 100, 240, 135, true);
  EXPECT_EQ(out.x, 0.0f);
  EXPECT_EQ(out.y, 0.0f);
  // The corner goes no further than 1000 - 480 = 520 and 500 - 270 = 230.
  ClampCameraInMap({1000, 500}, &out, 990, 490, 240, 135, true);
  EXPECT_EQ(out.x, 520.0f);
  EXPECT_EQ(out.y, 230.0f);
  ClampCameraInMap({300, 200}, &out, 500, 500, 240, 135, true);  // smaller than the view
  EXPECT_EQ(out.x, 0.0f);
}

TEST(CameraClamp, LargeViewCentresNarrowMapsAndRemembersTheTarget) {
  Vec2 out;
  // The corner is held at 3000 - 1280 = 1720 and 1000 - 720 = 280.
  ClampCameraInMap({3000, 1000}, &out, 3000, 2000, 640, 360, false);
  EXPECT_EQ(out.x, 1720.0f);
  EXPECT_EQ(out.y, 280.0f);
  float x = 0, y = 0;
  GetLastCameraTarget(&x, &y);
  // The remembered target is the corner before clamping: 3000 - 640 and 2000 - 360.
  EXPECT_EQ(x, 2360.0f);
  EXPECT_EQ(y, 1640.0f);
  // 1000 wide: the corner may lie between -140 and 140.
  ClampCameraInMap({1000, 1000}, &out, 0, 360, 640, 360, false);
  EXPECT_EQ(out.x, -140.0f);
  ClampCameraInMap({1000, 1000}, &out, 1000, 360, 640, 360, false);
  EXPECT_EQ(out.x, 140.0f);
}

TEST(ObjectList, PushAndRemoveKeepEndsAndCount) {
  ObjectList list;
  std::array<ObjectListNode, 3> nodes;
  // Pushing to the front leaves the nodes in the order 2, 1, 0. The list only links them, so they
  // stay the caller's and must outlive it.
  for (ObjectListNode& node : nodes) ObjectList::PushFront(&list, &node);
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.head, &nodes[2]);
  EXPECT_EQ(list.tail, &nodes[0]);
  // The removals take a middle node, then the tail, then the only one left, since each case mends
  // different links.
  ObjectList::Remove(&nodes[1], &list);
  EXPECT_EQ(nodes[2].next, &nodes[0]);
  EXPECT_EQ(nodes[0].prev, &nodes[2]);
  ObjectList::Remove(&nodes[0], &list);
  EXPECT_EQ(list.tail, &nodes[2]);
  ObjectList::Remove(&nodes[2], &list);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.count, 0);
}

TEST(RingQueue, GrowingWhileWrappedKeepsTheOrder) {
  // Heads at different places in the block when it fills and grows.
  for (int drained : {0, 1, 7, 15}) {
    RingQueue<int> queue;
    // Filling and draining moves the head forward without leaving elements. The value -1 would
    // give away a stale slot if it turned up later.
    for (int i = 0; i < drained; ++i) queue.push_back(-1);
    for (int i = 0; i < drained; ++i) queue.pop_front();
    for (int i = 0; i < 40; ++i) queue.push_back(i);
    ASSERT_EQ(queue.size(), 40u) << drained;
    EXPECT_EQ(queue.front(), 0) << drained;
    EXPECT_EQ(queue.back(), 39) << drained;
    // Reading by index and then popping checks the order in two ways after the growth.
    for (int i = 0; i < 40; ++i) {
      EXPECT_EQ(queue[static_cast<size_t>(i)], i) << drained;
    }
    for (int i = 0; i < 40; ++i) {
      ASSERT_EQ(queue.front(), i) << drained;
      queue.pop_front();
    }
    EXPECT_TRUE(queue.empty());
  }
}

TEST(RingQueue, ATopUpAndDrainEachFrameKeepsTheBlock) {
  RingQueue<int> queue;
  for (int i = 0; i < 32; ++i) queue.push_back(i);
  const size_t room = queue.capacity();
  for (int frame = 0; frame < 1000; ++frame) {
    ASSERT_EQ(queue.front(), frame);
    // Popping before pushing keeps the size at 32 or below, so the block never needs more room.
    queue.pop_front();
    queue.push_back(frame + 32);
  }
  EXPECT_EQ(queue.capacity(), room);
  queue.clear();
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(queue.capacity(), room);
  queue.push_back(7);
  EXPECT_EQ(queue.front(), 7);
  EXPECT_EQ(queue.back(), 7);
}

TEST(ArrayCursor, StartsAtTheArray) {
  std::array<int, 4> values{};
  ArrayCursor<int> cursor;
  // Set to another value first, to show that Init rewinds the cursor.
  cursor.index = 3;
  ArrayCursor<int>::Init(&cursor, values);
  EXPECT_EQ(cursor.base, values.data());
  EXPECT_EQ(cursor.index, 0);
  EXPECT_EQ(cursor.count, 4);
}

// The callback is a lambda without captures, so it can only count in a global.
int g_resets = 0;

TEST(GhostRecord, ResetClearsAndNotifiesTheStorage) {
  GhostRecord record{4, 5};
  // At first no callback is installed, and the reset must still clear the record.
  ResetGhostRecord(&record);
  EXPECT_EQ(record.first, 0);
  SetGhostPlaybackReset([] { ++g_resets; });
  record = {1, 2};
  ResetGhostRecord(&record);
  EXPECT_EQ(record.second, 0);
  EXPECT_EQ(g_resets, 1);
  // Removes the callback so that later resets don't count here.
  SetGhostPlaybackReset(nullptr);
}

}  // namespace
