// The gallery's rules without the running game: visible entries and paging, the completion, the list window, the money's objects, the falling objects and the entries' text fields.
#include "frontend/GalleryCategory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frontend/CGalleryMenu.h"
#include "frontend/COIN_OBJECT.h"
#include "runtime/save/SaveData.h"
#include "runtime/tables/GalleryFlags.h"
#include "runtime/tables/SettingList.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/GalleryListWriter.h"

namespace {

using hgtools::GalleryListWriter;

// Each test gets a fresh save. The set number given to Unlock picks the flags of one category: in
// a gallery list it is the category's position, and for a lone GalleryCategory it is the second
// constructor argument.
class GalleryRulesTest : public ::testing::Test {
 protected:
  // A category of count normal entries numbered by row; kinds patched by the test.
  std::vector<GalleryEntry> Entries(int count) {
    std::vector<GalleryEntry> rows;
    for (int i = 0; i < count; ++i) rows.push_back(GalleryListWriter::Entry(i, "E" + std::to_string(i), 0, "c", ""));
    return rows;
  }
  // Adds bits to those already set; nothing here clears one, so a test that needs clear flags
  // again must replace save_.
  void Unlock(int set, std::initializer_list<int> bits) {
    for (int bit : bits) GalleryFlags::Set(*save_, set, bit);
  }

  // A gallery list of these categories, each table in its own list.
  static std::unique_ptr<SettingList> ListOf(const std::vector<std::vector<GalleryEntry>>& categories) {
    auto list = std::make_unique<SettingList>();
    for (const auto& rows : categories) {
      // A new writer for each category is why the bytes are taken from category 0 further down,
      // whatever the category's place in the list.
      GalleryListWriter writer;
      writer.AddCategory("Gal.dat");
      for (const GalleryEntry& entry : rows) writer.Add(entry);
      auto table = std::make_unique<CCscvTable>();
      table->Storage().Assign(hgtools::ContainerWriter().Add("gal", "", writer.CategoryBytes(0)).Bytes());
      // The rows go through the table's real loading, so the rules are tested on entries read back
      // from packed bytes and not on the vectors themselves.
      EXPECT_TRUE(table->Load("Gal.dat"));
      list->subTables.push_back(std::move(table));
    }
    // The count is a field of its own beside subTables and has to be set to match it.
    list->count = static_cast<int>(categories.size());
    return list;
  }

