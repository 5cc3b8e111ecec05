// Paths composed from table texts: accepted only while they stay inside the game folder.
#pragma once

#include <string>
#include <string_view>

// True when path names a place under the game folder. Otherwise (climbing
// out, absolute, a drive or device prefix) one log line names the refusing
// reader (what) and the path, and the caller loads nothing.
bool AcceptDataPath(std::string_view path, const char* what);

// folder + separator + file, every "//" then made "/" until none is left.
std::string JoinDataPath(std::string_view folder, char separator, std::string_view file);
