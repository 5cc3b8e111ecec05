// Settings defaults, language and architecture lookup, monitor measure and letterbox arithmetic.
#include "platform/config/CWin32Config.h"

#include <cstring>
#include <memory>
#include <string>

#include "compat/steam/SteamApi.h"
#include "compat/win32/Process.h"
#include "compat/win32/Window.h"

namespace {

// Keeps one settings record for the process and works out how a 1280 x 720 picture is centred on
// the monitor. CreateConfig makes the record and runs Init, which leaves the geometry at zero;
// MeasureMonitor has to follow before the monitor getters give real sizes. It must come after Init
// also because it may lower the windowChoice that Init sets to 1. The free functions go through
// g_config and fall back to fixed values while it is null.
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;
// Height over width of the 1280 x 720 picture.
constexpr float kScreenAspect = 0.5625f;

struct LanguageName {
  const char* name;
  int32_t index;
};

// Steam's language names in the order they are tried; every language the game
// has no texts for plays in English.
constexpr LanguageName kLanguages[] = {
    {"brazilian", 0}, {"bulgarian", 0}, {"czech", 0},     {"danish", 0},    {"dutch", 0},      {"english", 0},
    {"finnish", 0},   {"french", 2},    {"german", 3},    {"hungarian", 0}, {"italian", 4},    {"japanese", 1},
    {"koreana", 0},   {"norwegian", 0}, {"polish", 0},    {"portuguese", 0}, {"romanian", 0},  {"russian", 0},
    {"schinese", 0},  {"spanish", 5},   {"swedish", 0},   {"tchinese", 0},  {"thai", 0},       {"turkish", 0},
};
static_assert(std::size(kLanguages) == 24);

// Null before CreateConfig and after DeleteConfig; a pointer taken from GetConfig dies with the
// record.
std::unique_ptr<CWin32Config> g_config;

}  // namespace

int32_t CWin32Config::ArchitectureFromName(const char* name) {
  if (name == nullptr) {
    return 2;
  }
  // Only the exact "x86" gives 0. A name such as "x86_64" fails this test and reaches the search
  // for "64", which gives 1.
  if (std::strcmp(name, "x86") == 0) {
    return 0;
  }
  return std::strstr(name, "64") != nullptr ? 1 : 2;
}

int32_t CWin32Config::LanguageFromSteam(const char* language) {
  if (language == nullptr) {
    return 1;
  }
  for (const auto& entry : kLanguages) {
    // Only the length of the table's name is compared, so text after it is ignored. The reverse
    // does not hold: "korean" is shorter than "koreana", matches nothing and ends at 1.
    if (std::strncmp(language, entry.name, std::strlen(entry.name)) == 0) {
      return entry.index;
    }
  }
  return 1;
}

void CWin32Config::Init() {
  const auto architecture = compat::win32::GetEnvironmentVariable("PROCESSOR_ARCHITECTURE");
  cpuArchitecture = ArchitectureFromName(architecture ? architecture->c_str() : nullptr);
  padLayout = 0;
  // Set before Steam is asked, so it stands when SteamApps gives no interface.
  languageIndex = 1;
  if (auto* apps = compat::steam::SteamApps()) {
    languageIndex = LanguageFromSteam(apps->GetCurrentGameLanguage());
  }
  windowChoice = 1;
  frameRateMode = 0;
  fullScreen = 1;
}

