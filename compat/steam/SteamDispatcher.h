// The stand-in's one queue of answers: calls get handles, answers are scheduled for a frame and delivered inside RunCallbacks.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "compat/steam/SteamCallbacks.h"
#include "compat/steam/SteamFaults.h"

namespace compat::steam {

// A frame is one SteamAPI_RunCallbacks. An answer made during frame F is
// delivered in frame F + 1, or later by the call's Late fault. Every service of
// the stand-in (stats and storage now; lobbies, packets, leaderboards later)
// answers through here. Main thread only.
class SteamDispatcher {
 public:
  static SteamDispatcher& Instance();

  void RegisterCallback(CCallbackBase* callback, int callbackId);
  void UnregisterCallback(CCallbackBase* callback);
  void RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call);
  void UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call);

  // Starts an asynchronous call named `callName`: its handle, or 0 when its
  // Fail fault is set. The call's other faults shape its answer.
  SteamAPICall_t BeginCall(std::string_view callName);
  // Schedules the answer to a started call.
  template <class P>
  void FinishCall(SteamAPICall_t call, const P& result, bool ioFailure = false) {
    static_assert(std::is_trivially_copyable_v<P>);
    Finish(call, P::k_iCallback, &result, sizeof result, ioFailure);
  }
  // BeginCall and FinishCall at once; the handle (0 when the call failed to start).
  template <class P>
  SteamAPICall_t Call(std::string_view callName, const P& result) {
    const SteamAPICall_t call = BeginCall(callName);
    if (call != k_uAPICallInvalid) {
      FinishCall(call, result);
    }
    return call;
  }
  // Posts a callback record caused by the call `cause`, whose Late and Never
  // faults delay or drop it.
  template <class P>
  void Post(const P& record, std::string_view cause) {
    static_assert(std::is_trivially_copyable_v<P>);
    Schedule(P::k_iCallback, k_uAPICallInvalid, &record, sizeof record, false, FindFault(cause));
  }

  // The body of SteamAPI_RunCallbacks: the next frame's deliveries.
  void RunFrame();
  uint64_t Frame() const { return frame_; }
  bool IsDispatching() const { return dispatching_; }
  size_t PendingCount() const { return pending_.size(); }

  // Start-up and shutdown: the thread allowed to run callbacks, and forgetting
  // every undelivered answer.
  void SetMainThread(std::thread::id thread) { mainThread_ = thread; }
  void DropPending();

 private:
  struct Pending {
    uint64_t dueFrame = 0;
    int callbackId = 0;
    SteamAPICall_t call = 0;
    bool ioFailure = false;
    std::vector<unsigned char> data;
  };

  void Finish(SteamAPICall_t call, int callbackId, const void* data, size_t size, bool ioFailure);
  void Schedule(int callbackId, SteamAPICall_t call, const void* data, size_t size, bool ioFailure, Fault fault);
  void Deliver(const Pending& entry);

  uint64_t frame_ = 0;
  uint64_t nextCall_ = 1;
  bool dispatching_ = false;
  std::thread::id mainThread_;
  std::vector<std::pair<int, CCallbackBase*>> callbacks_;
  std::map<SteamAPICall_t, CCallbackBase*> callResults_;
  std::map<SteamAPICall_t, Fault> startedCalls_;
  std::vector<Pending> pending_;
  std::vector<Pending> due_;
};

}  // namespace compat::steam
