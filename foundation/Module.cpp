// ruk::Module: the phase machine, handles, subphase functions and deferred release.
#include "foundation/Module.h"

#include "foundation/Heap.h"

namespace ruk {

Module::Module() : created_(ElapsedMs()) {
  SetName("Module");
  // A lookup that misses yields this null function, which Dispatch turns into kPollFailed.
  for (auto& functions : funcs_) functions.SetDefault({-1, nullptr});
  LogLine(kTrace, "ctor()\n");
}

Module::~Module() {
  LogLine(kTrace, "dtor()\n");
  // Must run before the members are destroyed: handles_ goes before own_handle_, and a handle
  // still attached would call Detach from its own destructor. ForcedOff clears its module pointer,
  // so that later Unref does nothing.
  if (handles_.Count() > 0) {
    LogLine(kWarning, "still has %d handles\n", handles_.Count());
    DetachAll();
  }
  ClearAllSubphaseFuncs();
}

void* Module::operator new(std::size_t size) noexcept { return AllocTagged(size, "ruk::Module"); }

// Heap::Free leaves a block of another heap alone, so the process heap must be the same here as at
// allocation.
void Module::operator delete(void* pointer) noexcept { GetHeap().Free(pointer); }

void Module::Initialize(Referrer user_data) {
  LogLine(kTrace, "Initialize()\n");
  own_handle_.Ref(this, user_data);
}

void Module::Finalize() {
  LogLine(kTrace, "Finalize()\n");
  own_handle_.Unref();
}

bool Module::Attach(Handle* handle) {
  LogLine(kTrace, "Attach(%p)\n", static_cast<void*>(handle));
  if (!handles_.Add(handle)) return false;
  // Restarts the clock, so the next poll's elapsed time counts from this attachment.
  attached_ = last_poll_ = ElapsedMs();
  return true;
}

void Module::Detach(Handle* handle) {
  LogLine(kTrace, "Detach(%p)\n", static_cast<void*>(handle));
  const int index = handles_.IndexOf(handle);
  if (index < 0) {
    LogLine(kWarning, "not referred from %p\n", static_cast<void*>(handle));
    return;
  }
  handles_.Remove(index);
  // Only a request; RunPhases acts on it at a later step, so a handle may detach from inside a
  // handler.
  if (handles_.Count() == 0) finalize_requested_ = true;
}

void Module::DetachAll() {
  // Going backwards keeps the remaining indexes valid while items are removed. ForcedOff does not
  // call Detach, so nothing else shrinks the set here.
  for (int i = handles_.Count() - 1; i >= 0; --i) {
    Handle* handle = handles_[i];
    if (handle) handle->ForcedOff();
    handles_.Remove(i);
  }
}

bool Module::Poll() {
  in_poll_ = true;
  const uint32_t now = ElapsedMs();
  // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32.
  int32_t elapsed = static_cast<int32_t>(now - last_poll_);
  // A refusal leaves last_poll_ alone, so the skipped time is included in the next elapsed value;
  // a pending release waits too.
  if (!OnPrePoll(&elapsed)) {
    in_poll_ = false;
    return true;
  }
  RunPhases(&elapsed);
  OnPostPoll(&elapsed);
  last_poll_ = now;
  in_poll_ = false;
  // Checked last, since no member may be touched after the delete; callers must drop the pointer
  // on false.
  if (release_pending_ && phase_ == kPhaseIdle && handles_.Count() == 0) {
    LogLine(kTrace, "%s", "");
    delete this;
    return false;
  }
  return true;
}

void Module::ChangePhase(int32_t* elapsed, int phase) {
  LogLine(kTrace, "ChangePhase(%d)\n", phase);
  if (phase == phase_) return;
  phase_ = phase;
  // Subphase 0 selects the new phase's own handler; a leftover number would pick a registered
  // function or the stopped state.
  subphase_ = 0;
  RunPhases(elapsed);
}

void Module::ChangePhaseDeferred(int phase) {
  LogLine(kTrace, "ChangePhase(%d)\n", phase);
  if (phase == phase_) return;
  phase_ = phase;
  subphase_ = 0;
}

void Module::SwitchSubphase(int subphase) {
  LogLine(kTrace, "SwitchSubphase(%d)\n", subphase);
  subphase_ = subphase;
}

bool Module::PrepareSubphaseFunc(int phase, int subphase, const void* function) {
  LogLine(kTrace, "SetSubphaseFunc(%d,%d,%p)\n", phase, subphase, function);
  // The unsigned cast makes one test cover both ends: -1 becomes a huge number and is refused.
  if (static_cast<unsigned>(phase) >= kPhaseCount) {
    LogLine(kWarning, "illegal phase %d\n", phase);
    return false;
  }
  auto& functions = funcs_[phase];
  const int index = functions.IndexOf(subphase);
  // The map allows duplicate keys and finds the first, so an old entry left in place would hide
  // the new function.
  if (index >= 0) {
    PollFuncBase* old = functions[index].value;
    functions.Remove(index);
    delete old;
  }
  return true;
}

void Module::InstallSubphaseFunc(int phase, int subphase, PollFuncBase* function) {
  // A function the heap could not supply is still entered; its dispatch fails.
  if (!funcs_[phase].Add(subphase, function)) delete function;
}

PollFuncBase* Module::SubphaseFunc(int phase, int subphase) const {
  if (static_cast<unsigned>(phase) >= kPhaseCount) return nullptr;
  return funcs_[phase].Find(subphase);
}

void Module::ClearSubphaseFuncs(int phase) {
  if (static_cast<unsigned>(phase) >= kPhaseCount) return;
  auto& functions = funcs_[phase];
  for (int i = functions.Count() - 1; i >= 0; --i) {
    PollFuncBase* function = functions[i].value;
    functions.Remove(i);
    delete function;
  }
}

void Module::ClearAllSubphaseFuncs() {
  for (int phase = 0; phase < kPhaseCount; ++phase) ClearSubphaseFuncs(phase);
}

bool Module::Release() {
  release_pending_ = true;
  // Inside a poll the machine is still on the call stack, so deletion is left to the end of Poll.
  if (!in_poll_ && phase_ == kPhaseIdle && handles_.Count() == 0) {
    LogLine(kTrace, "Release() delete now\n");
    delete this;
    return false;
  }
  LogLine(kTrace, "Release() cannot delete now\n");
  return true;
}

bool Module::OnPrePoll(int32_t*) { return true; }
void Module::OnPostPoll(int32_t*) {}
int Module::OnIdle(int32_t*) { return kPollNotYet; }
int Module::OnInitialize(int32_t*) { return kPollDone; }
int Module::OnPoll(int32_t*) { return kPollDone; }
int Module::OnRecover(int32_t*) { return kPollFailed; }
int Module::OnFinalize(int32_t*) { return kPollDone; }

int Module::Dispatch(int32_t* elapsed) {
  if (subphase_ == 0) {
    switch (phase_) {
      case kPhaseIdle: return OnIdle(elapsed);
      case kPhaseInitializing: return OnInitialize(elapsed);
      case kPhaseRunning: return OnPoll(elapsed);
      case kPhaseRecovering: return OnRecover(elapsed);
      default: return OnFinalize(elapsed);
    }
  }
  if (subphase_ > 0) {
    // Indexing by phase_ relies on the range check in the RunPhases loop, as the phase setters
    // check nothing.
    PollFuncBase* function = funcs_[phase_].Find(subphase_);
    return function ? function->Call(elapsed) : kPollFailed;
  }
  // Stopped: a running or recovering module idles, the others fail.
  return (phase_ == kPhaseRunning || phase_ == kPhaseRecovering) ? kPollNotYet : kPollFailed;
}

// A typical ending takes one poll: the last Detach has set the request, ChangePhase enters
// finalizing and runs this function again, OnFinalize returns kPollDone, the phase becomes idle,
// and Poll deletes the module if a release is pending.
void Module::RunPhases(int32_t* elapsed) {
  while (phase_ >= kPhaseIdle && phase_ <= kPhaseFinalizing) {
    if (phase_ == kPhaseIdle) {
      if (handles_.Count() > 0) {
        OnStartInitialize();
        // The nested run already calls the initialize handler in this same poll, hence the return
        // straight after.
        ChangePhase(elapsed, kPhaseInitializing);
        return;
      }
      if (Dispatch(elapsed) == kPollAgain) continue;
      return;
    }
    // Tested before dispatch, so a request cuts short initializing, running or recovering without
    // another handler call. Finalizing is excluded, or it would announce its start again at every
    // step.
    if (phase_ != kPhaseFinalizing && finalize_requested_) {
      OnStartFinalize();
      ChangePhase(elapsed, kPhaseFinalizing);
      return;
    }
    const int result = Dispatch(elapsed);
    // Loops without waiting, so a handler that returns kPollAgain without changing phase or
    // subphase can spin here.
    if (result == kPollAgain) continue;
    // Reads the phase as it stands after the handler, so a handler that moved the phase itself has
    // its result applied to the new one.
    switch (phase_) {
      case kPhaseInitializing:
        if (result == kPollFailed) {
          OnInitializeFailed();
          ChangePhaseDeferred(kPhaseRecovering);
        } else if (result == kPollDone) {
          OnInitialized();
          ChangePhaseDeferred(kPhaseRunning);
        }
        return;
      case kPhaseRunning:
        if (result == kPollFailed) {
          OnPollFailed();
          ChangePhaseDeferred(kPhaseRecovering);
        } else if (result == kPollDone) {
          // Parks the module: Dispatch then answers kPollNotYet until the subphase or phase
          // changes or finalisation is requested.
          subphase_ = -1;
        }
        return;
      case kPhaseRecovering:
        if (result == kPollFailed) {
          subphase_ = -1;
        } else if (result == kPollDone) {
          OnRecovered();
          ChangePhaseDeferred(kPhaseRunning);
        }
        return;
      default:
        // Failure ends finalizing just as success does, so a failing handler cannot keep the
        // module from becoming idle.
        if (result == kPollFailed || result == kPollDone) {
          OnFinalized();
          ChangePhaseDeferred(kPhaseIdle);
        }
        return;
    }
  }
}

}  // namespace ruk
