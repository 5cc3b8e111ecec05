// Callbacks and call results: the game's listeners, delivered only inside SteamAPI_RunCallbacks on the main thread.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "compat/steam/SteamTypes.h"

namespace compat::steam {

// What the dispatcher delivers to: a callback listener or a call-result holder.
class CCallbackBase {
 public:
  CCallbackBase() = default;
  CCallbackBase(const CCallbackBase&) = delete;
  CCallbackBase& operator=(const CCallbackBase&) = delete;
  virtual ~CCallbackBase() = default;

  int GetICallback() const { return callbackId_; }
  // One delivery: the record's bytes, the I/O-failure flag and, for a call
  // result, the call it answers. A record of the wrong size is never passed on.
  virtual void Run(const void* data, size_t size, bool ioFailure, SteamAPICall_t call) = 0;

 protected:
  int callbackId_ = 0;
};

void SteamAPI_RegisterCallback(CCallbackBase* callback, int callbackId);
void SteamAPI_UnregisterCallback(CCallbackBase* callback);
void SteamAPI_RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call);
void SteamAPI_UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call);

// A member function called with every record of type P (P::k_iCallback) while registered.
template <class T, class P>
class CCallback final : public CCallbackBase {
  static_assert(std::is_trivially_copyable_v<P>);

 public:
  using Func = void (T::*)(P*);

  CCallback() { callbackId_ = P::k_iCallback; }
  CCallback(T* object, Func function) : CCallback() { Register(object, function); }
  ~CCallback() override { Unregister(); }

  void Register(T* object, Func function) {
    Unregister();
    object_ = object;
    function_ = function;
    registered_ = true;
    SteamAPI_RegisterCallback(this, P::k_iCallback);
  }
  void Unregister() {
    if (registered_) {
      registered_ = false;
      SteamAPI_UnregisterCallback(this);
    }
  }
  bool IsRegistered() const { return registered_; }

  void Run(const void* data, size_t size, bool, SteamAPICall_t) override {
    if (size != sizeof(P) || object_ == nullptr) {
      return;
    }
    P record;
    std::memcpy(&record, data, sizeof record);
    (object_->*function_)(&record);
  }

 private:
  T* object_ = nullptr;
  Func function_ = nullptr;
  bool registered_ = false;
};

// Waits for the result of one call. The handle is cleared before the handler
// runs, so the handler may start the next call; setting a new call, cancelling
// or destroying the holder drops the call it waited for.
template <class T, class P>
class CCallResult final : public CCallbackBase {
  static_assert(std::is_trivially_copyable_v<P>);

 public:
  using Func = void (T::*)(P*, bool ioFailure);

  CCallResult() { callbackId_ = P::k_iCallback; }
  ~CCallResult() override { Cancel(); }

  void Set(SteamAPICall_t call, T* object, Func function) {
    Cancel();
    call_ = call;
    object_ = object;
    function_ = function;
    if (call_ != k_uAPICallInvalid) {
      SteamAPI_RegisterCallResult(this, call_);
    }
  }
  bool IsActive() const { return call_ != k_uAPICallInvalid; }
  void Cancel() {
    if (call_ != k_uAPICallInvalid) {
      SteamAPI_UnregisterCallResult(this, call_);
      call_ = k_uAPICallInvalid;
    }
  }

  void Run(const void* data, size_t size, bool ioFailure, SteamAPICall_t call) override {
    if (call != call_) {
      return;
    }
    call_ = k_uAPICallInvalid;
    if (size != sizeof(P) || object_ == nullptr) {
      return;
    }
    P record;
    std::memcpy(&record, data, sizeof record);
    (object_->*function_)(&record, ioFailure);
  }

 private:
  SteamAPICall_t call_ = k_uAPICallInvalid;
  T* object_ = nullptr;
  Func function_ = nullptr;
};

}  // namespace compat::steam
