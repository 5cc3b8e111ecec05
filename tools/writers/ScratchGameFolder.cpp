// The temporary game folder.
#include "tools/writers/ScratchGameFolder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <string>

#include "compat/win32/Path.h"

namespace hgtools {

// Gives a test its own game folder: the constructor saves the current game root, makes an empty
// temporary folder and points the root at it, and the destructor undoes both. The root is shared
// by the process, so nested folders must end in reverse order.
ScratchGameFolder::ScratchGameFolder() : previous_(compat::GameRoot()) {
  static std::atomic<int> serial{0};
  // The process id separates parallel runs, and the serial separates folders within one process.
  root_ = std::filesystem::temp_directory_path() /
          ("hourglass-game-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  // An earlier process with the same id may have left files here.
  std::filesystem::remove_all(root_);
  std::filesystem::create_directories(root_);
  compat::SetGameRoot(root_);
}

ScratchGameFolder::~ScratchGameFolder() {
  compat::SetGameRoot(previous_ == "." ? std::filesystem::path() : previous_);
  // With an error code the removal reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void ScratchGameFolder::Write(std::string_view relativePath, std::span<const uint8_t> bytes) const {
  std::filesystem::path path = root_ / std::filesystem::path(relativePath);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open and a failed write both leave the stream in a failed state, so one check covers
  // them.
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

void ScratchGameFolder::Write(std::string_view relativePath, std::string_view text) const {
  Write(relativePath, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace hgtools
