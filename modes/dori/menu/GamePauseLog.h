// GamePauseLog: the scrollable page of the quest's message log, opened from the pause menu and from the town.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "modes/dori/menu/SlideInfoBase.h"

class OperateExpl;

class GamePauseLog : public SlideInfoBase {
 public:
  static constexpr int kLineSize = 512;
  // An entry breaks into at most this many lines.
  static constexpr int kMaxLinesPerEntry = 16;
  static constexpr float kLineHeight = 32.0f;
  // The page shows what fits between these; the rest scrolls. Its lines
  // begin below the HUD (status plate, gauges and the item in hand, 36 to 166
  // from the top), which stays drawn over the page in a town and in the pause.
  static constexpr float kFirstLineY = 200.0f;
  static constexpr float kFadeTop = kFirstLineY - kLineHeight;
  static constexpr float kPageBottom = 604.0f;
  static constexpr float kPageHeight = kPageBottom - kFirstLineY - kLineHeight;
  // The up arrow stands just above the fading top line, clear of the timer.
  static constexpr float kUpArrowY = kFadeTop - 32.0f;
  static constexpr float kStartSpeed = 4.0f;
  static constexpr float kSpeedStep = 0.25f;
  static constexpr float kTopSpeed = 16.0f;
  static constexpr int kGuideKind = 54;
  static constexpr float kGuideDepth = 5000.0f;
  static constexpr int kLineSlot = 10;
  enum Direction : int32_t { kStill = 0, kUp = 1, kDown = 2 };

  using Line = std::array<char, kLineSize>;

  GamePauseLog();
  ~GamePauseLog() override;

  // The lines of the quest root's log, oldest first; shown at once, scrolled
  // to the newest lines.
  void Build();
  // Appends the lines of one log text: cut at each two-character break
  // "\n" (not at a backslash that ends a double-byte character), at most 16.
  void AddEntryLines(const char* text);
  // True once closed (cancel); the owner then deletes it.
  bool Update();
  void Draw();

  const std::vector<Line>& Lines() const { return lines_; }
  float TotalHeight() const { return static_cast<float>(lines_.size()) * kLineHeight; }

  float scrollOffset = 0.0f;
  float scrollLimit = 0.0f;
  int32_t scrollDirection = kStill;
  float scrollSpeed = kStartSpeed;

 private:
  void Scroll();

  std::vector<Line> lines_;
  std::unique_ptr<OperateExpl> guide_;
};
