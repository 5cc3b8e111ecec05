// ruk::Module, a polled five-phase activity that runs while handles are attached to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/Core.h"
#include "foundation/Handle.h"
#include "foundation/Map.h"
#include "foundation/PollFunc.h"
#include "foundation/Referrer.h"
#include "foundation/Set.h"

namespace ruk {

enum ModulePhase : int {
  kPhaseIdle = 0,
  kPhaseInitializing = 1,
  kPhaseRunning = 2,
  kPhaseRecovering = 3,
  kPhaseFinalizing = 4,
};
constexpr int kPhaseCount = 5;

class Module : public Core {
 public:
  Module();
  ~Module() override;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  using Core::operator new;
  using Core::operator delete;
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* pointer) noexcept;

  // Attaches the module's own handle with the user data; the module starts at its next poll.
  void Initialize(Referrer user_data = Referrer());
  // Detaches the own handle; with no other handle left the module finalises.
  void Finalize();

  // Called by Handle. Attach is false when the handle could not be recorded.
  bool Attach(Handle* handle);
  void Detach(Handle* handle);
  // Forces every handle off, newest first, without requesting finalisation.
  void DetachAll();

  // One step of the machine. False when the module deleted itself.
  bool Poll();

  // Moves to the phase and runs the machine at once (same phase: only the trace line).
  void ChangePhase(int32_t* elapsed, int phase);
  // Moves to the phase; its handler runs at the next poll.
  void ChangePhaseDeferred(int phase);
  // Selects a subphase; a handler that switches returns kPollAgain to run it at once.
  void SwitchSubphase(int subphase);

  // Registers a member function of the derived module to run for the phase
  // while the subphase is selected, replacing (and deleting) an earlier one.
  template <typename T>
  void SetSubphaseFunc(int phase, int subphase, int (T::*function)(int32_t*)) {
    static_assert(std::is_base_of_v<Module, T>);
    const void* address = nullptr;
    static_assert(sizeof function >= sizeof address);
    std::memcpy(&address, &function, sizeof address);  // the code address, for the trace only
    if (!PrepareSubphaseFunc(phase, subphase, address)) return;
    InstallSubphaseFunc(phase, subphase, new PollFunc<T>(static_cast<T*>(this), function));
  }
  void ClearSubphaseFuncs(int phase);
  void ClearAllSubphaseFuncs();

  // Deletes the module once it is idle without handles and outside a poll;
  // false when that happened at once, true when the poll will do it later.
  bool Release();

  int Phase() const { return phase_; }
  int Subphase() const { return subphase_; }
  bool FinalizeRequested() const { return finalize_requested_; }
  bool ReleasePending() const { return release_pending_; }
  bool InPoll() const { return in_poll_; }
  uint32_t CreatedMs() const { return created_; }
  uint32_t AttachedMs() const { return attached_; }
  uint32_t LastPollMs() const { return last_poll_; }
  int HandleCount() const { return handles_.Count(); }
  const Handle& OwnHandle() const { return own_handle_; }
  PollFuncBase* SubphaseFunc(int phase, int subphase) const;

 protected:
  virtual bool OnPrePoll(int32_t* elapsed);
  virtual void OnPostPoll(int32_t* elapsed);
  virtual int OnIdle(int32_t* elapsed);
  virtual int OnInitialize(int32_t* elapsed);
  virtual int OnPoll(int32_t* elapsed);
  virtual int OnRecover(int32_t* elapsed);
  virtual int OnFinalize(int32_t* elapsed);
  virtual void OnStartInitialize() {}
  virtual void OnInitialized() {}
  virtual void OnInitializeFailed() {}
  virtual void OnPollFailed() {}
  virtual void OnRecovered() {}
  virtual void OnStartFinalize() {}
  virtual void OnFinalized() {}

 private:
  void RunPhases(int32_t* elapsed);
  int Dispatch(int32_t* elapsed);
  bool PrepareSubphaseFunc(int phase, int subphase, const void* function);
  void InstallSubphaseFunc(int phase, int subphase, PollFuncBase* function);

  int phase_ = kPhaseIdle;
  int subphase_ = 0;
  bool finalize_requested_ = false;
  bool release_pending_ = false;
  bool in_poll_ = false;
  uint32_t created_;
  uint32_t attached_ = 0;
  uint32_t last_poll_ = 0;
  Handle own_handle_;
  Set<Handle*> handles_;
  Map<int, PollFuncBase*> funcs_[kPhaseCount];
};

}  // namespace ruk
