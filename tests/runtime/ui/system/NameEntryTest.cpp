// The name-entry keyboard: nine characters at most, delete, the key grid's wrap and scrolling per language, table switching, the confirmation step and refused names.
#include "runtime/ui/system/CNameEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "compat/win32/ShiftJis.h"
#include "platform/config/CWin32Config.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/ui/system/NameEntryKeys.h"
#include "runtime/ui/system/OperateExpl.h"
#include "tests/runtime/ui/system/GuideFixture.h"
#include "tools/sample/SampleGlyphs.h"
#include "tools/writers/ScratchGameFolder.h"

namespace {

// Keyboard keys of the logical keys the keyboard reads.
constexpr int kVkUp = 38;
constexpr int kVkDown = 40;
constexpr int kVkLeft = 37;
constexpr int kVkRight = 39;
// A letter key's virtual key code is its upper-case ASCII value, so the character literal serves
// as the code.
constexpr int kVkDecide = 'C';
constexpr int kVkBack = 'X';
constexpr int kVkPrevious = 'A';
constexpr int kVkNext = 'D';
constexpr int kVkStart = 13;

// The keyboard stores names in code page 932, where a full-width character takes two bytes.
// Lengths and cursor positions in these tests are therefore byte counts and go up in twos.
std::string Sjis(const char* utf8) { return compat::win32::Utf8ToSjis(utf8); }

// Drives the keyboard through scripted keys. The scripted input, the input object and the
// configuration are shared by the whole process, so each test resets them both before and after
// itself.
class NameEntryTest : public sysuitest::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    CreateConfig();
    SetLanguage(0);
    // Keys are released before the script becomes active, so a key left down by an earlier test
    // can't count as a press here.
    compat::input::Scripted().ReleaseAllKeys();
    compat::input::Scripted().SetActive(true);
    CWin32Input::Instance().Reset();
  }
  void TearDown() override {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
    // Goes after the input reset and before the base fixture, undoing SetUp in reverse.
    DeleteConfig();
    GameStateTest::TearDown();
  }
  void SetLanguage(int language) { GetConfig()->languageIndex = language; }

  // One frame of input with the key held, then one with it up.
  int Tap(CNameEntry& entry, int key) {
    // The input has to be updated between setting the key and updating the entry, as the entry
    // sees only what the last input update read.
    compat::input::Scripted().SetKey(key, true);
    CWin32Input::Instance().Update();
    const int mode = entry.Update();
    compat::input::Scripted().SetKey(key, false);
    // The frame with the key up makes the next Tap of the same key a new press and not a held one.
    // The mode returned is that of the frame with the key down.
    CWin32Input::Instance().Update();
    entry.Update();
    return mode;
  }
  // Separate presses, so the number of steps doesn't depend on how a held key repeats.
  void Taps(CNameEntry& entry, int key, int count) {
    for (int i = 0; i < count; ++i) Tap(entry, key);
  }
};

// Four rows show at once, so the last row that can stand at the top is the row count less 4: 13
// for the 17 rows of table 0.
TEST(NameEntryKeysTest, EveryTableRowIsFifteenTwoByteKeys) {
  const int rows[nameentry::kTables] = {17, 5, 7, 6, 6, 6};
  for (int t = 0; t < nameentry::kTables; ++t) {
    const nameentry::KeyTable& table = nameentry::Table(t);
    EXPECT_EQ(table.rowCount, rows[t]);
    EXPECT_EQ(table.lastFirstRow, rows[t] - 4);
    for (int r = 0; r < table.rowCount; ++r) {
      EXPECT_EQ(std::strlen(table.rows[r]), static_cast<size_t>(nameentry::kRowBytes)) << t << " row " << r;
      // Each key is one whole character of code page 932.
      for (int k = 0; k < 15; ++k) {
        // k runs over the whole row: k / 5 is the group and k % 5 the key in it, so k = 7 is key 2
        // of group 1.
        const std::string key(nameentry::Key(t, r, k / 5, k % 5), 2);
        // Two bytes that are half of one character and half of the next, or no character at all,
        // would not survive the way to UTF-8 and back.
        EXPECT_EQ(compat::win32::Utf8ToSjis(compat::win32::SjisToUtf8(key)), key) << t << " " << r << " " << k;
      }
    }
  }
  EXPECT_EQ(std::string(nameentry::Key(0, 0, 0, 0), 2), Sjis("あ"));
  // The last key of the last row of the longest table.
  EXPECT_EQ(std::string(nameentry::Key(0, 16, 2, 4), 2), Sjis("★"));
  EXPECT_EQ(std::string(nameentry::Key(2, 4, 1, 0), 2), Sjis("Ⅳ"));
  // Table 1 has rows 0 to 4 and groups 0 to 2. A row or group past the end gives null and never a
  // pointer beyond the table.
  EXPECT_EQ(nameentry::Key(1, 5, 0, 0), nullptr);
  EXPECT_EQ(nameentry::Key(1, 0, 3, 0), nullptr);
}

