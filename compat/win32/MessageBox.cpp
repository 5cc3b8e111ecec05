// Message boxes through the log and SDL.
#include "compat/win32/MessageBox.h"

#include <string>

#include "compat/Backend.h"
#include "compat/Log.h"

#if HG_HAVE_MEDIA
#include <SDL.h>
#endif

namespace compat::win32 {

// Logs the text first, so it is recorded even when no box appears, then shows a blocking SDL box
// whose flag follows kind. Headless runs and builds without media support stop after the log line.
void MessageBox(std::string_view text, std::string_view caption, MessageBoxKind kind) {
  // The log format and SDL need null-terminated strings, which a string_view does not promise.
  const std::string textCopy(text);
  const std::string captionCopy(caption);
  if (captionCopy.empty()) {
    LogLine("message box: %s", textCopy.c_str());
  } else {
    LogLine("message box [%s]: %s", captionCopy.c_str(), textCopy.c_str());
  }
  if (IsHeadless()) {
    return;
  }
#if HG_HAVE_MEDIA
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  if (kind == MessageBoxKind::Warning) {
    flags = SDL_MESSAGEBOX_WARNING;
  } else if (kind == MessageBoxKind::Error) {
    flags = SDL_MESSAGEBOX_ERROR;
  }
  if (SDL_ShowSimpleMessageBox(flags, captionCopy.c_str(), textCopy.c_str(), nullptr) != 0) {
    LogLine("the message box could not be shown: %s", SDL_GetError());
  }
#else
  (void)kind;
#endif
}

}  // namespace compat::win32