void CWin32Config::MeasureMonitor(const compat::win32::Window* window) {
  // The fallback geometry goes in first and is replaced only as a whole, so a failed query cannot
  // leave a mix of both.
  monitorX = 0;
  monitorY = 0;
  monitorWidth = kScreenWidth;
  monitorHeight = kScreenHeight;
  compat::win32::Rect monitor;
  // A monitor without area would divide by zero below; it counts as unreadable.
  if (window != nullptr && window->GetMonitorRect(monitor) && monitor.width > 0 && monitor.height > 0) {
    monitorX = monitor.x;
    monitorY = monitor.y;
    monitorWidth = monitor.width;
    monitorHeight = monitor.height;
  }
  // One short side is enough: a 1366 x 700 monitor picks the small window because 700 is below
  // 720. A larger monitor does not set the choice back to 1.
  if (monitorWidth < kScreenWidth || monitorHeight < kScreenHeight) {
    windowChoice = 0;
  }
  const float aspect = static_cast<float>(monitorHeight) / static_cast<float>(monitorWidth);
  if (aspect < kScreenAspect) {
    // The monitor is wider than the picture, so the bars go left and right. For 2560 x 1080 the
    // aspect is 0.421875, 720 / 0.421875 is about 1706.67, and half the excess over 1280 is about
    // 213.33.
    letterboxX = (static_cast<float>(kScreenHeight) / aspect - static_cast<float>(kScreenWidth)) / 2.0f;
    letterboxY = 0.0f;
  } else {
    // The monitor is as wide as the picture or taller. For 1920 x 1200 the aspect is 0.625, so
    // 0.0625 x 1280 / 2 gives 40 above and below; an exact 16:9 monitor gives 0.
    letterboxY = (aspect - kScreenAspect) * static_cast<float>(kScreenWidth) / 2.0f;
    letterboxX = 0.0f;
  }
}

void CreateConfig() {
  if (g_config) {
    return;
  }
  g_config = std::make_unique<CWin32Config>();
  g_config->Init();
}

void DeleteConfig() { g_config.reset(); }

CWin32Config* GetConfig() { return g_config.get(); }

int32_t ConfigLanguage() { return g_config ? g_config->languageIndex : 0; }
int32_t ConfigWindowChoice() { return g_config ? g_config->windowChoice : 0; }
bool ConfigIsPadLayout() { return g_config && g_config->padLayout != 0; }
int32_t ConfigFrameRate() {
  if (!g_config) {
    return 0;
  }
  return g_config->frameRateMode == 1 ? 50 : 60;
}
bool ConfigIsFullScreen() { return g_config && g_config->fullScreen == 1; }
int32_t ConfigMonitorWidth() { return g_config ? g_config->monitorWidth : kScreenWidth; }
int32_t ConfigMonitorHeight() { return g_config ? g_config->monitorHeight : kScreenHeight; }
int32_t ConfigMonitorX() { return g_config ? g_config->monitorX : 0; }
int32_t ConfigMonitorY() { return g_config ? g_config->monitorY : 0; }
int32_t ConfigBackBufferWidth() {
  // The cast drops the fraction: a letterbox of 213.33 gives 1706. Unlike the letterbox getters,
  // this does not depend on the full-screen flag.
  return g_config ? static_cast<int32_t>(static_cast<float>(kScreenWidth) + 2.0f * g_config->letterboxX)
                  : kScreenWidth;
}
int32_t ConfigBackBufferHeight() {
  return g_config ? static_cast<int32_t>(static_cast<float>(kScreenHeight) + 2.0f * g_config->letterboxY)
                  : kScreenHeight;
}
// ConfigIsFullScreen is false without a record, which makes the dereference valid.
float ConfigLetterboxX() { return ConfigIsFullScreen() ? g_config->letterboxX : 0.0f; }
float ConfigLetterboxY() { return ConfigIsFullScreen() ? g_config->letterboxY : 0.0f; }
uint8_t ConfigTextureReload() { return g_config ? g_config->textureReload : 0; }

void ConfigClearPadLayout() {
  if (g_config) {
    g_config->padLayout = 0;
  }
}

void ConfigSetTextureReload() {
  if (g_config) {
    g_config->textureReload = 1;
  }
}

void ConfigClearTextureReload() {
  if (g_config) {
    g_config->textureReload = 0;
  }
}

void ConfigToggleFullScreen() {
  if (g_config) {
    g_config->fullScreen = g_config->fullScreen == 0 ? 1 : 0;
  }
}
