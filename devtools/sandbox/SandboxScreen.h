// SandboxScreen: the sandboxes' debug-font text of one frame, kept as lines for read-back, and their cursor step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class SandboxScreen {
 public:
  static constexpr unsigned kWhite = 0xFFFFFFFFu;

  struct Line {
    int x = 0;
    int y = 0;
    std::string text;
  };

  // A new frame: the lines of the last one are forgotten.
  void BeginFrame() { lines_.clear(); }
  // The text at (x, y) of the 480 x 270 layout, in white with the debug font
  // while text display is on; kept as a line either way.
  void Text(int x, int y, std::string_view text);
  void Textf(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));

  const std::vector<Line>& Lines() const { return lines_; }
  // The line at exactly (x, y), or null.
  const Line* LineAt(int x, int y) const;
  bool Shows(std::string_view text) const;

  // Up and down move a cursor over count entries, wrapping at both ends.
  static int StepCursor(int cursor, int count);

 private:
  std::vector<Line> lines_;
};
