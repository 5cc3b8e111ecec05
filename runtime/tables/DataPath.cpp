// Refusal of data paths that leave the game folder.
#include "runtime/tables/DataPath.h"

#include <string>

#include "compat/Log.h"
#include "compat/win32/Path.h"

bool AcceptDataPath(std::string_view path, const char* what) {
  if (compat::SplitGamePath(path).has_value()) return true;
  // The copy supplies the ending zero that %s needs and a string_view may lack; it also limits the
  // logged path to 255 characters.
  const std::string text(path.substr(0, 255));
  compat::LogLine("%s: path \"%s\" leaves the game folder; not loaded", what, text.c_str());
  return false;
}

std::string JoinDataPath(std::string_view folder, char separator, std::string_view file) {
  std::string path;
  path.reserve(folder.size() + 1 + file.size());
  path.append(folder).push_back(separator);
  path.append(file);
  // The search resumes where it erased, so "a///b" becomes "a//b" and then "a/b".
  for (size_t at = path.find("//"); at != std::string::npos; at = path.find("//", at)) path.erase(at, 1);
  return path;
}