// The table number is not the language number: language 0 uses table 1, and language 3 uses table
// 4. A language outside 0 to 5 falls back to table 1, and a table number past the end gives a
// table of 5 rows, as many as table 1 has.
TEST(NameEntryKeysTest, LanguagesChooseTheirTables) {
  const int expected[] = {1, 0, 2, 4, 5, 3};
  for (int language = 0; language < 6; ++language) EXPECT_EQ(nameentry::TableForLanguage(language), expected[language]);
  EXPECT_EQ(nameentry::TableForLanguage(9), 1);
  EXPECT_EQ(nameentry::TableForLanguage(-1), 1);
  EXPECT_EQ(nameentry::Table(6).rowCount, 5);
}

TEST_F(NameEntryTest, NineCharactersAtMostAndDeleteTakesTheNinthFirst) {
  CNameEntry entry(false);
  entry.Init(nullptr, "");
  const std::string a = Sjis("Ａ");
  for (int i = 0; i < 9; ++i) entry.AddChar(a.c_str());
  EXPECT_EQ(std::strlen(entry.Name()), 18u);
  // The cursor is a byte offset and stops at 16, where the ninth character starts. After the
  // eighth character it is already there, and the ninth doesn't move it.
  EXPECT_EQ(entry.Cursor(), 16);
  const std::string b = Sjis("Ｂ");
  entry.AddChar(b.c_str());
  std::string eightThenB;
  for (int i = 0; i < 8; ++i) eightThenB += a;
  EXPECT_EQ(std::string(entry.Name()), eightThenB + b) << "a tenth character replaces the ninth";
  // Delete takes the character at the cursor if there is one, otherwise the one before it. So 18
  // bytes become 16 with the cursor still at 16, and the next delete moves both to 14.
  entry.DeleteChar();
  EXPECT_EQ(std::strlen(entry.Name()), 16u);
  EXPECT_EQ(entry.Cursor(), 16) << "the cursor stays on the ninth place";
  entry.DeleteChar();
  EXPECT_EQ(std::strlen(entry.Name()), 14u);
  EXPECT_EQ(entry.Cursor(), 14);
  // Seven characters are left, so the last three deletes meet an empty name and must leave the
  // cursor at 0.
  for (int i = 0; i < 10; ++i) entry.DeleteChar();
  EXPECT_EQ(entry.Name()[0], '\0');
  EXPECT_EQ(entry.Cursor(), 0);
}

TEST_F(NameEntryTest, TypingWithTheKeys) {
  CNameEntry entry(false);
  entry.Init(nullptr, "");
  ASSERT_EQ(entry.TableIndex(), 1);  // English
  Tap(entry, kVkDecide);
  Tap(entry, kVkRight);
  Tap(entry, kVkDown);
  Tap(entry, kVkDecide);
  // One key right and one row down from Ａ is 1 + 15 = 16 letters on, which is Ｑ.
  EXPECT_EQ(std::string(entry.Name()), Sjis("ＡＱ"));
  Tap(entry, kVkBack);
  EXPECT_EQ(std::string(entry.Name()), Sjis("Ａ"));
}

TEST_F(NameEntryTest, TheColumnWrapsBothWays) {
  CNameEntry entry(false);
  entry.Init(nullptr, "");
  Tap(entry, kVkLeft);
  // The column counts through all three groups, 0 to 14, so a step left from 0 lands on the last
  // key of the row.
  EXPECT_EQ(entry.Column(), 14) << "the last key of group 2";
  Tap(entry, kVkRight);
  EXPECT_EQ(entry.Column(), 0);
  Tap(entry, kVkLeft);
  Tap(entry, kVkDecide);
  // Column 14 of the first row is the fifteenth letter. This shows that the wrapped column also
  // picks the right key.
  EXPECT_EQ(std::string(entry.Name()), Sjis("Ｏ"));
}

