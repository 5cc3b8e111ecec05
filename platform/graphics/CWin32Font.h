// CWin32Font: plain wide text straight to the device with the debug font, scaled text batches, and the 10,000-line debug print ring.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "compat/d3d9/Device.h"
#include "compat/d3d9/Sprite.h"
#include "compat/font/Font.h"

class CWin32Font {
 public:
  static constexpr int kRingLines = 10000;
  static constexpr int kLineLength = 256;  // characters of a ring line, its terminating zero included
  static constexpr int kFontHeight = 34;

  // The first renderer made is the one DispPrintf writes to.
  CWin32Font();
  virtual ~CWin32Font();
  CWin32Font(const CWin32Font&) = delete;
  CWin32Font& operator=(const CWin32Font&) = delete;
  static CWin32Font* Instance();

  void SetDevice(compat::d3d9::Device* device) { device_ = device; }
  // Creates the font when there is none (then, with the ring on, writes the
  // banner lines); the device library's error when it cannot.
  compat::d3d9::HRESULT CreateFont();
  // Before a device reset.
  void ReleaseFont();
  // After a reset: the new device, the font made again, no batch open.
  compat::d3d9::HRESULT RecreateFont(compat::d3d9::Device* device);
  bool HasFont() const { return font_ != nullptr; }
  // Scale 1.0, no batch sprite, batch flag clear.
  void ResetBatch();

  // --- Debug print ring ---

  // tag + " : " + text, either may be null; both are copied as they are.
  void DispPrintf(const char* tag, const char* text);
  void DispPrintf(const char* text);
  void PushLogLine(const char* text) { DispPrintf(text); }
  const char* RingLine(int index) const;
  int NextRingIndex() const { return next_; }
  bool RingEnabled() const { return ringEnabled_; }
  void SetRingEnabled(bool enabled) { ringEnabled_ = enabled; }
  bool DrawingEnabled() const { return drawingEnabled_; }
  void SetDrawingEnabled(bool enabled) { drawingEnabled_ = enabled; }
  bool OverlayShown() const { return overlay_; }
  void SetOverlayShown(bool shown) { overlay_ = shown; }
  // While the overlay is shown: the newest written ring lines, oldest at the
  // top, white over a dark shadow from the screen's top-left corner. Run after every
  // scene has drawn, so the lines stay on top.
  void DrawRingOverlay();
  // One line in the overlay's look, at the bottom of the screen: the
  // console's prompt and what has been typed so far.
  void DrawPromptLine(std::string_view text);
  static constexpr int kOverlayLines = 24;
  static constexpr float kOverlayScale = 0.75f;

  // --- Text ---

  int GetTextWidth(std::u16string_view text);
  bool DrawTextAt(std::u16string_view text, int x, int y, uint32_t color);
  // DrawTextAt at x and y cut to whole pixels, only while the text display
  // flag is set; true either way.
  bool PrintAt(std::u16string_view text, float x, float y, uint32_t color);
  // layout480: x and y are in the 480 x 270 layout.
  bool DrawText(std::u16string_view text, int x, int y, uint32_t color, bool layout480);
  void BeginScaledText(float scale);
  void EndScaledText();
  bool BatchOpen() const { return batchOpen_; }
  float BatchScale() const { return batchScale_; }

 private:
  void WriteLine(std::string_view first, std::string_view second);
  void DrawOutlinedLine(const std::u16string& text, int y);
  bool Draw(std::u16string_view text, int x, int y, uint32_t color, bool layout480);
  void LetterboxOffset(float& x, float& y) const;

  compat::d3d9::Device* device_ = nullptr;
  compat::font::Font* font_ = nullptr;
  compat::d3dx::Sprite* batchSprite_ = nullptr;
  float batchScale_ = 1.0f;
  bool batchOpen_ = false;
  struct FreeRing {
    void operator()(char* ring) const;
  };
  // 2.5 MB of mostly unwritten lines: taken zeroed from the system, so only
  // the lines written are ever touched.
  std::unique_ptr<char[], FreeRing> ring_;
  int next_ = 0;
  bool ringEnabled_ = true;
  bool drawingEnabled_ = true;
  bool overlay_ = false;
};

// The ring of the first renderer; nothing without one.
void DispPrintf(const char* tag, const char* text);
void DispPrintf(const char* text);
