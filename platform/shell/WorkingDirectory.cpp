// The working directory of the game.
#include "platform/shell/WorkingDirectory.h"

#include "compat/Log.h"
#include "compat/win32/Process.h"

std::string ExecutableFolder(const std::string& executablePath) {
  // The path's length is bounded like the platform's own path buffer.
  constexpr size_t kMaxPath = 260;
  std::string path = executablePath.substr(0, kMaxPath);
  size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) return {};
  std::string folder = path.substr(0, cut);
  bool root = folder.empty() || (folder.size() == 2 && folder[1] == ':');
  if (root) folder += path[cut];
  return folder;
}

bool SetWorkingDirectory() {
  std::string folder = ExecutableFolder(compat::win32::GetModuleFileName());
  if (folder.empty()) {
    compat::LogLine("the executable's folder is unknown; the working directory stays");
    return false;
  }
  return compat::win32::SetCurrentDirectory(folder);
}