// Row is the cursor's place among the four visible rows and FirstRow the table row at the top; the
// key typed is at their sum. Table 2 has seven rows, so FirstRow goes up to 3.
TEST_F(NameEntryTest, FrenchGridScrollsToItsLastRows) {
  SetLanguage(2);
  CNameEntry entry(false);
  entry.Init(nullptr, "");
  ASSERT_EQ(entry.TableIndex(), 2);
  Taps(entry, kVkDown, 3);
  EXPECT_EQ(entry.Row(), 3);
  EXPECT_EQ(entry.FirstRow(), 0);
  // Three of these presses scroll the grid and the other two change nothing, because the down key
  // stops at the end and doesn't wrap. Row 3 + 3 = 6 is the last of the table.
  Taps(entry, kVkDown, 5);
  EXPECT_EQ(entry.FirstRow(), 3) << "the digits row shows last";
  EXPECT_EQ(entry.Row(), 3);
  Tap(entry, kVkDecide);
  EXPECT_EQ(std::string(entry.Name()), Sjis("０"));
  Taps(entry, kVkUp, 3);
  EXPECT_EQ(entry.Row(), 0);
  // Three presses scroll back to the top and two more have no effect.
  Taps(entry, kVkUp, 5);
  EXPECT_EQ(entry.FirstRow(), 0);
  // Only 0 to 3 can be the first row here; anything else is refused with false.
  EXPECT_FALSE(entry.ChangePage(-1));
  EXPECT_FALSE(entry.ChangePage(4));
}

TEST_F(NameEntryTest, SwitchingTablesStartsTheGridAgain) {
  CNameEntry entry(false);
  entry.Init(nullptr, "");
  // Three presses reach the lowest visible row and the fourth scrolls by one. Everything the
  // switch has to reset is then away from zero, except the row count itself.
  Taps(entry, kVkDown, 4);
  Taps(entry, kVkRight, 2);
  ASSERT_EQ(entry.FirstRow(), 1);
  Tap(entry, kVkNext);
  EXPECT_EQ(entry.TableIndex(), 2);
  EXPECT_EQ(entry.FirstRow(), 0);
  EXPECT_EQ(entry.Column(), 0);
  EXPECT_EQ(entry.Row(), 0);
  // From table 2 by way of 1 and 0 to 5, so the table number wraps below zero.
  Taps(entry, kVkPrevious, 3);
  EXPECT_EQ(entry.TableIndex(), 5) << "from table 0 back to 5";

  CNameEntry small(true);
  small.Init(nullptr, "");
  Tap(small, kVkNext);
  EXPECT_EQ(small.TableIndex(), 1) << "the small layout keeps its table";
}

// Walks every way out of the confirmation step. The guide's kind follows the mode, 56 while typing
// and 57 while confirming, and the choice starts at 0, which means going on with typing.
TEST_F(NameEntryTest, ConfirmingFinishesOrGoesBackToTyping) {
  CNameEntry entry(false);
  entry.Init(nullptr, "");
  ASSERT_NE(entry.Guide(), nullptr);
  EXPECT_EQ(entry.Guide()->GetKind(), 56);
  EXPECT_EQ(Tap(entry, kVkStart), CNameEntry::kTyping) << "an empty name is refused";
  Tap(entry, kVkDecide);
  Tap(entry, kVkStart);
  ASSERT_EQ(entry.GetMode(), CNameEntry::kConfirming);
  EXPECT_EQ(entry.Guide()->GetKind(), 57);
  EXPECT_EQ(entry.Choice(), 0);
  Tap(entry, kVkLeft);
  // Left from 0 gives 1, and further down right from 0 does too, as there are just two choices and
  // they wrap.
  EXPECT_EQ(entry.Choice(), 1);
  Tap(entry, kVkBack);  // back returns to typing even with the finish choice
  EXPECT_EQ(entry.GetMode(), CNameEntry::kTyping);
  EXPECT_EQ(entry.Choice(), 0);
  EXPECT_EQ(entry.Guide()->GetKind(), 56);
  Tap(entry, kVkStart);
  // This press answers the question and must not type a key as well; the name checked at the end
  // still has one character.
  Tap(entry, kVkDecide);  // choice 0: go on typing
  EXPECT_EQ(entry.GetMode(), CNameEntry::kTyping);
  Tap(entry, kVkStart);
  Tap(entry, kVkRight);
  // Start accepts the choice just as the decide key does.
  Tap(entry, kVkStart);
  EXPECT_EQ(entry.GetMode(), CNameEntry::kFinished);
  EXPECT_EQ(std::string(entry.Name()), Sjis("Ａ"));
  // Further updates keep a finished entry finished.
  EXPECT_EQ(entry.Update(), CNameEntry::kFinished);
}

