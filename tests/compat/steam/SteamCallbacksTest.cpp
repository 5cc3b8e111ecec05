// Callbacks and call results: delivered only inside RunCallbacks, on the frame scheduled, with faults, cancels and re-entry.
#include <gtest/gtest.h>

#include <thread>

#include "SteamFixture.h"
#include "compat/steam/SteamDispatcher.h"

// Its own namespace keeps the using-directive below out of the other test files.
namespace steam_callbacks_test {
namespace {

using namespace compat::steam;
using steamtest::SteamFixture;

// A call result of the kind later services (leaderboards, lobbies) answer with.
struct TestResult_t {
  static constexpr int k_iCallback = 9901;
  int32_t value;
};

struct Listener {
  void OnResult(TestResult_t* result, bool ioFailure) {
    ++results;
    lastValue = result->value;
    lastIoFailure = ioFailure;
    insidePump = pumping;
    handleClearedFirst = !holder.IsActive();
    frame = SteamDispatcher::Instance().Frame();
  }
  void OnStatsReceived(UserStatsReceived_t* received) {
    ++statsReceived;
    lastStatsResult = received->m_eResult;
    lastGameId = received->m_nGameID;
    insidePump = pumping;
    frame = SteamDispatcher::Instance().Frame();
  }
  void OnStatsStored(UserStatsStored_t*) { ++statsStored; }

  CCallResult<Listener, TestResult_t> holder;
  bool pumping = false;
  int results = 0;
  int32_t lastValue = 0;
  bool lastIoFailure = false;
  bool insidePump = false;
  bool handleClearedFirst = false;
  uint64_t frame = 0;
  int statsReceived = 0;
  int statsStored = 0;
  EResult lastStatsResult = k_EResultNone;
  uint64_t lastGameId = 0;
};

class SteamCallbacks : public SteamFixture {
 protected:
  // One frame of the game loop, marking the time inside the pump.
  void Frame() {
    listener_.pumping = true;
    SteamAPI_RunCallbacks();
    listener_.pumping = false;
  }

  SteamAPICall_t StartTestCall(int32_t value) {
    const SteamAPICall_t call = SteamDispatcher::Instance().Call("TestCall", TestResult_t{value});
    listener_.holder.Set(call, &listener_, &Listener::OnResult);
    return call;
  }

