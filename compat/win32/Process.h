// What the shell asks of the process: its environment, the executable's path and the working directory.
#pragma once

#include <optional>
#include <string>

namespace compat::win32 {

// The variable's value, or nothing when it is not set.
std::optional<std::string> GetEnvironmentVariable(const std::string& name);

// Full path of the running executable; empty when it cannot be read.
std::string GetModuleFileName();

// Makes `path` the current directory; false (with a log line) when that fails.
bool SetCurrentDirectory(const std::string& path);

}  // namespace compat::win32
