// The fault table and its text form.
#include "compat/steam/SteamFaults.h"

#include <charconv>
#include <mutex>

#include "compat/Log.h"

namespace compat::steam {
namespace {

std::mutex g_faultsLock;
FaultMap g_faults;

bool ParseCount(std::string_view number, uint32_t& out) {
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), out);
  return error == std::errc() && end == number.data() + number.size() && !number.empty();
}

bool ParseKind(std::string_view text, Fault& out) {
  if (text == "fail") {
    out = {FaultKind::Fail, 0};
  } else if (text == "never") {
    out = {FaultKind::Never, 0};
  } else if (text == "iofail") {
    out = {FaultKind::IoFailure, 0};
  } else if (text == "torn") {
    out = {FaultKind::Torn, 0};
  } else if (text.starts_with("late:")) {
    uint32_t frames = 0;
    if (!ParseCount(text.substr(5), frames)) {
      return false;
    }
    out = {FaultKind::Late, frames};
  } else if (text.starts_with("drop:")) {
    uint32_t percent = 0;
    if (!ParseCount(text.substr(5), percent) || percent > 100) {
      return false;
    }
    out = {FaultKind::Drop, 0, percent};
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool ParseFaults(std::string_view text, FaultMap& out) {
  bool allGood = true;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (item.empty()) {
      continue;
    }
    const size_t equals = item.find('=');
    Fault fault;
    if (equals == std::string_view::npos || equals == 0 || !ParseKind(item.substr(equals + 1), fault)) {
      LogLine("Steam fault \"%.*s\" not understood (want Call=fail|late:N|never|iofail|torn|drop:N)",
              static_cast<int>(item.size()), item.data());
      allGood = false;
      continue;
    }
    out[std::string(item.substr(0, equals))] = fault;
  }
  return allGood;
}

Fault FindFault(std::string_view call) {
  std::lock_guard lock(g_faultsLock);
  const auto found = g_faults.find(call);
  return found == g_faults.end() ? Fault{} : found->second;
}

void SetFault(const std::string& call, Fault fault) {
  std::lock_guard lock(g_faultsLock);
  if (fault.kind == FaultKind::None) {
    g_faults.erase(call);
  } else {
    g_faults[call] = fault;
  }
}

void SetFaults(FaultMap faults) {
  std::lock_guard lock(g_faultsLock);
  g_faults = std::move(faults);
}

void ClearFaults() {
  std::lock_guard lock(g_faultsLock);
  g_faults.clear();
}

}  // namespace compat::steam
