// The executable's folder as the working directory, so that relative game paths resolve beside it.
#pragma once

#include <string>

// The folder of an executable path: cut at the last '/' or '\'; a path whose
// folder is a root ("/", "C:") keeps its separator; empty for a bare name.
std::string ExecutableFolder(const std::string& executablePath);

// Makes the running executable's folder the current directory; false when
// its path cannot be read or the folder cannot be entered.
bool SetWorkingDirectory();