  Listener listener_;
};

TEST_F(SteamCallbacks, ACallResultArrivesOnTheNextFrameInsideThePump) {
  ASSERT_TRUE(Start());
  const uint64_t start = SteamDispatcher::Instance().Frame();
  EXPECT_NE(StartTestCall(5), k_uAPICallInvalid);
  EXPECT_TRUE(listener_.holder.IsActive());
  EXPECT_EQ(listener_.results, 0);  // never at the call itself
  Frame();
  EXPECT_EQ(listener_.results, 1);
  EXPECT_EQ(listener_.lastValue, 5);
  EXPECT_TRUE(listener_.insidePump);
  EXPECT_TRUE(listener_.handleClearedFirst);
  EXPECT_FALSE(listener_.lastIoFailure);
  EXPECT_EQ(listener_.frame, start + 1);
  EXPECT_FALSE(listener_.holder.IsActive());
}

TEST_F(SteamCallbacks, ALateCallResultArrivesOnItsScheduledFrame) {
  options_.faults["TestCall"] = Fault{FaultKind::Late, 3};
  ASSERT_TRUE(Start());
  const uint64_t start = SteamDispatcher::Instance().Frame();
  StartTestCall(9);
  for (int frame = 1; frame <= 3; ++frame) {
    Frame();
    EXPECT_EQ(listener_.results, 0) << "frame " << frame;
    EXPECT_TRUE(listener_.holder.IsActive());
  }
  Frame();
  ASSERT_EQ(listener_.results, 1);
  EXPECT_EQ(listener_.frame, start + 4);
  EXPECT_TRUE(listener_.insidePump);
}

TEST_F(SteamCallbacks, FaultsFailNeverAndIoFailure) {
  ASSERT_TRUE(Start());
  SetFault("TestCall", Fault{FaultKind::Fail, 0});
  EXPECT_EQ(StartTestCall(1), k_uAPICallInvalid);
  EXPECT_FALSE(listener_.holder.IsActive());

  SetFault("TestCall", Fault{FaultKind::Never, 0});
  StartTestCall(2);
  for (int i = 0; i < 50; ++i) {
    Frame();
  }
  EXPECT_EQ(listener_.results, 0);
  EXPECT_TRUE(listener_.holder.IsActive());  // pending for ever, until cancelled
  listener_.holder.Cancel();
  EXPECT_FALSE(listener_.holder.IsActive());

  SetFault("TestCall", Fault{FaultKind::IoFailure, 0});
  StartTestCall(3);
  Frame();
  EXPECT_EQ(listener_.results, 1);
  EXPECT_TRUE(listener_.lastIoFailure);
}

TEST_F(SteamCallbacks, CancelledReplacedAndDestroyedHoldersHearNothing) {
  ASSERT_TRUE(Start());
  StartTestCall(1);
  listener_.holder.Cancel();
  Frame();
  EXPECT_EQ(listener_.results, 0);

  StartTestCall(2);
  StartTestCall(3);  // binding a new call releases the first
  Frame();
  EXPECT_EQ(listener_.results, 1);
  EXPECT_EQ(listener_.lastValue, 3);

  {
    Listener gone;
    gone.holder.Set(SteamDispatcher::Instance().Call("TestCall", TestResult_t{4}), &gone, &Listener::OnResult);
  }
  Frame();  // the answer finds no holder and is dropped
  EXPECT_EQ(listener_.results, 1);
}

TEST_F(SteamCallbacks, StatsRequestAnswersThroughTheCallback) {
  options_.appId = 321;
  ASSERT_TRUE(Start());
  CCallback<Listener, UserStatsReceived_t> received(&listener_, &Listener::OnStatsReceived);
  CCallback<Listener, UserStatsStored_t> stored(&listener_, &Listener::OnStatsStored);
  ASSERT_TRUE(SteamUserStats()->RequestCurrentStats());
  ASSERT_TRUE(SteamUserStats()->StoreStats());
  EXPECT_EQ(listener_.statsReceived, 0);
  Frame();
  EXPECT_EQ(listener_.statsReceived, 1);
  EXPECT_EQ(listener_.statsStored, 1);
  EXPECT_TRUE(listener_.insidePump);
  EXPECT_EQ(listener_.lastStatsResult, k_EResultOK);
  EXPECT_EQ(listener_.lastGameId, 321u);

  received.Unregister();
  SteamUserStats()->RequestCurrentStats();
  Frame();
  EXPECT_EQ(listener_.statsReceived, 1);
}

TEST_F(SteamCallbacks, StatsRequestFaults) {
  options_.faults["RequestCurrentStats"] = Fault{FaultKind::Late, 2};
  ASSERT_TRUE(Start());
  CCallback<Listener, UserStatsReceived_t> received(&listener_, &Listener::OnStatsReceived);
  const uint64_t start = SteamDispatcher::Instance().Frame();
  SteamUserStats()->RequestCurrentStats();
  Frame();
  Frame();
  EXPECT_EQ(listener_.statsReceived, 0);
  Frame();
  EXPECT_EQ(listener_.statsReceived, 1);
  EXPECT_EQ(listener_.frame, start + 3);

  SetFault("RequestCurrentStats", Fault{FaultKind::IoFailure, 0});
  SteamUserStats()->RequestCurrentStats();
  Frame();
  EXPECT_EQ(listener_.lastStatsResult, k_EResultFail);

  SetFault("RequestCurrentStats", Fault{FaultKind::Never, 0});
  SteamUserStats()->RequestCurrentStats();
  for (int i = 0; i < 10; ++i) {
    Frame();
  }
  EXPECT_EQ(listener_.statsReceived, 2);

  SetFault("RequestCurrentStats", Fault{FaultKind::Fail, 0});
  EXPECT_FALSE(SteamUserStats()->RequestCurrentStats());
}

// A handler that starts the next call and unregisters another listener: the
// new answer waits for the next frame, the removed listener hears nothing.
struct Chainer {
  void OnStats(UserStatsReceived_t*) {
    ++heard;
    SteamUserStats()->RequestCurrentStats();
    if (other != nullptr) {
      other->Unregister();
    }
  }
  int heard = 0;
  CCallback<Chainer, UserStatsReceived_t>* other = nullptr;
};

TEST_F(SteamCallbacks, HandlersMayCallAgainAndUnregisterOthers) {
  ASSERT_TRUE(Start());
  Chainer first;
  Chainer second;
  CCallback<Chainer, UserStatsReceived_t> firstCallback(&first, &Chainer::OnStats);
  CCallback<Chainer, UserStatsReceived_t> secondCallback(&second, &Chainer::OnStats);
  first.other = &secondCallback;
  SteamUserStats()->RequestCurrentStats();
  SteamAPI_RunCallbacks();
  EXPECT_EQ(first.heard, 1);
  EXPECT_EQ(second.heard, 0);
  EXPECT_EQ(SteamDispatcher::Instance().PendingCount(), 1u);
  SteamAPI_RunCallbacks();
  EXPECT_EQ(first.heard, 2);
}

TEST_F(SteamCallbacks, NothingIsDeliveredOffTheMainThread) {
  ASSERT_TRUE(Start());
  StartTestCall(1);
  std::thread other([] { SteamAPI_RunCallbacks(); });
  other.join();
  EXPECT_EQ(listener_.results, 0);
  EXPECT_EQ(log_.size(), 1u);
  Frame();
  EXPECT_EQ(listener_.results, 1);
}

TEST_F(SteamCallbacks, ShutdownDropsUndeliveredAnswers) {
  ASSERT_TRUE(Start());
  StartTestCall(1);
  Restart();
  Frame();
  EXPECT_EQ(listener_.results, 0);
}

}  // namespace
}  // namespace steam_callbacks_test