struct NameCase {
  const char* utf8;
  int check;
};

// A name is blank if it holds nothing but full-width spaces. One other character, before or after
// a space, is enough to make it acceptable.
TEST_F(NameEntryTest, EmptyAndBlankNamesAreRefused) {
  const NameCase cases[] = {{"", CNameEntry::kNameEmpty},
                            {"　　", CNameEntry::kNameBlank},
                            {"　", CNameEntry::kNameBlank},
                            {"　Ａ", CNameEntry::kNameOk},
                            {"Ａ　", CNameEntry::kNameOk}};
  for (const NameCase& c : cases) {
    // A new entry for each case, since an accepted name leaves its entry in the confirmation step.
    CNameEntry entry(false);
    entry.Init(nullptr, Sjis(c.utf8).c_str());
    EXPECT_EQ(entry.CheckName(), c.check) << c.utf8;
    Tap(entry, kVkStart);
    EXPECT_EQ(entry.GetMode(), c.check == 0 ? CNameEntry::kConfirming : CNameEntry::kTyping) << c.utf8;
  }
}

TEST_F(NameEntryTest, TheInitialNameIsCutAndPlacesTheCursor) {
  CNameEntry entry(false);
  const std::string long40(40, 'x');
  entry.Init(nullptr, long40.c_str());
  // Of 40 bytes 31 are kept. That is longer than nine characters, so the cursor is held at 16, the
  // last place.
  EXPECT_EQ(std::strlen(entry.Name()), 31u);
  EXPECT_EQ(entry.Cursor(), 16);
  entry.AddChar(Sjis("Ａ").c_str());
  // The new character is written at bytes 16 and 17 and the name ends behind it, which drops the
  // rest of the long name.
  EXPECT_EQ(std::strlen(entry.Name()), 18u);
  CNameEntry shorter(false);
  shorter.Init(nullptr, Sjis("ＡＢＣ").c_str());
  EXPECT_EQ(shorter.Cursor(), 6);
  // A second Init starts afresh, and null counts as an empty name.
  shorter.Init(nullptr, nullptr);
  EXPECT_EQ(shorter.Cursor(), 0);
}

TEST_F(NameEntryTest, DrawingShowsTheKeysAndActivatesTheGuide) {
  CNameEntry entry(false);
  entry.Init(nullptr, Sjis("ＡＢ").c_str());
  entry.Draw();
  // Draw is what activates the guide, so a keyboard that isn't drawn shows none.
  EXPECT_EQ(ActiveOperateExpl(), entry.Guide());
  const auto packets = Packets();
  int keyGlyphs = 0;
  bool cursorBox = false;
  for (const DrawPacket& p : packets) {
    // The depth, from 200 up to but not including 201, tells the key glyphs from the other texts
    // of the keyboard.
    if (sysuitest::IsText(p) && p.depth >= 200.0f && p.depth < 201.0f) ++keyGlyphs;
    cursorBox |= sysuitest::IsUntextured(p) && p.colour[0] == 0x80F00000u && p.width == 36.0f;
  }
  EXPECT_EQ(keyGlyphs, 4 * 15 - 2) << "every key but the two full-width spaces of the English grid";
  EXPECT_TRUE(cursorBox);
  entry.Release();
  EXPECT_EQ(entry.Guide(), nullptr);
}

// What a key glyph's packet shows and where.
using KeyGlyph = std::tuple<float, float, int32_t, float, float, float, float, float, uint32_t>;

// The tuple begins with y and x, so sorting puts the glyphs in reading order. Two lists then
// compare equal whatever order the packets were drawn in.
std::vector<KeyGlyph> KeyGlyphs(const std::vector<DrawPacket>& packets) {
  std::vector<KeyGlyph> glyphs;
  for (const DrawPacket& p : packets) {
    if (!sysuitest::IsText(p) || p.depth < 200.0f || p.depth >= 201.0f) continue;
    glyphs.emplace_back(p.y, p.x, p.textureId, p.srcU, p.srcV, p.srcW, p.srcH, p.width, p.colour[0]);
  }
  std::sort(glyphs.begin(), glyphs.end());
  return glyphs;
}

