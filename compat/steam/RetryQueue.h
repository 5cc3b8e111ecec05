// Work that needs a shared folder's lock: done at once when the lock is free, else tried again on later frames, in the order it came.
#pragma once

#include <chrono>
#include <deque>
#include <functional>

namespace compat::steam {

class RetryQueue {
 public:
  enum class Outcome { Done, Busy };
  // One try: waits for its lock at most `wait`; Busy when another process held it.
  using Attempt = std::function<Outcome(std::chrono::milliseconds wait)>;

  // Tries `attempt` now when nothing waits before it (so work on one file
  // keeps its order); keeps it for later frames when it is busy.
  void Add(Attempt attempt);
  // One frame: tries the waiting work in order, without waiting for a lock,
  // and stops at the first that is still busy.
  void Pump();
  // Shutdown: a last try of each, waiting up to `wait` for its lock; the
  // number that still could not be done (dropped).
  size_t Finish(std::chrono::milliseconds wait);
  size_t Waiting() const { return waiting_.size(); }

 private:
  std::deque<Attempt> waiting_;
};

}  // namespace compat::steam
