// Game path mapping: separators, letter case and confinement to the game folder.
#include "compat/win32/Path.h"

#include <mutex>
#include <system_error>

#include "compat/Log.h"

namespace compat {
namespace {

// Turns a game path into a real one in two steps. SplitGamePath cuts the text into parts without
// touching the disk and refuses a leading separator, a colon, a NUL or a climb above the start.
// MapGamePath then joins the parts to the root, matching letter case folder by folder. Its result
// need not exist; FindGameFile adds that check.
std::mutex g_rootLock;  // the root may be set and read from any thread
std::filesystem::path g_root;

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) {
      return false;
    }
  }
  return true;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status does not follow links, so a link whose target is gone still counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The entry of folder whose name matches part ignoring case; the smallest
// such name when several do, so the choice does not depend on listing order.
std::optional<std::string> MatchInFolder(const std::filesystem::path& folder, const std::string& part) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) {
    return std::nullopt;
  }
  std::optional<std::string> best;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
    if (error) {
      break;
    }
    std::string name = it->path().filename().string();
    if (SameIgnoringCase(name, part) && (!best || name < *best)) {
      best = std::move(name);
    }
  }
  return best;
}

std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 300)) {
    // A NUL would end the logged C string early and hide the rest of the path.
    out += (c == '\0') ? '?' : c;
  }
  return out;
}

}  // namespace

void SetGameRoot(const std::filesystem::path& root) {
  std::lock_guard lock(g_rootLock);
  g_root = root;
}

std::filesystem::path GameRoot() {
  std::lock_guard lock(g_rootLock);
  // Until a root is set, paths are taken from the current directory.
  return g_root.empty() ? std::filesystem::path(".") : g_root;
}

std::optional<std::vector<std::string>> SplitGamePath(std::string_view gamePath) {
  if (!gamePath.empty() && (gamePath.front() == '\\' || gamePath.front() == '/')) {
    return std::nullopt;
  }
  if (gamePath.find(':') != std::string_view::npos || gamePath.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= gamePath.size()) {
    size_t end = gamePath.find_first_of("\\/", start);
    if (end == std::string_view::npos) {
      end = gamePath.size();
    }
    std::string_view part = gamePath.substr(start, end - start);
    // Resolved on the text alone: data\..\save gives save even if there is no data folder, while
    // data\..\..\save finds no part left to remove and is refused.
    if (part == "..") {
      if (parts.empty()) {
        return std::nullopt;
      }
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  return parts;
}

std::optional<std::filesystem::path> MapGamePath(std::string_view gamePath) {
  std::optional<std::vector<std::string>> parts = SplitGamePath(gamePath);
  if (!parts) {
    LogLine("file: refused path outside the game folder: \"%s\"", Printable(gamePath).c_str());
    return std::nullopt;
  }
  std::filesystem::path real = GameRoot();
  bool searching = true;  // once a part is missing, nothing below it can exist
  for (const std::string& part : *parts) {
    // An exact name wins, and the folder is listed only when there is none.
    if (searching && !Exists(real / part)) {
      if (std::optional<std::string> match = MatchInFolder(real, part)) {
        real /= *match;
        continue;
      }
      searching = false;
    }
    real /= part;
  }
  return real;
}

std::optional<std::filesystem::path> FindGameFile(std::string_view gamePath) {
  std::optional<std::filesystem::path> real = MapGamePath(gamePath);
  if (!real || !Exists(*real)) {
    return std::nullopt;
  }
  return real;
}

}  // namespace compat
