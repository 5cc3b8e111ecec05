// Events and named mutexes: reset rules, time-outs, and real exclusion between threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "compat/win32/Event.h"
#include "compat/win32/Mutex.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace sync_test {
namespace {

using namespace compat::win32;

// Exercises events and named mutexes from one thread and from two. An event's first constructor
// argument selects manual reset and its second the initial state. Mutexes created under one name
// share a lock that belongs to a thread and counts nested waits, so every successful wait needs
// its own release on that thread. Helper threads are joined before the locals they capture go
// away.
TEST(Event, ManualResetStaysSetUntilReset) {
  Event event(true, false);
  EXPECT_EQ(WaitForSingleObject(event, 0), WaitResult::TimedOut);
  event.Set();
  EXPECT_EQ(event.Wait(0), WaitResult::Signaled);
  EXPECT_EQ(event.Wait(0), WaitResult::Signaled);
  event.Reset();
  EXPECT_EQ(event.Wait(5), WaitResult::TimedOut);
}

TEST(Event, AutoResetReleasesOneWait) {
  Event event(false, true);
  EXPECT_EQ(event.Wait(0), WaitResult::Signaled);
  EXPECT_EQ(event.Wait(0), WaitResult::TimedOut);
}

TEST(Event, WakesAWaiterOnAnotherThread) {
  Event event(false, false);
  std::thread setter([&] { event.Set(); });
  // Either thread may run first: an event set before the wait stays set until a wait consumes it,
  // so the infinite wait cannot miss it.
  EXPECT_EQ(event.Wait(kInfinite), WaitResult::Signaled);
  setter.join();
}

TEST(Mutex, SameNameIsTheSameLock) {
  auto first = Mutex::Create("SoundMutex");
  auto second = Mutex::Create("SoundMutex");
  auto other = Mutex::Create("OtherMutex");
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  // An empty name shares nothing. Both temporaries live until the comparison ends, so two
  // different addresses really mean two locks.
  EXPECT_NE(Mutex::Create(""), Mutex::Create(""));
}

TEST(Mutex, ExcludesAcrossTwoThreads) {
  auto mainHandle = Mutex::Create("SoundMutex");
  std::atomic<int> inside{0};
  std::atomic<bool> overlap{false};
  long counter = 0;
  auto work = [&](std::shared_ptr<Mutex> handle) {
    for (int i = 0; i < 20000; ++i) {
      ASSERT_EQ(handle->Wait(kInfinite), WaitResult::Signaled);
      // fetch_add returns the old value, so anything but 0 means the other thread is between its
      // own add and subtract.
      if (inside.fetch_add(1) != 0) {
        overlap = true;
      }
      ++counter;  // unguarded except by the mutex under test
      inside.fetch_sub(1);
      ASSERT_TRUE(ReleaseMutex(*handle));
    }
  };
  // The audio side opens the lock by name, as the streamer's callback thread does.
  std::thread audio(work, Mutex::Create("SoundMutex"));
  work(mainHandle);
  audio.join();
  EXPECT_FALSE(overlap);
  // Two threads make 20000 rounds each; increments lost to an overlap would leave a smaller total.
  EXPECT_EQ(counter, 40000);
}

TEST(Mutex, OwnerMayReenterAndOthersCannotRelease) {
  // Created already owned, so the wait below makes the count two. Two releases succeed and the
  // third fails.
  auto mutex = Mutex::Create("ReentryMutex", true);
  EXPECT_EQ(mutex->Wait(0), WaitResult::Signaled);
  std::thread other([&] {
    EXPECT_FALSE(mutex->Release());
    EXPECT_EQ(mutex->Wait(1), WaitResult::TimedOut);
  });
  other.join();
  EXPECT_TRUE(mutex->Release());
  EXPECT_TRUE(mutex->Release());
  EXPECT_FALSE(mutex->Release());
  std::thread taker([&] {
    EXPECT_EQ(mutex->Wait(0), WaitResult::Signaled);
    EXPECT_TRUE(mutex->Release());
  });
  taker.join();
}

TEST(Mutex, ClosingAHeldMutexIsSafeAndTheNameStartsAfresh) {
  {
    auto held = Mutex::Create("ClosedWhileHeld", true);
  }
  auto fresh = Mutex::Create("ClosedWhileHeld");
  // The check needs another thread: this one could simply re-enter a lock it still owned, which
  // would hide a leftover hold from the closed mutex.
  std::thread other([&] {
    EXPECT_EQ(fresh->Wait(0), WaitResult::Signaled);
    fresh->Release();
  });
  other.join();
}

}  // namespace
}  // namespace sync_test
