// The sample data folder of a test process.
#include "tests/support/SampleData.h"

#include <unistd.h>

#include <stdexcept>
#include <string>

#include "tools/sample/SampleTree.h"

namespace hgtest {
namespace {

struct SampleFolder {
  SampleFolder() {
    path = std::filesystem::temp_directory_path() / ("hourglass-sample-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    hgtools::SampleTree tree;
    hgtools::BuildSampleTree(tree);
    std::string error;
    if (!tree.WriteTo(path, &error)) throw std::runtime_error(error);
  }
  ~SampleFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& SampleDataFolder() {
  static SampleFolder folder;
  return folder.path;
}

}  // namespace hgtest
