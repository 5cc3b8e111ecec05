// The settings record: language and architecture lookup, defaults, letterbox geometry and answers without a record.
#include "platform/config/CWin32Config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "compat/steam/SteamApi.h"
#include "compat/win32/HeadlessWindow.h"

namespace {

using compat::win32::HeadlessWindow;
using compat::win32::Rect;

// Two fallbacks are kept apart: a listed language without its own index gives 0, as English does,
// while an unknown text gives 1, as Japanese does. The match is case-sensitive and needs the whole
// name at the start, so "germanic" gives 3 but "engl" and "French" give 1.
TEST(CWin32Config, SteamLanguagesByPrefix) {
  struct Case {
    const char* language;
    int32_t index;
  };
  const Case cases[] = {
      {"english", 0},   {"japanese", 1},  {"french", 2},    {"german", 3},     {"italian", 4},
      {"spanish", 5},   {"portuguese", 0}, {"brazilian", 0}, {"schinese", 0},  {"tchinese", 0},
      {"koreana", 0},   {"turkish", 0},   {"thai", 0},      {"russian", 0},    {"polish", 0},
      {"germanic", 3},  // the Steam text only has to begin with the name
      {"latam", 1},     {"klingon", 1},   {"", 1},          {"French", 1},     {"engl", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CWin32Config::LanguageFromSteam(c.language), c.index) << c.language;
  }
  // A missing text counts as unknown, just like an empty one.
  EXPECT_EQ(CWin32Config::LanguageFromSteam(nullptr), 1);
}

// Names are compared whole and with case, unlike the languages: "x86" gives 0, but "X86" and "x86
// " with a trailing blank give 2, the answer for anything unknown or unset.
TEST(CWin32Config, ArchitectureNames) {
  struct Case {
    const char* name;
    int32_t architecture;
  };
  const Case cases[] = {
      {"x86", 0}, {"AMD64", 1}, {"IA64", 1}, {"ARM64", 1}, {"x86_64", 1},
      {"X86", 2}, {"x86 ", 2},  {"ARM", 2},  {"", 2},      {nullptr, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CWin32Config::ArchitectureFromName(c.name), c.architecture) << (c.name ? c.name : "(unset)");
  }
}

// Creating the record reads the Steam language and an environment variable, so each test here sets
// those up first and the fixture puts the process back afterwards.
class ConfigWithSteam : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "hourglass-config-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so the path is only right to
    // copy after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  // The record, the Steam state and the variable belong to the whole process; left behind, they
  // would change the defaults seen by later tests.
  void TearDown() override {
    DeleteConfig();
    compat::steam::SteamAPI_Shutdown();
    compat::steam::UseSteamOptions(std::nullopt);
    unsetenv("PROCESSOR_ARCHITECTURE");
    std::filesystem::remove_all(root_);
  }
  void StartSteam(const char* language) {
    compat::steam::SteamOptions options;
    options.storageRoot = root_.string();
    options.language = language;
    // The options must be in place before SteamAPI_Init, which starts from them.
    compat::steam::UseSteamOptions(options);
    ASSERT_TRUE(compat::steam::SteamAPI_Init());
  }
  std::filesystem::path root_;
};

TEST_F(ConfigWithSteam, DefaultsTakeTheLanguageAndArchitecture) {
  StartSteam("italian");
  // Set before CreateConfig, because the architecture is looked up when the record is made.
  setenv("PROCESSOR_ARCHITECTURE", "AMD64", 1);
  CreateConfig();
  CWin32Config* config = GetConfig();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->languageIndex, 4);
  EXPECT_EQ(config->cpuArchitecture, 1);
  EXPECT_EQ(config->windowChoice, 1);
  EXPECT_EQ(config->frameRateMode, 0);
  EXPECT_EQ(config->fullScreen, 1);
  EXPECT_EQ(config->padLayout, 0);
  EXPECT_EQ(config->monitorWidth, 0);
  EXPECT_EQ(config->textureReload, 0);
  EXPECT_EQ(ConfigFrameRate(), 60);
  // The rate is worked out from the mode at each call, 0 for 60 and 1 for 50, so a change takes
  // effect without a new record.
  config->frameRateMode = 1;
  EXPECT_EQ(ConfigFrameRate(), 50);

  CreateConfig();  // a second creation keeps the record
  EXPECT_EQ(GetConfig(), config);
}

// With neither source available, both lookups take their fallback for a missing text: 1 for the
// language and 2 for the architecture.
TEST_F(ConfigWithSteam, WithoutSteamOrVariableJapaneseAndOther) {
  CreateConfig();
  EXPECT_EQ(GetConfig()->languageIndex, 1);
  EXPECT_EQ(GetConfig()->cpuArchitecture, 2);
}

