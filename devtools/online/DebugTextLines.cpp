// Formatting and drawing the developer scenes' text lines.
#include "devtools/online/DebugTextLines.h"

#include <cstdarg>
#include <cstdio>

#include "compat/win32/ShiftJis.h"
#include "platform/graphics/CWin32Font.h"

void AddDebugLine(DebugTextLines& lines, int x, int y, uint32_t colour, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  lines.push_back(DebugTextLine{x, y, colour, text});
}

void AddDebugChoices(DebugTextLines& lines, const char* const* names, int count, int cursor, int x, int y, int step,
                     int cursorX, uint32_t colour, uint32_t chosen) {
  for (int i = 0; i < count; ++i) AddDebugLine(lines, x, y + step * i, i == cursor ? chosen : colour, "%s", names[i]);
  AddDebugLine(lines, cursorX, y + step * cursor, colour, ">");
}

void DrawDebugLines(const DebugTextLines& lines, bool layout480) {
  CWin32Font* font = CWin32Font::Instance();
  if (font == nullptr || !font->DrawingEnabled()) return;
  // Lines 16 screen pixels apart would run into each other at the debug
  // font's full height: on the screen's own pixels they are drawn smaller.
  if (!layout480) font->BeginScaledText(kScreenLineScale);
  for (const DebugTextLine& line : lines) {
    font->DrawText(compat::win32::Utf8ToUtf16(line.text), line.x, line.y, line.colour, layout480);
  }
  if (!layout480) font->EndScaledText();
}

std::string DebugLineAt(const DebugTextLines& lines, int x, int y) {
  for (const DebugTextLine& line : lines) {
    if (line.x == x && line.y == y) return line.text;
  }
  return {};
}
