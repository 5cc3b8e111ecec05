// The message queue's ordering rules.
#include "compat/win32/Messages.h"

namespace compat::win32 {

// Ordinary messages go into a deque, while quit and repaint are kept as flags. Take looks at the
// deque, then quit, then paint, and that order is the whole priority rule. One mutex covers all of
// this state.
void MessageQueue::Post(const Msg& message) {
  std::lock_guard lock(lock_);
  if (message.message == WM_PAINT) {
    paintPending_ = true;
  } else if (message.message == WM_QUIT) {
    quitPending_ = true;
    exitCode_ = static_cast<int>(message.wParam);
  } else {
    posted_.push_back(message);
  }
}

void MessageQueue::PostQuit(int exitCode) {
  std::lock_guard lock(lock_);
  // Asking again before the quit is taken replaces the code: 1 and then 3 gives one WM_QUIT
  // carrying 3.
  quitPending_ = true;
  exitCode_ = exitCode;
}

void MessageQueue::InvalidatePaint() {
  std::lock_guard lock(lock_);
  paintPending_ = true;
}

bool MessageQueue::Take(Msg& out) {
  std::lock_guard lock(lock_);
  if (!posted_.empty()) {
    out = posted_.front();
    posted_.pop_front();
    return true;
  }
  if (quitPending_) {
    quitPending_ = false;
    out = Msg{WM_QUIT, static_cast<uintptr_t>(exitCode_), 0};
    return true;
  }
  if (paintPending_) {
    paintPending_ = false;
    out = Msg{WM_PAINT, 0, 0};
    return true;
  }
  return false;
}

bool MessageQueue::Empty() const {
  std::lock_guard lock(lock_);
  return posted_.empty() && !quitPending_ && !paintPending_;
}

}  // namespace compat::win32
