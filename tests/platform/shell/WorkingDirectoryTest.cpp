// The executable's folder, down to a drive or file-system root.
#include "platform/shell/WorkingDirectory.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkingDirectoryTest, CutsAtTheLastSeparatorAndKeepsARoot) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/hourglass/hourglass", "/opt/hourglass"},
      {"/hourglass", "/"},
      {"C:\\hourglass.exe", "C:\\"},
      {"C:\\Games\\Hourglass\\hourglass.exe", "C:\\Games\\Hourglass"},
      {"hourglass", ""},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(ExecutableFolder(path), folder) << path;
}

}  // namespace
