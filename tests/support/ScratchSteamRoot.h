// ScratchSteamRoot: a fresh folder of this process's own for the Steam stand-in's account files, removed with it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace hgtest {

// The stand-in's default folder lies in the user's home and every account
// folder there is locked by the process using it: tests that share it find
// the account taken by a test running beside them and run logged off.
class ScratchSteamRoot {
 public:
  explicit ScratchSteamRoot(std::string_view prefix = "hourglass-steam") {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
  }
  // HOURGLASS_KEEP_SCRATCH=1 keeps the folder, so the files of a failed run can be read.
  ~ScratchSteamRoot() {
    const char* keep = getenv("HOURGLASS_KEEP_SCRATCH");
    if (keep != nullptr && std::string_view(keep) == "1") return;
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  ScratchSteamRoot(const ScratchSteamRoot&) = delete;
  ScratchSteamRoot& operator=(const ScratchSteamRoot&) = delete;

  // Empty when no folder could be made.
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace hgtest
