// The sample data folder of a test program, built once and shared by its processes.
#include "tests/support/SampleData.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/sample/SampleKnight.h"
#include "tools/sample/SamplePrincess.h"
#include "tools/sample/SampleSatan.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/StreamBytes.h"

namespace hgtest {
namespace {

namespace fs = std::filesystem;

// Changes whenever the program is relinked, and with it the sample builders.
std::string ProgramStamp(const fs::path& program) {
  struct stat info {};
  if (::stat(program.c_str(), &info) != 0) return {};
  std::ostringstream stamp;
  stamp << info.st_size << ' ' << info.st_mtim.tv_sec << ' ' << info.st_mtim.tv_nsec;
  return stamp.str();
}

std::string ReadStamp(const fs::path& file) {
  std::ifstream in(file);
  std::string stamp;
  std::getline(in, stamp);
  return stamp;
}

void Build(const fs::path& folder) {
  hgtools::SampleTree tree;
  hgtools::BuildSampleTree(tree);
  std::string error;
  if (!tree.WriteTo(folder, &error)) throw std::runtime_error(error);
}

// Holds an exclusive lock on a file while it lives, so one process builds
// while the others wait for it.
class FileLock {
 public:
  explicit FileLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + path.string());
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

fs::path MakeSharedFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  const std::string stamp = error ? std::string() : ProgramStamp(program);
  if (stamp.empty()) {
    // Nowhere to share it: a folder of this process alone.
    fs::path own = fs::temp_directory_path() / ("hourglass-sample-" + std::to_string(::getpid()));
    fs::remove_all(own);
    Build(own);
    return own;
  }
  const fs::path folder = program.parent_path() / (program.filename().string() + ".sample");
  FileLock lock(program.parent_path() / (program.filename().string() + ".sample.lock"));
  const fs::path stampFile = folder / "stamp";
  if (fs::is_directory(folder) && ReadStamp(stampFile) == stamp) return folder;
  fs::remove_all(folder);
  const fs::path building = folder.string() + ".building";
  fs::remove_all(building);
  Build(building);
  std::ofstream(building / "stamp") << stamp << '\n';
  fs::rename(building, folder);
  return folder;
}

// The folder the game's local save file goes to, under the game folder.
const fs::path kLocalSaveFolder = "SaveData";

}  // namespace

const fs::path& SampleDataFolder() {
  static const fs::path folder = MakeSharedFolder();
  return folder;
}

void LinkSampleGameFolder(const fs::path& folder) {
  fs::create_directories(folder / kLocalSaveFolder);
  for (const fs::directory_entry& entry : fs::directory_iterator(SampleDataFolder())) {
    if (entry.path().filename() == kLocalSaveFolder) continue;
    fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
  }
}

// Read back from the shared folder: building the tree takes seconds (tens of
// them under the sanitizers) in every process that checks its files, while
// the folder is built once per program and read in a blink.
const hgtools::SampleTree& SampleTreeInMemory() {
  static const hgtools::SampleTree tree = [] {
    const fs::path& folder = SampleDataFolder();
    hgtools::SampleTree read;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      const fs::path relative = entry.path().lexically_relative(folder);
      // The game writes its local save into the folder it runs in; that file is the runs', not mkres's.
      if (!entry.is_regular_file() || relative == "stamp" || *relative.begin() == kLocalSaveFolder) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      read.AddFile(relative.generic_string(),
                   hgtools::ReadStreamBytes(in));
    }
    return read;
  }();
  return tree;
}

std::vector<uint8_t> SampleSave(SampleSaveKind kind) {
  const char* file = kind == SampleSaveKind::NewGame          ? hgtools::kSampleNewGameSave
                     : kind == SampleSaveKind::Returning      ? hgtools::kSampleReturningSave
                     : kind == SampleSaveKind::EvilLordPlayed ? hgtools::kSampleSatanPlayedSave
                     : kind == SampleSaveKind::KnightPlayed   ? hgtools::kSampleKnightPlayedSave
                     : kind == SampleSaveKind::KnightLastStage ? hgtools::kSampleKnightLastStageSave
                     : kind == SampleSaveKind::PrincessLastStage ? hgtools::kSamplePrincessLastStageSave
                                                              : hgtools::kSampleClearedSave;
  const fs::path path = SampleDataFolder() / hgtools::kSampleSaveFolder / file;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("no sample save " + path.string());
  return hgtools::ReadStreamBytes(in);
}

}  // namespace hgtest