// A monitor and what measuring it must give. The 1280 by 720 picture is scaled to fit inside, and
// the room left over is split into two equal bars.
struct Geometry {
  const char* name;
  Rect monitor;
  // Width of one side bar in units of the logical picture, not of the monitor. For 2560 by 1080
  // the scale is 1080 / 720 = 1.5, the width is 2560 / 1.5 = 1706.67, and (1706.67 - 1280) / 2 =
  // 213.33.
  float letterboxX;
  // Height of one bar above or below, for monitors taller in shape than 16:9. For 1024 by 768 the
  // scale is 0.8, the height is 768 / 0.8 = 960, and (960 - 720) / 2 = 120.
  float letterboxY;
  // The picture with both bars in whole pixels, so the 1706.67 of the ultra-wide case becomes
  // 1706.
  int32_t backBufferWidth;
  int32_t backBufferHeight;
  // Falls from 1 to 0 on the two monitors narrower than 1280 and stays 1 on the others.
  int32_t windowChoice;
};

class ConfigGeometry : public testing::TestWithParam<Geometry> {
 protected:
  void SetUp() override {
    CreateConfig();
    // Starts from 1, so that a 0 afterwards can only come from the measuring.
    GetConfig()->windowChoice = 1;
  }
  void TearDown() override { DeleteConfig(); }
};

TEST_P(ConfigGeometry, LetterboxCentresThePicture) {
  const Geometry& g = GetParam();
  HeadlessWindow window(1280, 720);
  window.SetMonitors({g.monitor}, 0);
  GetConfig()->MeasureMonitor(&window);
  // The monitor's origin is kept as it is, even when negative, as for a screen to the left of the
  // main one.
  EXPECT_EQ(ConfigMonitorX(), g.monitor.x);
  EXPECT_EQ(ConfigMonitorY(), g.monitor.y);
  EXPECT_EQ(ConfigMonitorWidth(), g.monitor.width);
  EXPECT_EQ(ConfigMonitorHeight(), g.monitor.height);
  // The expected bars are rounded to two decimals in the table, hence the tolerance.
  EXPECT_NEAR(GetConfig()->letterboxX, g.letterboxX, 0.01f);
  EXPECT_NEAR(GetConfig()->letterboxY, g.letterboxY, 0.01f);
  EXPECT_EQ(ConfigBackBufferWidth(), g.backBufferWidth);
  EXPECT_EQ(ConfigBackBufferHeight(), g.backBufferHeight);
  EXPECT_EQ(ConfigWindowChoice(), g.windowChoice);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, ConfigGeometry,
    testing::Values(Geometry{"FullHd", {0, 0, 1920, 1080}, 0.0f, 0.0f, 1280, 720, 1},
                    Geometry{"UltraWide", {0, 0, 2560, 1080}, 213.33f, 0.0f, 1706, 720, 1},
                    Geometry{"FourByThree", {0, 0, 1024, 768}, 0.0f, 120.0f, 1280, 960, 0},
                    Geometry{"SixteenByTenOnTheLeft", {-1920, 200, 1920, 1200}, 0.0f, 40.0f, 1280, 800, 1},
                    Geometry{"Exact", {0, 0, 1280, 720}, 0.0f, 0.0f, 1280, 720, 1},
                    // A hair wider than 16:9: a third of a pixel per side, no whole pixel.
                    Geometry{"Laptop", {0, 0, 1366, 768}, 0.3125f, 0.0f, 1280, 720, 1},
                    Geometry{"SmallWide", {0, 0, 1200, 600}, 80.0f, 0.0f, 1440, 720, 0}),
    [](const testing::TestParamInfo<Geometry>& info) { return std::string(info.param.name); });

// Measuring again must reset the bar of the other direction: the first monitor gives side bars of
// 213.33, the second none but 152 above and below, from (1024 - 720) / 2.
TEST(CWin32Config, WideThenTallMonitorLeavesNoSideBars) {
  CreateConfig();
  HeadlessWindow window(1280, 720);
  window.SetMonitors({Rect{0, 0, 2560, 1080}}, 0);
  GetConfig()->MeasureMonitor(&window);
  EXPECT_GT(GetConfig()->letterboxX, 0.0f);
  window.SetMonitors({Rect{0, 0, 1280, 1024}}, 0);
  GetConfig()->MeasureMonitor(&window);
  EXPECT_EQ(GetConfig()->letterboxX, 0.0f);
  EXPECT_GT(GetConfig()->letterboxY, 0.0f);
  DeleteConfig();
}

