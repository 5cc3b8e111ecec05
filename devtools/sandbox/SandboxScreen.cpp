// The sandboxes' text lines and key tests.
#include "devtools/sandbox/SandboxScreen.h"

#include "devtools/DevToolKeys.h"

#include <cstdarg>
#include <cstdio>

#include "platform/graphics/CWin32Font.h"

// Keeps each text as a line first and draws it only when the font exists and is switched on, so
// LineAt and Shows also answer without a font. BeginFrame has to run before a frame's texts, or
// older lines are still found.
void SandboxScreen::Text(int x, int y, std::string_view text) {
  lines_.push_back({x, y, std::string(text)});
  CWin32Font* font = CWin32Font::Instance();
  if (font == nullptr || !font->DrawingEnabled()) return;
  // The texts are ASCII; a data byte outside it shows as it is widened.
  std::u16string wide;
  wide.reserve(text.size());
  // Through unsigned char, so that byte 0xE9 becomes 0x00E9 and is not sign-extended.
  for (char c : text) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  font->DrawText(wide, x, y, kWhite, true);
}

void SandboxScreen::Textf(int x, int y, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // Longer results are cut to 255 characters.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Text(x, y, text);
}

// The pointer goes stale with the next Text or BeginFrame.
const SandboxScreen::Line* SandboxScreen::LineAt(int x, int y) const {
  for (const Line& line : lines_) {
    if (line.x == x && line.y == y) return &line;
  }
  return nullptr;
}

bool SandboxScreen::Shows(std::string_view text) const {
  for (const Line& line : lines_) {
    if (line.text == text) return true;
  }
  return false;
}

int SandboxScreen::StepCursor(int cursor, int count) {
  // With 7 entries, up from 0 gives 6.
  if (devtoolkeys::Pressed(devtoolkeys::kUp)) cursor = cursor > 0 ? cursor - 1 : count - 1;
  if (devtoolkeys::Pressed(devtoolkeys::kDown)) cursor = cursor < count - 1 ? cursor + 1 : 0;
  return cursor;
}
