// The settings record: defaults, languages, monitor geometry and the getters without a record.
#include "platform/shell/CWin32Config.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "compat/win32/HeadlessWindow.h"

namespace {

// Checks the single global settings record and the free functions that read it. CreateConfig makes
// the record once and keeps an existing one, MeasureMonitor fills in the monitor geometry, and
// DeleteConfig removes it. Without a record the getters fall back on fixed answers.
TEST(CWin32ConfigTest, LanguagesMatchByPrefixAndUnknownOnesPlayInJapanese) {
  const std::pair<const char*, int> cases[] = {
      {"english", 0}, {"japanese", 1}, {"french", 2},   {"german", 3},  {"italian", 4}, {"spanish", 5},
      {"portuguese", 0}, {"brazilian", 0}, {"koreana", 0}, {"latam", 1}, {"", 1},        {"englishx", 0},
  };
  for (const auto& [text, index] : cases) EXPECT_EQ(LanguageIndexOf(text), index) << text;
  EXPECT_EQ(LanguageIndexOf(nullptr), 1);
}

class ConfigRecordTest : public ::testing::Test {
 protected:
  // A record left behind would make the next CreateConfig keep the old settings.
  ~ConfigRecordTest() override { DeleteConfig(); }
};

TEST_F(ConfigRecordTest, TakesItsDefaults) {
  ::setenv("PROCESSOR_ARCHITECTURE", "AMD64", 1);
  // The processor variable has to be set before this call, because the record takes it in when it
  // is created.
  CreateConfig("german");
  ASSERT_NE(Config(), nullptr);
  EXPECT_EQ(Config()->cpuArchitecture, 1);
  EXPECT_EQ(ConfigLanguageIndex(), 3);
  EXPECT_EQ(ConfigWindowChoice(), 1);
  EXPECT_EQ(ConfigFrameRate(), 60);
  EXPECT_TRUE(ConfigIsFullScreen());
  Config()->frameRateMode = 1;
  EXPECT_EQ(ConfigFrameRate(), 50);
  CreateConfig("english");
  EXPECT_EQ(ConfigLanguageIndex(), 3) << "an existing record is kept";
  ::unsetenv("PROCESSOR_ARCHITECTURE");
}

TEST_F(ConfigRecordTest, ToggleTurnsAnyOddValueOff) {
  CreateConfig("english");
  // Anything but 0 counts as on, so 2 and -1 turn off just like 1.
  const std::pair<int32_t, int32_t> cases[] = {{1, 0}, {0, 1}, {2, 0}, {-1, 0}};
  for (const auto& [from, to] : cases) {
    Config()->fullScreen = from;
    ConfigToggleFullScreen();
    EXPECT_EQ(Config()->fullScreen, to) << from;
  }
}

struct MonitorCase {
  int width, height;
  float letterboxX, letterboxY;
  int backWidth, backHeight;
  int windowChoice;
};

// The back buffer keeps 1280 by 720 as its minimum and grows along one side to the monitor's
// shape. For 2560 by 1080 the width is 720 * 2560 / 1080 = 1706.67, cut to 1706, and half of the
// extra 426.67 is the offset. For 1024 by 768 the height is 1280 * 768 / 1024 = 960, with (960 -
// 720) / 2 = 120 above.
TEST_F(ConfigRecordTest, CentresThePictureOnTheMonitor) {
  CreateConfig("english");
  compat::win32::HeadlessWindow window(1280, 720);
  const MonitorCase cases[] = {
      {1920, 1080, 0.0f, 0.0f, 1280, 720, 1},
      {2560, 1080, 213.333f, 0.0f, 1706, 720, 1},
      {1024, 768, 0.0f, 120.0f, 1280, 960, 0},
      {1920, 1200, 0.0f, 40.0f, 1280, 800, 1},  // taller after wider: the x offset goes
  };
  for (const MonitorCase& c : cases) {
    window.SetMonitors({compat::win32::Rect{100, 50, c.width, c.height}}, 0);
    // Measuring the small monitor sets the choice to 0, so each case starts from 1 again.
    Config()->windowChoice = 1;
    Config()->MeasureMonitor(window);
    EXPECT_NEAR(Config()->letterboxX, c.letterboxX, 0.01f) << c.width << "x" << c.height;
    EXPECT_NEAR(Config()->letterboxY, c.letterboxY, 0.01f) << c.width << "x" << c.height;
    EXPECT_EQ(ConfigBackBufferWidth(), c.backWidth);
    EXPECT_EQ(ConfigBackBufferHeight(), c.backHeight);
    EXPECT_EQ(ConfigWindowChoice(), c.windowChoice);
    EXPECT_EQ(ConfigMonitorX(), 100);
    EXPECT_EQ(ConfigMonitorY(), 50);
  }
  // The last case measured an offset of 40, but the getter answers 0 while windowed.
  Config()->fullScreen = 0;
  EXPECT_EQ(ConfigLetterboxY(), 0.0f) << "drawn without offsets while windowed";
}

TEST_F(ConfigRecordTest, AnUnreadableMonitorLeavesNoLetterbox) {
  CreateConfig("english");
  compat::win32::HeadlessWindow window(1280, 720);
  // With no monitors and the index -1 the measurement falls back on 1280 by 720.
  window.SetMonitors({}, -1);
  Config()->MeasureMonitor(window);
  EXPECT_EQ(ConfigMonitorWidth(), 1280);
  EXPECT_EQ(ConfigMonitorHeight(), 720);
  EXPECT_EQ(Config()->letterboxX, 0.0f);
  EXPECT_EQ(Config()->letterboxY, 0.0f);
}

TEST(ConfigWithoutRecordTest, GettersAnswerTheirDefaultsAndSettersDoNothing) {
  DeleteConfig();
  // No record answers 0, unlike an unknown language name, which gives 1.
  EXPECT_EQ(ConfigLanguageIndex(), 0);
  EXPECT_EQ(ConfigWindowChoice(), 0);
  EXPECT_EQ(ConfigFrameRate(), 0);
  EXPECT_FALSE(ConfigIsFullScreen());
  EXPECT_FALSE(ConfigPadLayout());
  EXPECT_EQ(ConfigMonitorWidth(), 1280);
  EXPECT_EQ(ConfigMonitorHeight(), 720);
  EXPECT_EQ(ConfigBackBufferWidth(), 1280);
  EXPECT_EQ(ConfigBackBufferHeight(), 720);
  EXPECT_EQ(ConfigLetterboxX(), 0.0f);
  // The setters must not create a record, so the getters below still give their defaults.
  ConfigToggleFullScreen();
  ConfigSetTextureReload(true);
  EXPECT_FALSE(ConfigIsFullScreen());
  EXPECT_FALSE(ConfigTextureReload());
}

}  // namespace
