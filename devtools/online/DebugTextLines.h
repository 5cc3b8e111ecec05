// DebugTextLines: the plain texts a developer scene shows, kept as lines so that the scene draws them and tests read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devtools/DebugIndex.h"

struct DebugTextLine {
  int x = 0;
  int y = 0;
  uint32_t colour = 0xffffffff;
  std::string text;  // UTF-8
};

using DebugTextLines = std::vector<DebugTextLine>;

// A line formatted with printf rules, at most 255 bytes.
void AddDebugLine(DebugTextLines& lines, int x, int y, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// A menu's rows from names[0..count-1] at (x, y + step x i), the cursor's row in
// `chosen`, the others in `colour`, and ">" at cursorX on the cursor's row.
void AddDebugChoices(DebugTextLines& lines, const char* const* names, int count, int cursor, int x, int y, int step,
                     int cursorX, uint32_t colour, uint32_t chosen);


// Draws each line with the debug font while the text display flag is set;
// layout480: the positions are in the 480 x 270 layout, else screen pixels.
// The scale of lines placed in screen pixels.
inline constexpr float kScreenLineScale = 0.45f;
void DrawDebugLines(const DebugTextLines& lines, bool layout480);

// The text of the line at (x, y), empty when there is none (tests).
std::string DebugLineAt(const DebugTextLines& lines, int x, int y);