class NameEntryKeysOnPagesTest : public NameEntryTest {
 protected:
  // The sample glyph pages, so that keys have glyphs of their own widths.
  void SetUp() override {
    NameEntryTest::SetUp();
    folder_.Write("res/font_line.bin", hgtools::GlyphPagePack(false).Bytes());
    ASSERT_EQ(graphics_.LoadSlot("res/font_line.bin", CFontDevice::kGlyphSlot), CWin32Graphics::kLoaded);
    // Comes after the glyph pages are in their slot, so that the device starts again with them
    // present.
    global_->fontDevice->Reset();
  }

  // Each key of the grid as a text of its own, centred on its place.
  std::vector<KeyGlyph> KeysOneByOne(int table, int firstRow) {
    constexpr int kSpareSlot = 40;
    CFontDevice& device = *global_->fontDevice;
    // The classic look moves the whole grid 14 to the left.
    const float shift = LookFlag() ? -14.0f : 0.0f;
    for (int r = 0; r < CNameEntry::kVisibleRows; ++r) {
      for (int g = 0; g < nameentry::kGroups; ++g) {
        for (int i = 0; i < nameentry::kKeysPerGroup; ++i) {
          const char* key = nameentry::Key(table, firstRow + r, g, i);
          if (key == nullptr) continue;
          char text[8];
          std::snprintf(text, sizeof text, "|%c%c|", key[0], key[1]);
          device.SetText(0, kSpareSlot, text, 0, 4, 0.0f, 0.0f);
          // Groups stand 384 apart and keys 64 apart, so key 2 of group 1 is centred on 128 + 384
          // + 128 = 640. Half the measured text width is then taken off to get the left edge.
          const float centre = 128.0f + 384.0f * float(g) + 64.0f * float(i) + shift;
          device.DrawText(kSpareSlot, centre - float(device.TextWidth(kSpareSlot)) / 2.0f, 266.67f + 85.33f * float(r),
                          200.0f, 1.0f, 0xFFFFFFFFu);
        }
      }
    }
    // Empties the borrowed slot. Packets below also flushes the queue, so the entry's own drawing
    // is later collected by itself.
    device.SetText(0, kSpareSlot, "", 0, 4, 0.0f, 0.0f);
    return KeyGlyphs(Packets());
  }

  hgtools::ScratchGameFolder folder_;
  CWin32Graphics graphics_;
};

TEST_F(NameEntryKeysOnPagesTest, EveryKeyStandsCentredOnItsPlaceFrameAfterFrame) {
  struct Case {
    int language;
    bool classic;
    int firstRow;
  } cases[] = {{0, false, 0}, {1, false, 0}, {1, true, 0}, {2, false, 3}, {3, false, 2}};
  for (const Case& c : cases) {
    // Set before the keyboard and the expected glyphs are made, since KeysOneByOne reads the look
    // for its shift.
    SetClassicLook(c.classic);
    SetLanguage(c.language);
    CNameEntry entry(false);
    entry.Init(nullptr, "");
    // Init already starts at row 0, so ChangePage is called only for the scrolled cases. Language
    // 3 uses table 4 with six rows, where 2 is the highest first row.
    ASSERT_TRUE(c.firstRow == 0 || entry.ChangePage(c.firstRow));
    const std::vector<KeyGlyph> expected = KeysOneByOne(entry.TableIndex(), c.firstRow);
    // Keeps two empty lists from passing as equal.
    ASSERT_GT(expected.size(), 40u);
    // The second frame would differ if drawing changed the stored texts or added to their
    // positions.
    for (int frame = 0; frame < 2; ++frame) {
      entry.Draw();
      EXPECT_EQ(KeyGlyphs(Packets()), expected) << "language " << c.language << " frame " << frame;
    }
    entry.Release();
  }
}

// Four visible rows of three groups make the twelve slots, one text for each group of a row. They
// are filled by Init, before anything is drawn, and emptied by Release. In this layout there is no
// guide to activate.
TEST_F(NameEntryTest, SmallLayoutLaysTheGridIntoTwelveSlots) {
  CNameEntry entry(true);
  entry.Init(nullptr, "");
  EXPECT_EQ(entry.Guide(), nullptr);
  EXPECT_GT(global_->fontDevice->Slot(1).glyphCount, 0) << "row 0 of group 0";
  entry.Draw();
  EXPECT_FALSE(Packets().empty());
  EXPECT_EQ(ActiveOperateExpl(), nullptr);
  entry.Release();
  EXPECT_EQ(global_->fontDevice->Slot(1).glyphCount, 0);
}

}  // namespace
