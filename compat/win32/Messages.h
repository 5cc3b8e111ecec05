// Window messages the shell handles, and the queue that hands them out one at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

namespace compat::win32 {

// Message numbers, with the values the original platform gives them.
inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;

// WM_SIZE kinds (wParam).
inline constexpr uintptr_t SIZE_RESTORED = 0;
inline constexpr uintptr_t SIZE_MINIMIZED = 1;
inline constexpr uintptr_t SIZE_MAXIMIZED = 2;

// WM_ACTIVATE kinds (low word of wParam).
inline constexpr uintptr_t WA_INACTIVE = 0;
inline constexpr uintptr_t WA_ACTIVE = 1;
inline constexpr uintptr_t WA_CLICKACTIVE = 2;

// Key codes that come with WM_SYSKEYDOWN.
inline constexpr uintptr_t VK_RETURN = 0x0D;

struct Msg {
  uint32_t message = WM_NULL;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// The low and high 16 bits of a size in lParam, as WM_SIZE carries it.
inline intptr_t MakeSizeParam(int width, int height) {
  return static_cast<intptr_t>((static_cast<uint32_t>(height) & 0xFFFFu) << 16 |
                               (static_cast<uint32_t>(width) & 0xFFFFu));
}

// Posted messages come out first in the order posted; then the quit message
// once quitting was asked; a repaint comes last, only when nothing else waits,
// and any number of repaint requests make one WM_PAINT.
class MessageQueue {
 public:
  void Post(const Msg& message);
  void PostQuit(int exitCode);
  void InvalidatePaint();

  // Takes (removes) the next message; false when none waits.
  bool Take(Msg& out);
  bool Empty() const;

 private:
  mutable std::mutex lock_;
  std::deque<Msg> posted_;
  bool quitPending_ = false;
  int exitCode_ = 0;
  bool paintPending_ = false;
};

}  // namespace compat::win32
