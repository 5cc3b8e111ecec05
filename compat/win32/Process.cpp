// Environment, executable path and working directory on Linux.
#include "compat/win32/Process.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "compat/Log.h"

namespace compat::win32 {

// Wraps getenv, the /proc/self/exe link and chdir as independent calls that report failure through
// their return values and keep no state here.
std::optional<std::string> GetEnvironmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) {
    return std::nullopt;
  }
  return std::string(value);
}

std::string GetModuleFileName() {
  std::error_code error;
  // The kernel keeps this link pointing at the running executable. Passing an error_code turns a
  // failed read into the empty string below instead of an exception.
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

bool SetCurrentDirectory(const std::string& path) {
  if (::chdir(path.c_str()) != 0) {
    LogLine("cannot enter the folder %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace compat::win32
