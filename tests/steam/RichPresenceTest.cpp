// Rich presence against the Steam stand-in: the status texts per language as UTF-8, the quest number, rows out of range, and a status replaced and put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "compat/steam/SteamApi.h"
#include "compat/win32/ShiftJis.h"
#include "platform/config/CWin32Config.h"
#include "steam/PresenceTextTable.h"
#include "steam/RichPresenceStatus.h"
#include "tests/compat/steam/SteamFixture.h"

namespace {

namespace steam = compat::steam;

class RichPresenceTest : public steamtest::SteamFixture {
 protected:
  void SetUp() override {
    SteamFixture::SetUp();
    ASSERT_TRUE(Start());
    CreateConfig();
  }
  void TearDown() override {
    // The language test has deleted the settings itself by now, so this can be a second call.
    DeleteConfig();
    SteamFixture::TearDown();
  }
  static void UseLanguage(int language) { GetConfig()->languageIndex = language; }
  static std::string Status() {
    // Asks for the presence of the signed-in user's own id, so the result is what was really
    // published.
    return steam::SteamFriends()->GetFriendRichPresence(steam::SteamUser()->GetSteamID(), kPresenceKey);
  }
  static std::string Text(int row) {
    // The zeroed buffer makes a row that writes nothing come back as an empty string.
    char buffer[kPresenceBufferSize] = {};
    return GetPresenceText(row, buffer);
  }
};

TEST_F(RichPresenceTest, TextsComeInTheSettingsLanguageAsUtf8) {
  struct Case {
    int language;
    int row;
    const char* expected;
  };
  const Case cases[] = {
      {0, kPresenceModeSelect, "Choosing a game mode in Hourglass Quest."},
      {0, kPresenceIdle, "Idle"},
      {1, kPresenceIdle, "\xE5\xBE\x85\xE6\xA9\x9F\xE4\xB8\xAD"},  // 待機中
      {1, kPresencePrincess, "Hourglass Quest\xE3\x81\xAE\xE5\xA7\xAB\xE3\x83\xA2\xE3\x83\xBC\xE3\x83\x89"
                             "\xE3\x82\x92\xE3\x83\x97\xE3\x83\xAC\xE3\x82\xA4\xE4\xB8\xAD\xE3\x80\x82"},
      {2, kPresenceIdle, "Inactif"},
      {3, kPresenceIdle, "Unt\xC3\xA4tig"},
      {4, kPresenceKnight, "Gioca la modalit\xC3\xA0 cavaliere di Hourglass Quest."},
      {5, kPresenceIdle, "Inactivo"},
      {9, kPresenceIdle, "Idle"},  // an unknown language reads English
  };
  for (const Case& c : cases) {
    // The language changes between lookups without a restart, so the text must be picked at the
    // time of the call.
    UseLanguage(c.language);
    EXPECT_EQ(Text(c.row), c.expected) << c.language << " " << c.row;
  }
  DeleteConfig();
  EXPECT_EQ(Text(kPresenceIdle), "Idle") << "no settings: English";
}

TEST_F(RichPresenceTest, EveryTextFitsAndOnlyTheQuestRowHoldsAPercentSign) {
  for (int row = 0; row < kPresenceRows; ++row) {
    for (int language = 0; language < kPresenceLanguages; ++language) {
      const std::string text = compat::win32::Utf16ToUtf8(PresenceTextTable[row][language]);
      EXPECT_FALSE(text.empty()) << row << " " << language;
      // The size is counted in UTF-8 bytes, not characters, and stays below the buffer's size to
      // leave room for the ending zero.
      EXPECT_LT(text.size(), kPresenceBufferSize) << row << " " << language;
      const size_t mark = text.find(kPresenceNumberMark);
      EXPECT_EQ(mark != std::string::npos, row == kPresenceQuest) << row << " " << language;
      const size_t percents = std::count(text.begin(), text.end(), '%');
      // A single percent sign in the quest row means that the one in the mark is the only one
      // there.
      EXPECT_EQ(percents, row == kPresenceQuest ? 1u : 0u) << row << " " << language;
    }
  }
}

TEST_F(RichPresenceTest, TheQuestRowShowsTheNumberInPlaceOfItsMark) {
  char buffer[kPresenceBufferSize];
  EXPECT_STREQ(GetPresenceQuestText(7, buffer), "Playing Hourglass Quest, quest 07.");
  // The number has at least two digits: 7 becomes 07, while 101 keeps its three.
  EXPECT_STREQ(GetPresenceQuestText(101, buffer), "Playing Hourglass Quest, quest 101.");
  UseLanguage(1);
  // The literal is split before 07 because a hex escape takes in all hex digits that follow it and
  // would swallow them.
  EXPECT_NE(std::string_view(GetPresenceQuestText(7, buffer)).find("\xE3\x82\xAF\xE3\x82\xA8\xE3\x82\xB9\xE3\x83\x88" "07"),
            std::string_view::npos);
  UseLanguage(0);
  SetPresenceQuest(buffer, 12);
  EXPECT_EQ(Status(), "Playing Hourglass Quest, quest 12.");

  // The number goes in as text: other '%' signs are characters, not a format.
  char stray[kPresenceBufferSize] = "100% of %s, quest %02d";
  // The mark is %02d as a whole: %s and the sign after 100 stay as they are, and the %d below is
  // not taken for it.
  EXPECT_STREQ(PutPresenceNumber(stray, 7), "100% of %s, quest 07");
  char noMark[kPresenceBufferSize] = "no %d mark";
  EXPECT_STREQ(PutPresenceNumber(noMark, 7), "no %d mark");
}

TEST_F(RichPresenceTest, RowsBeyondTheTableLeaveTheBufferAlone) {
  for (int row : {15, 16, 1000, -1}) {
    char buffer[kPresenceBufferSize] = "untouched";
    // The same pointer comes back even for a refused row, so a caller can use the result as text
    // either way.
    EXPECT_EQ(GetPresenceText(row, buffer), buffer);
    EXPECT_STREQ(buffer, "untouched") << row;
  }
  EXPECT_EQ(GetPresenceText(1, nullptr), nullptr);
}

TEST_F(RichPresenceTest, AReplacedStatusCanBePutBack) {
  char saved[kPresenceBufferSize] = {};
  SetRichPresenceStatus("Before", saved);
  EXPECT_STREQ(saved, "") << "nothing was set before";
  // saved now takes Before, the status that this setter replaces, over the empty text from the
  // first call.
  SetPresenceRankings(saved);
  EXPECT_EQ(Status(), "Viewing the Hourglass Quest rankings.");
  EXPECT_STREQ(saved, "Before");

  char scratch[kPresenceBufferSize] = {};
  // A second buffer receives the replaced text, since saved is the input here.
  SetRichPresenceStatus(saved, scratch);
  EXPECT_EQ(Status(), "Before");
  EXPECT_STREQ(scratch, "Viewing the Hourglass Quest rankings.");

  char again[kPresenceBufferSize] = "stale";
  RefreshRichPresence(again);
  // The stale content is overwritten with the current status, and that same status is still
  // published afterwards.
  EXPECT_STREQ(again, "Before");
  EXPECT_EQ(Status(), "Before");

  char read[kPresenceBufferSize] = {};
  SetRichPresenceStatus(nullptr, read);
  EXPECT_STREQ(read, "Before") << "no text: only read";
}

TEST_F(RichPresenceTest, TheSettersPickTheirRows) {
  using Setter = void (*)(char*);
  const struct {
    Setter set;
    int row;
  } setters[] = {
      {SetPresenceModeSelect, 1}, {SetPresenceWalking, 3},     {SetPresenceDoriKolvo, 4},
      {SetPresenceDoriTarn, 5},   {SetPresenceBecameDori, 7},  {SetPresenceFailedDori, 8},
      {SetPresenceRankings, 9},   {SetPresenceEvilLord, 12},   {SetPresencePrincess, 13},
      {SetPresenceKnight, 14},
  };
  // A language other than English makes sure that the setters follow the settings too.
  UseLanguage(3);
  for (const auto& s : setters) {
    char buffer[kPresenceBufferSize];
    s.set(buffer);
    EXPECT_EQ(Status(), Text(s.row)) << s.row;
  }
}

TEST_F(RichPresenceTest, AStatusLongerThanTheBufferIsCutAtACharacter) {
  // 128 two-byte characters: 256 bytes, one more than the buffer keeps.
  std::string longStatus;
  for (int i = 0; i < 128; ++i) longStatus += "\xC3\xA9";
  ASSERT_TRUE(steam::SteamFriends()->SetRichPresence(kPresenceKey, longStatus.c_str()));
  char buffer[kPresenceBufferSize];
  SetRichPresenceStatus(nullptr, buffer);
  // Keeping 255 bytes would take the first half of the 128th character, so the cut goes back to
  // 127 whole ones, 127 * 2 = 254.
  EXPECT_EQ(std::strlen(buffer), 254u);
  EXPECT_EQ(std::string(buffer), longStatus.substr(0, 254));
}

TEST_F(RichPresenceTest, WithoutSteamNothingHappens) {
  // Steam goes away in the middle of the test. There is then no earlier status to hand back, so
  // the caller's buffer must stay as it was.
  steam::SteamAPI_Shutdown();
  char buffer[kPresenceBufferSize] = "kept";
  SetPresenceModeSelect(buffer);
  RefreshRichPresence(buffer);
  EXPECT_STREQ(buffer, "kept");
}

}  // namespace
