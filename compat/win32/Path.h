// Game paths to real files: '\' or '/' separators, any letter case, always under the game folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace compat {

// The game folder every game path is resolved under. An empty path (the
// default) means the current directory at the time of each lookup, so the
// shell's change to the executable's folder is honoured.
void SetGameRoot(const std::filesystem::path& root);
std::filesystem::path GameRoot();

// The folder names and file name of a game path, relative to the game folder:
// '\' and '/' both separate, empty parts and "." drop out, ".." climbs one.
// Refused (nullopt): absolute paths, drive or device prefixes ("C:",
// "UPDATE:\..."), anything climbing above the game folder, embedded NULs.
// Refusals are not logged here; the callers below log them.
std::optional<std::vector<std::string>> SplitGamePath(std::string_view gamePath);

// The real path of a game path: each part that exists is matched without
// regard to ASCII letter case (an exact match wins), parts that do not exist
// are kept as given. Refused paths give nullopt and one log line.
std::optional<std::filesystem::path> MapGamePath(std::string_view gamePath);

// The real path of an existing file (or folder) for a game path; nullopt,
// without a log line, when it does not exist; refusals are logged.
std::optional<std::filesystem::path> FindGameFile(std::string_view gamePath);

}  // namespace compat
