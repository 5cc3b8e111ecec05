// The settings record and its null-safe accessors.
#include "platform/shell/CWin32Config.h"

#include <cstring>
#include <memory>
#include <string>

#include "compat/win32/Process.h"
#include "compat/win32/Window.h"

namespace {

// Owns the single settings record and answers for it through free functions that fall back to
// fixed values when there is none. CreateConfig fills in the defaults; MeasureMonitor is a
// separate, later step that needs a window, and until it runs the record's monitor size and
// letterbox offsets are 0. The back buffer size is derived from those offsets on each call and is
// not stored.
std::unique_ptr<CWin32Config> g_config;

struct LanguageName {
  const char* name;
  int index;
};

// Every platform language but these five plays in English.
constexpr LanguageName kLanguages[] = {
    {"brazilian", 0}, {"bulgarian", 0}, {"czech", 0},      {"danish", 0},    {"dutch", 0},   {"english", 0},
    {"finnish", 0},   {"french", 2},    {"german", 3},     {"hungarian", 0}, {"italian", 4}, {"japanese", 1},
    {"koreana", 0},   {"norwegian", 0}, {"polish", 0},     {"portuguese", 0}, {"romanian", 0}, {"russian", 0},
    {"schinese", 0},  {"spanish", 5},   {"swedish", 0},    {"tchinese", 0},  {"thai", 0},    {"turkish", 0},
};

int CpuArchitecture() {
  // Values such as AMD64 and ARM64 both give 1; an unset variable gives 2.
  std::string value = compat::win32::GetEnvironmentVariable("PROCESSOR_ARCHITECTURE").value_or("");
  if (value == "x86") return 0;
  if (value.find("64") != std::string::npos) return 1;
  return 2;
}

}  // namespace

int LanguageIndexOf(const char* languageText) {
  if (languageText == nullptr) return 1;
  for (const LanguageName& language : kLanguages) {
    // Only the table name's length is compared, so "french-x" still gives 2. Case matters:
    // "French" matches nothing and gives 1.
    if (std::strncmp(languageText, language.name, std::strlen(language.name)) == 0) return language.index;
  }
  return 1;
}

void CWin32Config::Init(const char* languageText) {
  cpuArchitecture = CpuArchitecture();
  padLayout = 0;
  languageIndex = LanguageIndexOf(languageText);
  windowChoice = 1;
  frameRateMode = 0;
  fullScreen = 1;
}

void CWin32Config::MeasureMonitor(const compat::win32::Window& window) {
  // The defaults go in first, so a failed query or an empty rectangle leaves 1280 x 720 and the
  // division below never sees a width of 0.
  monitorX = 0;
  monitorY = 0;
  monitorWidth = kScreenWidth;
  monitorHeight = kScreenHeight;
  compat::win32::Rect monitor;
  if (window.GetMonitorRect(monitor) && monitor.width > 0 && monitor.height > 0) {
    monitorX = monitor.x;
    monitorY = monitor.y;
    monitorWidth = monitor.width;
    monitorHeight = monitor.height;
  }
  // A small monitor forces the small window; a larger one leaves the choice alone, so measuring
  // again does not bring back 1.
  if (monitorWidth < kScreenWidth || monitorHeight < kScreenHeight) windowChoice = 0;
  float aspect = static_cast<float>(monitorHeight) / static_cast<float>(monitorWidth);
  // 0.5625 is 720 / 1280. A wider monitor gets side bars: 2560 x 1080 has aspect 0.4219, so
  // letterboxX is (1706.67 - 1280) / 2 = 213.33. A taller one gets bars above and below: 1920 x
  // 1200 has 0.625, so letterboxY is 0.0625 * 1280 / 2 = 40.
  if (aspect < 0.5625f) {
    letterboxX = (720.0f / aspect - 1280.0f) / 2.0f;
    letterboxY = 0.0f;
  } else {
    letterboxY = (aspect - 0.5625f) * 1280.0f / 2.0f;
    letterboxX = 0.0f;
  }
}

void CreateConfig(const char* languageText) {
  if (g_config) return;
  g_config = std::make_unique<CWin32Config>();
  g_config->Init(languageText);
}

void DeleteConfig() { g_config.reset(); }

CWin32Config* Config() { return g_config.get(); }

int ConfigLanguageIndex() { return g_config ? g_config->languageIndex : 0; }
int ConfigWindowChoice() { return g_config ? g_config->windowChoice : 0; }
bool ConfigPadLayout() { return g_config && g_config->padLayout != 0; }
int ConfigFrameRate() {
  if (!g_config) return 0;
  return g_config->frameRateMode == 1 ? 50 : 60;
}
bool ConfigIsFullScreen() { return g_config && g_config->fullScreen == 1; }
int ConfigMonitorWidth() { return g_config ? g_config->monitorWidth : CWin32Config::kScreenWidth; }
int ConfigMonitorHeight() { return g_config ? g_config->monitorHeight : CWin32Config::kScreenHeight; }
int ConfigMonitorX() { return g_config ? g_config->monitorX : 0; }
int ConfigMonitorY() { return g_config ? g_config->monitorY : 0; }
// The picture plus both side bars, cut to whole pixels: an offset of 213.33 gives 1706. Unlike
// ConfigLetterboxX, this ignores the full screen flag.
int ConfigBackBufferWidth() {
  if (!g_config) return CWin32Config::kScreenWidth;
  return static_cast<int>(CWin32Config::kScreenWidth + 2.0f * g_config->letterboxX);
}
int ConfigBackBufferHeight() {
  if (!g_config) return CWin32Config::kScreenHeight;
  return static_cast<int>(CWin32Config::kScreenHeight + 2.0f * g_config->letterboxY);
}
// ConfigIsFullScreen is true only with a record, which is what allows g_config to be dereferenced
// here.
float ConfigLetterboxX() { return ConfigIsFullScreen() ? g_config->letterboxX : 0.0f; }
float ConfigLetterboxY() { return ConfigIsFullScreen() ? g_config->letterboxY : 0.0f; }
bool ConfigTextureReload() { return g_config && g_config->textureReload != 0; }

void ConfigClearPadLayout() {
  if (g_config) g_config->padLayout = 0;
}
void ConfigSetTextureReload(bool on) {
  if (g_config) g_config->textureReload = on ? 1 : 0;
}
void ConfigToggleFullScreen() {
  if (g_config) g_config->fullScreen = g_config->fullScreen == 0 ? 1 : 0;
}
