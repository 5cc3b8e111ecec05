// A temporary game folder for tests and fuzz seeds: files written by game path, removed afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace hgtools {

// Creates an empty folder under the system's temporary folder and makes it
// the game folder; the destructor removes it and restores the previous game folder.
class ScratchGameFolder {
 public:
  ScratchGameFolder();
  ~ScratchGameFolder();
  ScratchGameFolder(const ScratchGameFolder&) = delete;
  ScratchGameFolder& operator=(const ScratchGameFolder&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  // Writes bytes to a path relative to the folder ('/' separated, exact case), creating folders.
  void Write(std::string_view relativePath, std::span<const uint8_t> bytes) const;
  void Write(std::string_view relativePath, std::string_view text) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

}  // namespace hgtools
