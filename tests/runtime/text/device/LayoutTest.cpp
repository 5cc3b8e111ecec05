// Text device layout: refusals, the unchanged-text check, markup colours, name tags, texts from data, missing glyphs, widths.
#include <algorithm>
#include <cstring>
#include <functional>

#include "compat/win32/ShiftJis.h"
#include "runtime/text/TextTable.h"
#include "tests/runtime/text/device/FontDeviceFixture.h"

namespace fonttest {
namespace {

// Lays texts into the device's slots and reads back the cells, counts and measures, and in one
// test the packets drawn from them. The result of SetText is the thread through the tests: the
// number of cells when a text is laid out, -1 when the slot already holds that text, 0 when it is
// refused or empty. The fixture builds the device on first use, and building it writes the default
// names into the save block, so tests that plant names of their own call Device() first. Look,
// language and player names are read through callbacks into the fixture's members. Glyph pages are
// loaded only for the width tests at the end.
constexpr uint32_t kOrange = 0xFFFF9966u;
constexpr uint32_t kGreen = 0xFF6A880Fu;
constexpr uint32_t kGrey = 0xFF8D7865u;
constexpr uint32_t kGold = 0xFFB7A022u;
constexpr uint32_t kCrimson = 0xFF852230u;
constexpr uint32_t kDraw = GlyphCell::kDrawColour;

TEST_F(FontDeviceTest, RefusesBadSlotsMissingAndOverlongTexts) {
  // Both slot numbers outside the range and a null text give 0 without touching anything the test
  // reads later.
  EXPECT_EQ(Device().SetText(0, 49, "abc", 0, 0, 0.0f, 0.0f), 0);
  EXPECT_EQ(Device().SetText(0, -1, "abc", 0, 0, 0.0f, 0.0f), 0);
  EXPECT_EQ(Device().SetText(0, 5, nullptr, 0, 0, 0.0f, 0.0f), 0);
  EXPECT_EQ(Set(5, std::string(600, 'a')), 0);
  EXPECT_EQ(Device().Slot(5).glyphCount, 0);
  // 512 bytes are taken; what is laid out is cut to 255 bytes.
  EXPECT_EQ(Set(5, std::string(512, 'a')), 255);
  EXPECT_EQ(Set(6, "abc"), 3);
  // An empty text also returns 0, but unlike a refusal it takes effect: the three cells of "abc"
  // go, the hash returns to 0 and the reveal is set to show everything. A caller can't tell the
  // two cases apart by the result alone.
  EXPECT_EQ(Set(6, ""), 0);
  EXPECT_EQ(Device().Slot(6).glyphCount, 0);
  EXPECT_EQ(Device().Slot(6).hash, 0u);
  EXPECT_EQ(Device().Slot(6).revealCount, TextSlot::kRevealAll);
}

// The reveal count serves as the witness here. Two draws move it from 0 to 1.5, so a second
// SetText that laid the text out again would put it back to its start and be noticed.
TEST_F(FontDeviceTest, SameTextTwiceKeepsTheSlotAndItsReveal) {
  ASSERT_EQ(Device().SetText(0, 5, "Hello", 0, 0, 0.5f, 0.0f), 5);
  Device().DrawTextFade(5, 0, 0, 0, 1, kDraw);
  Device().DrawTextFade(5, 0, 0, 0, 1, kDraw);
  ASSERT_FLOAT_EQ(Device().Slot(5).revealCount, 1.5f);

  // The result -1 means unchanged, which keeps it apart from the 0 of a refused or empty text.
  // Callers may therefore set the same text each frame without restarting its reveal.
  EXPECT_EQ(Device().SetText(0, 5, "Hello", 0, 0, 0.5f, 0.0f), -1);
  EXPECT_FLOAT_EQ(Device().Slot(5).revealCount, 1.5f);
  EXPECT_EQ(Device().Slot(5).glyphCount, 5);

  // Another text starts the reveal again; a step of 0 shows it whole.
  EXPECT_EQ(Device().SetText(0, 5, "Hellu", 0, 0, 0.5f, 0.0f), 5);
  EXPECT_FLOAT_EQ(Device().Slot(5).revealCount, 0.0f);
  // The texts alternate because repeating one would return -1 and leave the count as it was. With
  // a step of 0 the start value 3 is ignored and the count is 256; with a step of 1 the start
  // value 900 is held down to 256.
  EXPECT_EQ(Device().SetText(0, 5, "Hello", 0, 0, 0.0f, 3.0f), 5);
  EXPECT_FLOAT_EQ(Device().Slot(5).revealCount, 256.0f);
  EXPECT_EQ(Device().SetText(0, 5, "Hellu", 0, 0, 1.0f, 900.0f), 5);
  EXPECT_FLOAT_EQ(Device().Slot(5).revealCount, 256.0f);
}

TEST_F(FontDeviceTest, AShorterTextLeavesNoCellOfTheLongerOneBehind) {
  // Long then short, as a number text, and emptied: every cell past the
  // count is an empty one.
  const std::string longer(40, 'W');
  // Each entry is a different way to replace the long text, and each runs on a slot that has just
  // been filled again.
  const struct {
    const char* what;
    std::function<int()> set;
  } steps[] = {
      {"text", [&] { return Set(6, "ab"); }},
      {"number text", [&] { return Device().SetNumberText(6, "1", 0); }},
      {"empty text", [&] { return Set(6, ""); }},
  };
  for (const auto& step : steps) {
    // The step before has changed the slot's text, so the long one is laid out anew and returns 40
    // instead of -1.
    ASSERT_EQ(Set(6, longer), 40);
    // Cell 39 is the last one of the long text. Its advance is set by hand, so the clearing has to
    // cover a value that did not come from the layout.
    Device().SetCellAdvanceAt(6, 39, 3.0f);
    const int count = step.set();
    const TextSlot& slot = Device().Slot(6);
    EXPECT_EQ(slot.glyphCount, count) << step.what;
    // The check starts at the first cell past the new text: 2 for "ab", 0 for the empty text. The
    // max keeps a result of -1 from becoming a negative index.
    for (int i = std::max(count, 0); i < TextSlot::kCells; ++i) {
      const GlyphCell& cell = slot.cells[i];
      ASSERT_TRUE(cell.used == 0 && cell.textureId == -1 && cell.advance == 0.0f && cell.Code() == 0)
          << step.what << ": cell " << i;
    }
  }
}

// The second call returns -1, so the 3 after the mode change shows that clearing also forgets
// which text the slot held.
TEST_F(FontDeviceTest, ModeChangeLaysTheSameTextOutAgain) {
  ASSERT_EQ(Set(3, "abc"), 3);
  ASSERT_EQ(Set(3, "abc"), -1);
  Device().SetModeAndClear(1);
  EXPECT_EQ(Set(3, "abc"), 3);
  EXPECT_EQ(Device().Slot(3).lineHeight, 16);
  // Asking for the small mode also takes it back, so only the first call sees it. Laying out the
  // text in between did not use it up.
  EXPECT_TRUE(Device().TakeSmallMode());
  EXPECT_FALSE(Device().TakeSmallMode());
}

// The number of colours is also the expected number of cells, so a mark that produced a cell of
// its own would fail the count.
struct MarkupCase {
  const char* text;
  bool classic;
  std::vector<uint32_t> colours;  // of the cells, in order
};

// The colour of an inner mark depends on what is open around it. In "<a[b]c" the b is green, but
// in "[a]" alone the letter is grey; braces give gold inside an open "<" and crimson alone. The
// closing bracket in "<a[b]c" ends the outer orange too, since c is back to the draw colour.
TEST_F(FontDeviceTest, MarkupColoursTheCellsItEncloses) {
  const MarkupCase cases[] = {
      {"a<b>c", false, {kDraw, kOrange, kDraw}},
      {"<a[b]c", false, {kOrange, kGreen, kDraw}},
      {"[a]", false, {kGrey}},
      {"<a{b}", false, {kOrange, kGold}},
      {"{a}b", false, {kCrimson, kDraw}},
      {"{a}b", true, {kOrange, kDraw}},
      {"a|b|c", false, {kDraw, kDraw, kDraw}},  // narrow marks make no cell
  };
  int slot = 0;
  for (const MarkupCase& c : cases) {
    // The device asks for the look through the data context, so a device that is already built
    // follows this change. Each case has its own slot, so an earlier text can't make it count as
    // unchanged.
    classic_ = c.classic;
    ASSERT_GT(Set(slot, c.text), 0) << c.text;
    const TextSlot& s = Device().Slot(slot);
    ASSERT_EQ(s.glyphCount, int(c.colours.size())) << c.text;
    for (size_t i = 0; i < c.colours.size(); ++i) EXPECT_EQ(s.cells[i].colour, c.colours[i]) << c.text << " cell " << i;
    ++slot;
  }
}

TEST_F(FontDeviceTest, NameTagsTakeTheSaveBlocksNames) {
  Device();  // the default names are set at construction
  // The field points straight into the save block, so writing to it changes the name behind the
  // device's back, without SetTagName.
  struct TagCase {
    const char* tag;
    char* field;
  };
  const TagCase cases[] = {
      {"<YUSHA_NAME>", save_->doriName},     {"<MAO_NAME__>", save_->satanName},
      {"<OUJO_NAME_>", save_->princessName}, {"<KISI_NAME_>", save_->knightName},
      {"<RANK_NAME_>", save_->rankName},
  };
  int slot = 0;
  for (const TagCase& c : cases) {
    // The whole field is zeroed first, so no bytes of the longer default name stay behind "Ann".
    std::memset(c.field, 0, SaveData::kNameSize);
    std::strcpy(c.field, "Ann");
    ASSERT_GT(Set(slot, std::string("to ") + c.tag + "!"), 0) << c.tag;
    // The tag of twelve characters gives way to three letters, so "to Ann!" ends as seven cells,
    // with the text on both sides of the tag kept.
    EXPECT_EQ(Codes(slot), FullWidthCodes("to Ann!")) << c.tag;
    std::memset(c.field, 0, SaveData::kNameSize);
    ++slot;
  }
  std::strcpy(save_->doriName, "Bo");
  // Replacing goes on after the first tag, and the text between the tags keeps its place.
  ASSERT_GT(Set(10, "<YUSHA_NAME>,<YUSHA_NAME>,<YUSHA_NAME>"), 0);
  EXPECT_EQ(Codes(10), FullWidthCodes("Bo,Bo,Bo"));
}

TEST_F(FontDeviceTest, AnUnterminatedStoredNameIsBoundedToItsField) {
  // The device has to exist before the field is filled, or its construction would write the
  // default name over it.
  Device();
  std::memset(save_->satanName, 'Z', SaveData::kNameSize);  // no terminating zero
  save_->satanClearCnt = 0x41414141;                         // "AAAA" right behind it
  ASSERT_GT(Set(1, "<MAO_NAME__>."), 0);
  // The name stops after 32 letters and the layout goes on with the full stop, so none of the
  // letters behind the field get in.
  EXPECT_EQ(Codes(1), FullWidthCodes(std::string(32, 'Z') + "."));
  EXPECT_EQ(std::string(Device().GetTagName(CFontDevice::kEvilLordName)), std::string(32, 'Z'));
}

TEST_F(FontDeviceTest, SetTagNameTakesNamesShorterThanTheirField) {
  // The field has 32 bytes and one is kept for the terminating zero: 31 characters fit, 32 are
  // refused rather than cut.
  EXPECT_TRUE(Device().SetTagName(CFontDevice::kHeroName, std::string(31, 'x').c_str()));
  EXPECT_STREQ(save_->doriName, std::string(31, 'x').c_str());
  EXPECT_FALSE(Device().SetTagName(CFontDevice::kHeroName, std::string(32, 'y').c_str()));
  EXPECT_FALSE(Device().SetTagName(5, "x"));
  EXPECT_FALSE(Device().SetTagName(0, nullptr));
  // The name is stored byte for byte as given, while the default names are widened to full-width
  // characters.
  EXPECT_TRUE(Device().SetTagName(CFontDevice::kRankName, "Scout"));
  EXPECT_STREQ(save_->rankName, "Scout");
  EXPECT_STREQ(Device().GetTagName(CFontDevice::kRankName), "Scout");
  // An unknown name number gives an empty string and not null, so the result can be used as a
  // string without a check.
  EXPECT_STREQ(Device().GetTagName(7), "");
}

// Four names come from settings and the rank name from text 345 of the table. Both sources must be
// filled before the first Device() call, because the constructor reads them.
TEST_F(FontDeviceTest, DefaultNamesAreStoredFullWidthWithinTheirField) {
  // The table needs 346 entries for index 345 to exist; the others are fillers.
  std::vector<std::string> texts(346, "x");
  texts[345] = "Wanderer";
  std::string bytes;
  // Each text is followed by a zero byte, which is how the table tells one from the next.
  for (const std::string& t : texts) bytes += t + '\0';
  Texts().LoadFromBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  settings_ = {{"Dori_DefName", "Aldo"},
               {"Satan_DefName", GameTextFromUtf8("まおう")},
               {"Princess_DefName", "Lia Rose"},
               {"Knight_DefName", "Theodoric Longname"}};
  Device();
  // The table is emptied before the checks, so the names have to stand in the save block by
  // themselves.
  Texts().Free();
  EXPECT_EQ(std::string(save_->doriName), GameTextFromUtf8("Ａｌｄｏ"));
  EXPECT_EQ(std::string(save_->satanName), GameTextFromUtf8("まおう"));
  // The space is widened as well, so the eight characters take sixteen bytes.
  EXPECT_EQ(std::string(save_->princessName), GameTextFromUtf8("Ｌｉａ　Ｒｏｓｅ"));
  // Fifteen full-width characters and the terminating zero fill the 32 bytes.
  EXPECT_EQ(std::string(save_->knightName), GameTextFromUtf8("Ｔｈｅｏｄｏｒｉｃ　Ｌｏｎｇｎ"));
  EXPECT_EQ(std::string(save_->rankName), GameTextFromUtf8("Ｗａｎｄｅｒｅｒ"));
}

TEST_F(FontDeviceTest, PercentSignsInTextsAreDrawnAsTheyAre) {
  Device();
  const char* text = "100% %s%n %d";
  // Each of the twelve characters makes one cell, so none of the percent sequences is read as a
  // format.
  ASSERT_EQ(Set(2, text), int(std::strlen(text)));
  EXPECT_EQ(Codes(2), FullWidthCodes(text));
  // Also when they come in through a name.
  std::strcpy(save_->doriName, "%s%x%n");
  ASSERT_GT(Set(3, "<YUSHA_NAME>"), 0);
  EXPECT_EQ(Codes(3), FullWidthCodes("%s%x%n"));
}

TEST_F(FontDeviceTest, AMissingGlyphShowsThePlaceholderInMagenta) {
  const std::string missing = "\x9F\x54";  // a Shift-JIS kanji the glyph pages do not hold
  // This guards the premise: if the glyph table gained this character, the checks below would test
  // nothing.
  ASSERT_EQ(GlyphIndex().Find(0x9F54), -1);
  ASSERT_EQ(Set(4, "a" + missing + "b"), 3);
  const GlyphCell& cell = Device().Slot(4).cells[1];
  // The cell keeps the code of the character asked for; only its picture is the placeholder's.
  EXPECT_EQ(cell.Code(), 0x9F54);
  EXPECT_EQ(cell.textureId, MakeSubTextureId(CFontDevice::kGlyphSlot, glyphs::kPlaceholderTile));
  EXPECT_EQ(cell.colour, 0xFFFF00FFu);
  EXPECT_FLOAT_EQ(cell.srcU, 0.0f);
  EXPECT_FLOAT_EQ(cell.srcW, 128.0f);
  EXPECT_FLOAT_EQ(cell.width, 32.0f);
  EXPECT_FLOAT_EQ(cell.advance, 26.0f);

  Device().DrawText(4, 0, 0, 0, 1.0f, 0x80FFFFFFu);
  const std::vector<DrawPacket> packets = TakePackets();
  // Each cell enters one packet, even with no glyph pages loaded, so packet 1 belongs to the
  // missing character.
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets[1].textureId, cell.textureId);
  // The draw colour is multiplied into the cell's colour channel by channel: 0x80FFFFFF on
  // 0xFFFF00FF keeps the magenta and takes the half alpha.
  EXPECT_EQ(packets[1].colour[0], 0x80FF00FFu);
}

// The b after 0xF0 lies in the trail byte range, yet it survives because 0xF0 does not count as a
// lead byte. The literals are kept apart because "\xF0b" would be read as one long hex escape.
TEST_F(FontDeviceTest, BytesThatAreNoCharacterAreSkipped) {
  // A lead byte without its trail, a lone trail range byte, control bytes.
  ASSERT_EQ(Set(0, std::string("a\x81") + "\x01\x7F" + "\xF0" + "b"), 2);
  EXPECT_EQ(Codes(0), FullWidthCodes("ab"));
  // Half-width katakana become full-width.
  ASSERT_EQ(Set(1, "\xB1\xB2"), 2);
  EXPECT_EQ(Codes(1), (std::vector<uint16_t>{0x8341, 0x8343}));
}

// The replacement happens while a text is laid out, from the controller type at that moment, so
// the same symbols give different codes in slots 0 and 1.
TEST_F(FontDeviceTest, PadButtonSymbolsFollowTheControllerType) {
  Device();
  const std::string symbols = GameTextFromUtf8("△○×□");
  save_->controllerType = 0;
  ASSERT_EQ(Set(0, symbols), 4);
  EXPECT_EQ(Codes(0), (std::vector<uint16_t>{0x81A2, 0x819B, 0x817E, 0x81A0}));
  save_->controllerType = 1;
  ASSERT_EQ(Set(1, symbols), 4);
  EXPECT_EQ(Codes(1), (std::vector<uint16_t>{0x86D7, 0x86C0, 0x86BF, 0x86D6}));
  // The magenta of a missing glyph must not appear, so the replaced codes have pictures of their
  // own.
  for (int i = 0; i < 4; ++i) EXPECT_NE(Device().Slot(1).cells[i].colour, 0xFFFF00FFu) << "button " << i;
}

TEST_F(FontDeviceTest, PlayerNamesBecomeWideTextCellsWhenTheyFitTheirTag) {
  ghostName_ = "Zoë";
  // The whole name is a single wide cell, and " wins" adds five more, which makes six.
  ASSERT_EQ(Set(0, "<Gamertag_______> wins"), 6);
  const GlyphCell& cell = Device().Slot(0).cells[0];
  ASSERT_TRUE(cell.IsWide());
  EXPECT_EQ(std::u16string(cell.wide, cell.wideLength), u"Zoë");

  // A name longer than its tag is not put in: the tag itself shows.
  ghostName_ = "AVeryLongPlayerNameIndeed";
  // The name has 25 characters and the tag 17, marks included. The tag is then shown as one wide
  // cell, not as seventeen glyphs.
  ASSERT_EQ(Set(1, "<Gamertag_______>"), 1);
  EXPECT_EQ(std::u16string(Device().Slot(1).cells[0].wide, Device().Slot(1).cells[0].wideLength),
            u"<Gamertag_______>");

  winnerName_ = "Kai";
  ASSERT_EQ(Set(2, "<Gamertag_win___>!"), 2);
  EXPECT_EQ(std::u16string(Device().Slot(2).cells[0].wide, Device().Slot(2).cells[0].wideLength), u"Kai");
  // Without a closing mark the rest of the text is the tag.
  ASSERT_EQ(Set(3, "<Gamertag_win"), 1);
  EXPECT_TRUE(Device().Slot(3).cells[0].IsWide());
}

TEST_F(FontDeviceTest, LineBreaksMeasureTheWidestLineAndTheHeight) {
  // The break is a backslash followed by an n, two characters in the text, and takes one cell: six
  // letters and two breaks make eight. The 4 is extra space between lines.
  ASSERT_EQ(Device().SetText(0, 0, "ab\\ncde\\nf", 0, 4, 0.0f, 0.0f), 8);
  const TextSlot& s = Device().Slot(0);
  EXPECT_TRUE(s.cells[2].IsLineBreak());
  // Without glyph pages narrow letters advance 18 and the full-width space 18.
  EXPECT_EQ(s.widestLine, 3 * 18);
  EXPECT_EQ(s.advanceSum, 6 * 18);
  // The first line is 42 high and each further line adds 42 + 4, so three lines come to 134.
  EXPECT_EQ(s.totalHeight, 42 + 2 * 46);
  EXPECT_EQ(Device().WidestLineSeen(), 3 * 18);
}

// Layout widths on the sample glyph pages.
struct WidthCase {
  const char* name;
  Language language;
  bool classic;
  bool small;
  int page;
  const char* utf8;
  int expected;  // < 0: the sum of the built-in widths + 2 of every letter
};

class LayoutWidthTest : public FontDeviceTest, public ::testing::WithParamInterface<WidthCase> {
 protected:
  // The characters of a text, narrow marks left out.
  static std::vector<std::u16string> Letters(const char* utf8) {
    std::vector<std::u16string> letters;
    // Going through UTF-16 makes each accented or Japanese letter in the cases a single unit,
    // which is the form WidthOf takes.
    for (char16_t c : compat::win32::Utf8ToUtf16(utf8)) {
      if (c != u'|') letters.emplace_back(1, c);
    }
    return letters;
  }
};

TEST_P(LayoutWidthTest, WidthOfOneLine) {
  const WidthCase& c = GetParam();
  language_ = c.language;
  classic_ = c.classic;
  // The look must be set before this call, which picks the glyph pack and the global look from
  // classic_.
  LoadGlyphPages();
  if (c.small) Device().SetSmallMode();
  ASSERT_GT(Device().SetText(c.page, 0, GameTextFromUtf8(c.utf8).c_str(), 0, 0, 0.0f, 0.0f), 0);
  int expected = c.expected;
  if (expected < 0) {
    expected = 0;
    // The built-in widths come from the same table the device uses, so a change to that table
    // moves both sides; the test fixes only the gap of 2 after each letter.
    for (const std::u16string& letter : Letters(c.utf8)) expected += WidthOf(letter).width + 2;
  }
  EXPECT_EQ(Device().TextWidth(0), expected);
  EXPECT_EQ(Device().Slot(0).advanceSum, expected);
}

// Fixed widths are 26 for full-width and 18 for narrow characters, and 13 and 9 in small mode. In
// "aあb" the total of 70 means that one of the two Latin letters is widened to 26. "|ab|" uses the
// built-in widths even in Japanese.
INSTANTIATE_TEST_SUITE_P(
    Widths, LayoutWidthTest,
    ::testing::Values(WidthCase{"ProportionalLatin", kEnglish, false, false, 0, "Hill", -1},
                      WidthCase{"ProportionalAccents", kFrench, false, false, 0, "Été", -1},
                      WidthCase{"JapaneseFullWidth", kJapanese, false, false, 0, "ぼうけん", 4 * 26},
                      WidthCase{"JapaneseLatinFullWidth", kJapanese, false, false, 0, "HP", 2 * 26},
                      WidthCase{"ClassicNarrowLetters", kGerman, true, false, 0, "Tür", 3 * 18},
                      WidthCase{"ClassicKanaThenLetterWidens", kItalian, true, false, 0, "aあb", 26 + 26 + 18},
                      WidthCase{"SmallHalfWidth", kSpanish, false, true, 0, "¿Sí?", 4 * 9},
                      WidthCase{"SmallJapanese", kJapanese, false, true, 0, "ゆうしゃ", 4 * 13},
                      WidthCase{"NarrowMarksInJapanese", kJapanese, false, false, 0, "|ab|", -1}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

TEST_F(FontDeviceTest, ProportionalSpacesDependOnThePage) {
  LoadGlyphPages();
  ASSERT_EQ(Device().GlyphPageCount(), 3);
  // The 4 is the gap of 2 after each of the two letters.
  const int letters = WidthOf(u"a").width + WidthOf(u"b").width + 4;
  // Set takes the page as its last argument, after the alignment, while SetText takes it first.
  ASSERT_GT(Set(0, "a b", 0, 0), 0);
  EXPECT_EQ(Device().TextWidth(0), letters + 10);
  // Page 1 is bold: its glyphs are a texel wider than page 0's and its space is 14.
  ASSERT_GT(Set(1, "a b", 0, 1), 0);
  // The 2 is one extra texel for each letter; with the wider space, the same text is 6 wider than
  // on page 0.
  EXPECT_EQ(Device().TextWidth(1), letters + 2 + 14);
}

}  // namespace
}  // namespace fonttest
