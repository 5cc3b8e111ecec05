// The settings record: defaults at every start, the game language from Steam, and the display geometry of full-screen play.
#pragma once

#include <cstdint>

namespace compat::win32 {
class Window;
}

// One instance, from device creation to shutdown; nothing of it is saved.
class CWin32Config {
 public:
  // Fills the defaults: CPU architecture from PROCESSOR_ARCHITECTURE, pad
  // layout 0, the language Steam reports (Japanese when unknown), the
  // 1280 x 720 window, 60 frames per second, full screen.
  void Init();

  // Measures the monitor nearest to `window` (the primary when the window is
  // on none) and computes the letterbox offsets that centre the 1280 x 720
  // picture on it. An unreadable monitor counts as 1280 x 720 at the origin.
  void MeasureMonitor(const compat::win32::Window* window);

  // "x86" gives 0, any value containing "64" gives 1, anything else (or none) 2.
  static int32_t ArchitectureFromName(const char* name);
  // The language index of a Steam language name, matched by prefix; 1 (Japanese) when none matches.
  static int32_t LanguageFromSteam(const char* language);

  int32_t cpuArchitecture = 0;  // 0 x86, 1 64-bit, 2 other
  int32_t languageIndex = 0;    // 0 English, 1 Japanese, 2 French, 3 German, 4 Italian, 5 Spanish
  int32_t padLayout = 0;        // the controller layout in use; 0 the first
  int32_t windowChoice = 0;     // 1 the 1280 x 720 window, 0 the 640 x 360 window
  int32_t frameRateMode = 0;    // 1 the 50 Hz mode, otherwise 60 frames per second
  int32_t fullScreen = 0;       // 1 full screen over the monitor, 0 windowed
  int32_t monitorWidth = 0;
  int32_t monitorHeight = 0;
  float letterboxX = 0.0f;  // pixels added on each side of the 1280 x 720 picture
  float letterboxY = 0.0f;
  int32_t monitorX = 0;  // the monitor's top-left corner on the desktop
  int32_t monitorY = 0;
  uint8_t textureReload = 0;  // sub-textures wait for a rebuild after a device reset
};
// Twelve 32-bit fields and the reload byte.
static_assert(sizeof(CWin32Config) == 52);

// Creates the record (geometry and flags zero, then Init) when none exists.
void CreateConfig();
void DeleteConfig();
// The record, or nullptr.
CWin32Config* GetConfig();

// Every getter answers without a record too (the value in brackets).
int32_t ConfigLanguage();        // (0)
int32_t ConfigWindowChoice();    // (0)
bool ConfigIsPadLayout();        // (false)
int32_t ConfigFrameRate();       // 50 or 60 (0)
bool ConfigIsFullScreen();       // full-screen flag is 1 (false)
int32_t ConfigMonitorWidth();    // (1280)
int32_t ConfigMonitorHeight();   // (720)
int32_t ConfigMonitorX();        // (0)
int32_t ConfigMonitorY();        // (0)
int32_t ConfigBackBufferWidth();   // 1280 + 2 x letterbox x, whole pixels (1280)
int32_t ConfigBackBufferHeight();  // 720 + 2 x letterbox y, whole pixels (720)
float ConfigLetterboxX();        // the offset to draw at: 0 unless full screen (0)
float ConfigLetterboxY();        // (0)
uint8_t ConfigTextureReload();   // (0)

// Setters do nothing without a record.
void ConfigClearPadLayout();
void ConfigSetTextureReload();
void ConfigClearTextureReload();
// 0 becomes 1; 1, and any other value, becomes 0.
void ConfigToggleFullScreen();