// No monitor, one without area and no window at all each end in the 1280 by 720 screen, so the
// scale is never taken from a zero size.
TEST(CWin32Config, UnreadableMonitorKeepsTheLogicalScreen) {
  CreateConfig();
  HeadlessWindow window(1280, 720);
  window.SetMonitors({}, -1);
  GetConfig()->MeasureMonitor(&window);
  EXPECT_EQ(ConfigMonitorWidth(), 1280);
  EXPECT_EQ(ConfigMonitorHeight(), 720);
  EXPECT_EQ(ConfigBackBufferWidth(), 1280);
  EXPECT_EQ(ConfigBackBufferHeight(), 720);

  window.SetMonitors({Rect{0, 0, 0, 0}}, 0);  // a monitor without area
  GetConfig()->MeasureMonitor(&window);
  EXPECT_EQ(ConfigMonitorWidth(), 1280);
  GetConfig()->MeasureMonitor(nullptr);
  EXPECT_EQ(ConfigMonitorHeight(), 720);
  DeleteConfig();
}

// The measured bar stays in the record; the getter answers 0 while windowed and gives the bar
// again in full screen.
TEST(CWin32Config, LetterboxIsDrawnOnlyInFullScreen) {
  CreateConfig();
  HeadlessWindow window(1280, 720);
  window.SetMonitors({Rect{0, 0, 1024, 768}}, 0);
  GetConfig()->MeasureMonitor(&window);
  ASSERT_TRUE(ConfigIsFullScreen());
  EXPECT_FLOAT_EQ(ConfigLetterboxY(), 120.0f);
  ConfigToggleFullScreen();
  EXPECT_FALSE(ConfigIsFullScreen());
  EXPECT_EQ(ConfigLetterboxY(), 0.0f);
  ConfigToggleFullScreen();
  EXPECT_TRUE(ConfigIsFullScreen());
  GetConfig()->fullScreen = 5;  // any value above 1 toggles to windowed
  // The value 5 does not count as full screen, yet the toggle takes it to 0 and not to 1.
  EXPECT_FALSE(ConfigIsFullScreen());
  ConfigToggleFullScreen();
  EXPECT_EQ(GetConfig()->fullScreen, 0);
  DeleteConfig();
}

TEST(CWin32Config, FlagsAndSettersWithARecord) {
  CreateConfig();
  GetConfig()->padLayout = 1;
  EXPECT_TRUE(ConfigIsPadLayout());
  ConfigClearPadLayout();
  EXPECT_FALSE(ConfigIsPadLayout());
  ConfigSetTextureReload();
  EXPECT_EQ(ConfigTextureReload(), 1);
  ConfigClearTextureReload();
  EXPECT_EQ(ConfigTextureReload(), 0);
  DeleteConfig();
  EXPECT_EQ(GetConfig(), nullptr);
}

// Without a record the getters give fixed answers that differ from a new record's defaults: the
// frame rate is 0, not 60, and the language is 0, not the 1 used when Steam is absent. The sizes
// stay at 1280 by 720, so callers still get a usable screen.
TEST(CWin32Config, AnswersWithoutARecord) {
  // Deleting when there is no record is allowed, so the test does not depend on what ran before
  // it.
  DeleteConfig();
  EXPECT_EQ(ConfigLanguage(), 0);
  EXPECT_EQ(ConfigWindowChoice(), 0);
  EXPECT_FALSE(ConfigIsPadLayout());
  EXPECT_EQ(ConfigFrameRate(), 0);
  EXPECT_FALSE(ConfigIsFullScreen());
  EXPECT_EQ(ConfigMonitorWidth(), 1280);
  EXPECT_EQ(ConfigMonitorHeight(), 720);
  EXPECT_EQ(ConfigMonitorX(), 0);
  EXPECT_EQ(ConfigMonitorY(), 0);
  EXPECT_EQ(ConfigBackBufferWidth(), 1280);
  EXPECT_EQ(ConfigBackBufferHeight(), 720);
  EXPECT_EQ(ConfigLetterboxX(), 0.0f);
  EXPECT_EQ(ConfigLetterboxY(), 0.0f);
  EXPECT_EQ(ConfigTextureReload(), 0);
  // Setters do nothing and do not crash.
  ConfigClearPadLayout();
  ConfigSetTextureReload();
  ConfigClearTextureReload();
  ConfigToggleFullScreen();
  // The setters must not create a record on their own.
  EXPECT_EQ(GetConfig(), nullptr);
}

}  // namespace
