// Faults the Steam stand-in can be told to show, per call name: fail, answer late, never answer, fail the I/O, tear a write.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace compat::steam {

enum class FaultKind {
  None,
  Fail,       // the call reports failure at once (false, 0 bytes, or call handle 0)
  Late,       // its answer comes `frames` RunCallbacks later than it would
  Never,      // its answer never comes (the call stays pending)
  IoFailure,  // its answer comes with the I/O-failure flag or a failed result
  Torn,       // a file write stops halfway, as if the process died there
  Drop,       // `percent` of the call's unreliable packets are lost (reliable ones never)
};

struct Fault {
  FaultKind kind = FaultKind::None;
  uint32_t frames = 0;
  uint32_t percent = 0;
  friend bool operator==(const Fault&, const Fault&) = default;
};

using FaultMap = std::map<std::string, Fault, std::less<>>;

// Reads "FileWrite=fail,RequestCurrentStats=late:3,StoreStats=never" (kinds
// fail, late:N, never, iofail, torn, drop:N with N a percentage up to 100) into `out`. Bad items are skipped with one
// log line each; false when any was bad.
bool ParseFaults(std::string_view text, FaultMap& out);

// The faults in force, by the name of the call (as the game calls it).
Fault FindFault(std::string_view call);
void SetFault(const std::string& call, Fault fault);
void SetFaults(FaultMap faults);
void ClearFaults();

// Whether the named call is made to fail at once, or to answer with an I/O failure.
inline bool Failing(std::string_view call) { return FindFault(call).kind == FaultKind::Fail; }
inline bool FailingIo(std::string_view call) { return FindFault(call).kind == FaultKind::IoFailure; }

}  // namespace compat::steam
