// The retry queue: first come, first written.
#include "compat/steam/RetryQueue.h"

namespace compat::steam {

void RetryQueue::Add(Attempt attempt) {
  if (waiting_.empty() && attempt(std::chrono::milliseconds(0)) == Outcome::Done) {
    return;
  }
  waiting_.push_back(std::move(attempt));
}

void RetryQueue::Pump() {
  while (!waiting_.empty() && waiting_.front()(std::chrono::milliseconds(0)) == Outcome::Done) {
    waiting_.pop_front();
  }
}

size_t RetryQueue::Finish(std::chrono::milliseconds wait) {
  while (!waiting_.empty()) {
    if (waiting_.front()(wait) == Outcome::Busy) {
      break;
    }
    waiting_.pop_front();
  }
  const size_t dropped = waiting_.size();
  waiting_.clear();
  return dropped;
}

}  // namespace compat::steam
