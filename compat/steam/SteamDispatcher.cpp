// Scheduling and delivery of callbacks and call results.
#include "compat/steam/SteamDispatcher.h"

#include <algorithm>

#include "compat/Log.h"

namespace compat::steam {

SteamDispatcher& SteamDispatcher::Instance() {
  static SteamDispatcher instance;
  return instance;
}

void SteamAPI_RegisterCallback(CCallbackBase* callback, int callbackId) {
  SteamDispatcher::Instance().RegisterCallback(callback, callbackId);
}
void SteamAPI_UnregisterCallback(CCallbackBase* callback) { SteamDispatcher::Instance().UnregisterCallback(callback); }
void SteamAPI_RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call) {
  SteamDispatcher::Instance().RegisterCallResult(callback, call);
}
void SteamAPI_UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call) {
  SteamDispatcher::Instance().UnregisterCallResult(callback, call);
}

void SteamDispatcher::RegisterCallback(CCallbackBase* callback, int callbackId) {
  UnregisterCallback(callback);
  callbacks_.emplace_back(callbackId, callback);
}

void SteamDispatcher::UnregisterCallback(CCallbackBase* callback) {
  std::erase_if(callbacks_, [callback](const auto& entry) { return entry.second == callback; });
}

void SteamDispatcher::RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call) {
  if (call != k_uAPICallInvalid) {
    callResults_[call] = callback;
  }
}

void SteamDispatcher::UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call) {
  const auto found = callResults_.find(call);
  if (found != callResults_.end() && found->second == callback) {
    callResults_.erase(found);
  }
}

SteamAPICall_t SteamDispatcher::BeginCall(std::string_view callName) {
  const Fault fault = FindFault(callName);
  if (fault.kind == FaultKind::Fail) {
    return k_uAPICallInvalid;
  }
  const SteamAPICall_t call = nextCall_++;
  startedCalls_[call] = fault;
  return call;
}

void SteamDispatcher::Finish(SteamAPICall_t call, int callbackId, const void* data, size_t size, bool ioFailure) {
  const auto found = startedCalls_.find(call);
  if (found == startedCalls_.end()) {
    LogLine("Steam answer for call %llu, which was never started, dropped", static_cast<unsigned long long>(call));
    return;
  }
  const Fault fault = found->second;
  startedCalls_.erase(found);
  Schedule(callbackId, call, data, size, ioFailure || fault.kind == FaultKind::IoFailure, fault);
}

void SteamDispatcher::Schedule(int callbackId, SteamAPICall_t call, const void* data, size_t size, bool ioFailure,
                               Fault fault) {
  if (fault.kind == FaultKind::Never) {
    return;
  }
  Pending entry;
  entry.dueFrame = frame_ + 1 + (fault.kind == FaultKind::Late ? fault.frames : 0);
  entry.callbackId = callbackId;
  entry.call = call;
  entry.ioFailure = ioFailure;
  const auto* bytes = static_cast<const unsigned char*>(data);
  entry.data.assign(bytes, bytes + size);
  pending_.push_back(std::move(entry));
}

void SteamDispatcher::RunFrame() {
  if (mainThread_ != std::thread::id() && std::this_thread::get_id() != mainThread_) {
    LogLine("SteamAPI_RunCallbacks called off the main thread; nothing delivered");
    return;
  }
  if (dispatching_) {
    LogLine("SteamAPI_RunCallbacks called from inside a callback; nothing delivered");
    return;
  }
  ++frame_;
  // Answers posted by the handlers below fall due in a later frame.
  size_t kept = 0;
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i].dueFrame <= frame_) {
      due_.push_back(std::move(pending_[i]));
    } else {
      if (kept != i) {
        pending_[kept] = std::move(pending_[i]);
      }
      ++kept;
    }
  }
  pending_.resize(kept);

  dispatching_ = true;
  for (const auto& entry : due_) {
    Deliver(entry);
  }
  dispatching_ = false;
  due_.clear();
}

void SteamDispatcher::Deliver(const Pending& entry) {
  if (entry.call != k_uAPICallInvalid) {
    const auto found = callResults_.find(entry.call);
    if (found == callResults_.end()) {
      return;  // nobody waits for it any more
    }
    CCallbackBase* holder = found->second;
    callResults_.erase(found);
    holder->Run(entry.data.data(), entry.data.size(), entry.ioFailure, entry.call);
    return;
  }
  // A handler may register or unregister listeners (its own included), so the
  // listeners are fixed first and each is checked again before its turn.
  std::vector<CCallbackBase*> listeners;
  for (const auto& [id, callback] : callbacks_) {
    if (id == entry.callbackId) {
      listeners.push_back(callback);
    }
  }
  for (CCallbackBase* callback : listeners) {
    const bool stillThere = std::any_of(callbacks_.begin(), callbacks_.end(), [&](const auto& registered) {
      return registered.second == callback && registered.first == entry.callbackId;
    });
    if (stillThere) {
      callback->Run(entry.data.data(), entry.data.size(), false, k_uAPICallInvalid);
    }
  }
}

void SteamDispatcher::DropPending() {
  pending_.clear();
  startedCalls_.clear();
}

}  // namespace compat::steam