  std::unique_ptr<SaveData> save_ = std::make_unique<SaveData>();
};

TEST_F(GalleryRulesTest, CompletionCountsOnlyNormalEntries) {
  std::vector<GalleryEntry> first = Entries(4);
  first[0].kind = GalleryEntry::kAlwaysOpen;
  first[3].kind = GalleryEntry::kNotCounted;
  std::vector<GalleryEntry> second = Entries(3);
  // The two empty categories must add nothing. Counted are rows 1 and 2 of the first category and
  // all three of the second, 5 in all.
  const auto list = ListOf({first, second, {}, Entries(0)});
  Unlock(0, {0, 1, 3});
  Unlock(1, {2});
  // Of the four bits set, those of rows 0 and 3 belong to kinds left out of the count. Row 1 of
  // the first category and row 2 of the second remain: 2 of 5, or 40 percent.
  GalleryCompletion completion = GalleryCompletion::Of(list.get(), *save_);
  EXPECT_EQ(completion.counted, 5);
  EXPECT_EQ(completion.unlocked, 2);
  EXPECT_EQ(completion.percent, 40);
  EXPECT_FALSE(completion.Complete());
  Unlock(0, {2});
  Unlock(1, {0, 1});
  completion = GalleryCompletion::Of(list.get(), *save_);
  EXPECT_EQ(completion.percent, 100);
  EXPECT_TRUE(completion.Complete());
}

// Whole-number percentages whose double quotient falls just below them.
TEST_F(GalleryRulesTest, ThePercentageIsExactWhereADoubleWouldCutItShort) {
  struct Case {
    int counted;
    int unlocked;
    int percent;
  };
  // 29 of 50 is 2900 / 50 = 58 in whole numbers, but 29 / 50 as a double times 100 lands just
  // under 58 and would be cut to 57. The last case, 2 of 3, shows that a true fraction is rounded
  // down: 66, not 67.
  for (const Case c : {Case{50, 29, 58}, Case{50, 1, 2}, Case{25, 7, 28}, Case{100, 57, 57}, Case{3, 2, 66}}) {
    SCOPED_TRACE(testing::Message() << c.unlocked << " of " << c.counted);
    // Without a new save the 29 bits of the first case would still be set in the second, which
    // expects 1 of 50.
    save_ = std::make_unique<SaveData>();
    for (int bit = 0; bit < c.unlocked; ++bit) Unlock(0, {bit});
    const auto list = ListOf({Entries(c.counted)});
    EXPECT_EQ(GalleryCompletion::Of(list.get(), *save_).percent, c.percent);
  }
}

TEST_F(GalleryRulesTest, NothingCountedIsZeroPercentAndNotComplete) {
  std::vector<GalleryEntry> rows = Entries(2);
  rows[0].kind = GalleryEntry::kAlwaysOpen;
  rows[1].kind = GalleryEntry::kNotCounted;
  // Three ways to have nothing to count: a list with only excluded kinds, a list without
  // categories, and a null list. None may divide by the zero count, and 0 of 0 must not pass as
  // complete. The loop takes references because the list pointers can't be copied.
  for (const auto& list : {ListOf({rows}), ListOf({}), std::unique_ptr<SettingList>()}) {
    const GalleryCompletion completion = GalleryCompletion::Of(list.get(), *save_);
    EXPECT_EQ(completion.counted, 0);
    EXPECT_EQ(completion.percent, 0);
    EXPECT_FALSE(completion.Complete());
  }
}

// Rows 1 and 2 are visible through their bits in set 1, row 4 through its kind without any bit.
// Rows 0, 3 and 5 are hidden and must be stepped over.
TEST_F(GalleryRulesTest, PagingWrapsOverVisibleEntriesAndEndsWithoutThem) {
  std::vector<GalleryEntry> rows = Entries(6);
  rows[4].kind = GalleryEntry::kAlwaysOpen;
  Unlock(1, {1, 2});
  const GalleryCategory category(rows, 1, save_.get());
  EXPECT_EQ(category.StepVisible(1, +1), 2);
  EXPECT_EQ(category.StepVisible(2, +1), 4);
  EXPECT_EQ(category.StepVisible(4, +1), 1) << "wraps past the end";
  EXPECT_EQ(category.StepVisible(1, -1), 4) << "wraps before the start";
  // 40 modulo 6 rows is 4; the step then passes the hidden rows 5 and 0 and stops at 1.
  EXPECT_EQ(category.StepVisible(40, +1), 1) << "a start outside the rows is taken modulo";

  std::vector<GalleryEntry> lone = Entries(5);
  lone[3].kind = GalleryEntry::kAlwaysOpen;
  // The search goes through 2, 1, 0 and 4 and tries the starting row last, so a lone visible entry
  // is found again instead of giving -1.
  EXPECT_EQ(GalleryCategory(lone, 2, save_.get()).StepVisible(3, -1), 3) << "the only visible entry again";

  // Nothing visible, or no entry at all: the search ends at once.
  EXPECT_EQ(GalleryCategory(Entries(7), 3, save_.get()).StepVisible(0, +1), -1);
  // With no rows there is nothing to take the start modulo of, so the empty category has to be
  // answered before that division.
  EXPECT_EQ(GalleryCategory({}, 0, save_.get()).StepVisible(0, -1), -1);
  EXPECT_EQ(GalleryCategory({}, 0, save_.get()).Row(0), nullptr);
}

TEST_F(GalleryRulesTest, OpeningUsesTheEntryNumberAndShowingTheRow) {
  std::vector<GalleryEntry> rows = Entries(3);
  // Row and number now differ: bit 1 decides whether the row is shown, bit 7 whether it can be
  // opened.
  rows[1].number = 7;
  Unlock(0, {1});
  const GalleryCategory category(rows, 0, save_.get());
  EXPECT_TRUE(category.Visible(1));
  EXPECT_FALSE(category.Openable(1)) << "bit 7 is still clear";
  Unlock(0, {7});
  EXPECT_TRUE(category.Openable(1));
  rows[2].number = -3;
  EXPECT_FALSE(category.Openable(2));
  EXPECT_FALSE(category.Visible(3));
}

// Fit repairs a cursor and top kept from another list, and Move steps the cursor with wrapping.
// The window shows ten rows, so the largest top is the row count less ten, or 0 for shorter lists.
TEST(GalleryListWindowTest, FitsTheWindowAndWrapsTheCursor) {
  using Window = CGalleryMenu::ListWindow;
  struct Case {
    const char* name;
    Window before;
    int rows;
    Window after;
  };
  const Case cases[] = {
      {"a long list scrolled to its end changes to a ten-row one", {14, 5}, 10, {9, 0}},
      {"long to short: the short list's last entry", {11, 2}, 4, {3, 0}},
      {"long at the top to short: the last entry", {8, 0}, 5, {4, 0}},
      {"a short list keeps its top at 0 and its cursor", {2, 0}, 5, {2, 0}},
      {"a long list inside its window stays", {12, 4}, 14, {12, 4}},
      {"no rows", {3, 2}, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window window = c.before;
    // The result tells whether there is a row to point at; with no rows the window is still reset
    // to 0, 0.
    EXPECT_EQ(window.Fit(c.rows), c.rows > 0);
    EXPECT_EQ(window.cursor, c.after.cursor);
    EXPECT_EQ(window.top, c.after.top);
  }

  Window window{0, 0};
  EXPECT_TRUE(window.Move(-1, 14));
  EXPECT_EQ(window.cursor, 13);
  // 14 rows less the ten shown gives top 4, which makes row 13 the last visible one.
  EXPECT_EQ(window.top, 4) << "the window follows the cursor to the end";
  EXPECT_TRUE(window.Move(+1, 14));
  EXPECT_EQ(window.cursor, 0);
  EXPECT_EQ(window.top, 0);
  Window shortList{4, 0};
  EXPECT_TRUE(shortList.Move(+1, 5));
  EXPECT_EQ(shortList.cursor, 0);
  EXPECT_EQ(shortList.top, 0);
  EXPECT_FALSE(shortList.Move(+1, 0)) << "no rows: nothing moves and nothing divides";
  Window lone{0, 0};
  // In a one-row list the cursor wraps onto itself, which is reported as no movement.
  EXPECT_FALSE(lone.Move(+1, 1));
}

TEST(GalleryMoneyTest, SplitsTheMoneyIntoObjectsAndTheGoddess) {
  struct Case {
    uint64_t money;
    CGalleryMenu::MoneySplit split;
    int goddess;
    const char* shown;
  };
  // A coin stands for 1,000, a dollar for 100,000, a ruby for 1,000,000 and the single statue for
  // 10,000,000 or more. The cases sit on both sides of the limits. The last one shows the cap:
  // plain remainders of that sum would give 7 rubies, 8 dollars and 90 coins, not the full 9, 9
  // and 99.
  const Case cases[] = {
      {0, {0, 0, 0, 0}, 0, "                 0G"},
      {99'999, {0, 0, 0, 99}, 0, "             99999G"},
      {100'000, {0, 0, 1, 0}, 1, "            100000G"},
      {999'999, {0, 0, 9, 99}, 1, "            999999G"},
      {1'000'000, {0, 1, 0, 0}, 2, "           1000000G"},
      {99'999'999, {1, 9, 9, 99}, 2, "          99999999G"},
      {1'234'567'890'123ull, {1, 9, 9, 99}, 2, "     1234567890123G"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    const CGalleryMenu::MoneySplit split = CGalleryMenu::SplitMoney(c.money);
    EXPECT_EQ(split.statues, c.split.statues);
    EXPECT_EQ(split.rubies, c.split.rubies);
    EXPECT_EQ(split.dollars, c.split.dollars);
    EXPECT_EQ(split.coins, c.split.coins);
    // The fullest split is 1 + 9 + 9 + 99 = 118 objects, which the menu's object count must hold.
    EXPECT_LE(split.statues + split.rubies + split.dollars + split.coins, CGalleryMenu::kObjects);
    EXPECT_EQ(CGalleryMenu::GoddessLevel(c.money), c.goddess);
    char text[32];
    // The number is right-aligned in 18 columns before the G.
    CGalleryMenu::FormatMoney(c.money, text, sizeof text);
    EXPECT_STREQ(text, c.shown);
  }
}

TEST(CoinObjectTest, FallsBouncesOffTheFloorAndTheWalls) {
  COIN_OBJECT coin;
  coin.kind = COIN_OBJECT::kCoin;
  coin.x = 0.0f;
  coin.y = COIN_OBJECT::kFloor - 1.0f;
  coin.vx = -3.0f;
  coin.vy = 10.0f;
  coin.Step();
  // A coin's kick is checked against a range, unlike the ruby's exact value below.
  EXPECT_LE(coin.vy, -20.0f) << "a kick at least as strong as 20 upwards";
  EXPECT_GE(coin.vy, -36.0f);
  EXPECT_EQ(coin.vx, 3.0f) << "the left wall turns it";

  COIN_OBJECT ruby;
  ruby.kind = COIN_OBJECT::kRuby;
  ruby.y = COIN_OBJECT::kFloor;
  ruby.vy = 5.0f;
  // The ruby starts with its right edge exactly on the wall, so this step has to turn it.
  ruby.x = COIN_OBJECT::kRightWall - COIN_OBJECT::kWidth;
  ruby.vx = 2.0f;
  ruby.Step();
  EXPECT_FLOAT_EQ(ruby.vy, -38.0f) << "a ruby always leaps 38 up";
  EXPECT_FLOAT_EQ(ruby.vx, -2.0f);
  // The wall puts the ruby at a position counted from kWallReset, not from where it touched.
  EXPECT_FLOAT_EQ(ruby.x, COIN_OBJECT::kWallReset - 1.5f);

  COIN_OBJECT statue;
  statue.kind = COIN_OBJECT::kStatue;
  statue.y = -32.0f;
  statue.vy = 1.0f;
  for (int frame = 0; frame < 200; ++frame) statue.Step();
  EXPECT_EQ(statue.vy, 0.0f) << "the statue stops for good at the floor";
  EXPECT_LE(statue.y, COIN_OBJECT::kFloor);
  // One more step at rest must leave the statue where it is; a fall speed added again would show
  // as a changed y.
  const float rest = statue.y;
  statue.Step();
  EXPECT_EQ(statue.y, rest);
}

TEST(GalleryEntryTest, DescriptionLinesFitTheirBuffers) {
  GalleryEntry entry = GalleryListWriter::Entry(0, "n", 0, "c", std::string(100, 'w') + "\nsecond\n\nfourth");
  char lines[gallery::kDescriptionLines][gallery::kLineSize];
  // The filler leaves no zero in the buffers, so a line left without its ending would show in the
  // comparisons.
  std::memset(lines, 'x', sizeof lines);
  // The first line is cut to 63 characters plus the ending zero, the empty third line counts as a
  // line, and "fourth" is dropped.
  EXPECT_EQ(gallery::SplitDescription(entry, lines), 3);
  EXPECT_EQ(std::string(lines[0]), std::string(63, 'w'));
  EXPECT_STREQ(lines[1], "second");
  EXPECT_STREQ(lines[2], "");

  // A description without an end inside its field is read to the field's end.
  std::memset(entry.description, 'd', sizeof entry.description);
  std::memset(entry.pictureFolder, 'f', sizeof entry.pictureFolder);
  EXPECT_EQ(gallery::SplitDescription(entry, lines), 1);
  EXPECT_EQ(std::strlen(lines[0]), 63u);
  // This buffer held "second" from the call before; lines that aren't used must be emptied too.
  EXPECT_STREQ(lines[1], "");

  entry = GalleryListWriter::Entry(0, "n", 0, "c", "");
  EXPECT_EQ(gallery::SplitDescription(entry, lines), 0);
  EXPECT_STREQ(lines[0], "");
}

TEST(GalleryEntryTest, CaptionsArePlainText) {
  // Percent signs must come back untouched, as they would be expanded if the caption were used as
  // a format string.
  GalleryEntry entry = GalleryListWriter::Entry(0, "n", 0, "%s%n%d", "");
  EXPECT_EQ(gallery::Caption(entry), "%s%n%d");
  std::memset(entry.caption, 'c', sizeof entry.caption);
  EXPECT_EQ(gallery::Caption(entry).size(), sizeof entry.caption) << "cut at the field's end";
}

TEST(GalleryEntryTest, PictureRectanglesAndThumbnailSizes) {
  struct Case {
    const char* text;
    float rect[4];
  };
  const Case cases[] = {
      {"16|32|256|128", {16, 32, 256, 128}},
      {"1_2_3_4", {1, 2, 3, 4}},
      {"7|8", {7, 8, 0, 0}},
      {"", {0, 0, 0, 0}},
      {"1|2|3|4|5|6", {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GalleryEntry entry{};
    std::strcpy(entry.pictureRect, c.text);
    // The nines reveal a value that was not written: missing numbers must become 0, not keep what
    // the caller had.
    float rect[4] = {9, 9, 9, 9};
    gallery::ParsePictureRect(entry, rect);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rect[i], c.rect[i]) << i;
  }
  // A rectangle without an end inside its field: the next field is not read.
  GalleryEntry unended{};
  std::memset(unended.pictureRect, '0', sizeof unended.pictureRect);
  // Six bytes leave out the literal's ending zero, so the fourth number is zeros up to the field's
  // end. Reading on into the nines of thumbFolder would make it something other than 0.
  std::memcpy(unended.pictureRect, "1|2|3|", 6);
  std::memset(unended.thumbFolder, '9', sizeof unended.thumbFolder);
  float rect[4];
  gallery::ParsePictureRect(unended, rect);
  EXPECT_EQ(rect[2], 3.0f);
  EXPECT_EQ(rect[3], 0.0f);

  // The sizes don't rise with the index, and an index outside 0 to 2 gives 0.
  EXPECT_EQ(gallery::ThumbSide(0), 32.0f);
  EXPECT_EQ(gallery::ThumbSide(1), 64.0f);
  EXPECT_EQ(gallery::ThumbSide(2), 16.0f);
  EXPECT_EQ(gallery::ThumbSide(3), 0.0f);
  EXPECT_EQ(gallery::ThumbSide(-1), 0.0f);
}

TEST(GalleryEntryTest, FolderAndFileJoinsFitTheirBuffer) {
  char path[gallery::kPathSize];
  EXPECT_EQ(gallery::JoinPath("res/GalleryTex/", "a.png", path), 20u);
  EXPECT_STREQ(path, "res/GalleryTex/a.png");
  gallery::JoinPath("res/GalleryTex", "a.png", path);
  EXPECT_STREQ(path, "res/GalleryTex/a.png");
  gallery::JoinPath("", "a.png", path);
  EXPECT_STREQ(path, "a.png");
  // Without a file name the folder is dropped as well, giving an empty path.
  EXPECT_EQ(gallery::JoinPath("res", "", path), 0u);
  EXPECT_STREQ(path, "");

  GalleryEntry full{};
  // No field has an ending zero now, so FieldText must stop at each field's size. The longest join
  // is 64 + 1 + 64 = 129 characters, and the buffer needs one more for the ending zero.
  std::memset(&full, 'z', sizeof full);
  const size_t length = gallery::JoinPath(gallery::FieldText(full.pictureFolder), gallery::FieldText(full.pictureFile), path);
  EXPECT_EQ(length, 64u + 1u + 64u);
  EXPECT_EQ(std::strlen(path), length);
}

}  // namespace
