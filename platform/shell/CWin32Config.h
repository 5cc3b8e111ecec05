// CWin32Config: the settings record: language, window choice, frame rate, full screen and the display geometry of the monitor under the window.
#pragma once

#include <cstdint>

namespace compat::win32 {
class Window;
}

class CWin32Config {
 public:
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 720;

  // Takes the defaults; languageText is the game language the platform
  // reports (null or unknown: Japanese).
  void Init(const char* languageText);
  // The monitor nearest the window: its origin, size, the window choice on a
  // small monitor, and the letterbox offsets that centre the picture on it.
  void MeasureMonitor(const compat::win32::Window& window);

  int32_t cpuArchitecture = 0;  // 0 x86, 1 a 64-bit architecture, 2 other
  int32_t languageIndex = 0;    // 0 English, 1 Japanese, 2 French, 3 German, 4 Italian, 5 Spanish
  int32_t padLayout = 0;
  int32_t windowChoice = 0;     // 1 the 1280 x 720 window, 0 the 640 x 360 one
  int32_t frameRateMode = 0;    // 1 the 50 Hz mode
  int32_t fullScreen = 0;
  int32_t monitorWidth = 0;
  int32_t monitorHeight = 0;
  float letterboxX = 0.0f;
  float letterboxY = 0.0f;
  int32_t monitorX = 0;
  int32_t monitorY = 0;
  uint8_t textureReload = 0;
};

// The language index of a game language text: the first of the 24 names it
// begins with; 1 (Japanese) when none matches.
int LanguageIndexOf(const char* languageText);

// The record's life: created during device creation, deleted at shutdown.
// CreateConfig does nothing when one exists.
void CreateConfig(const char* languageText);
void DeleteConfig();
CWin32Config* Config();

// Getters that answer without a record too.
int ConfigLanguageIndex();
int ConfigWindowChoice();
bool ConfigPadLayout();
// 50 or 60 with a record, 0 without.
int ConfigFrameRate();
bool ConfigIsFullScreen();
int ConfigMonitorWidth();
int ConfigMonitorHeight();
int ConfigMonitorX();
int ConfigMonitorY();
int ConfigBackBufferWidth();
int ConfigBackBufferHeight();
// The offsets the picture is drawn at: the stored ones while full screen, else 0.
float ConfigLetterboxX();
float ConfigLetterboxY();
bool ConfigTextureReload();

// Setters; nothing without a record.
void ConfigClearPadLayout();
void ConfigSetTextureReload(bool on);
// 1 becomes 0, 0 becomes 1, anything above 1 becomes 0.
void ConfigToggleFullScreen();
