// The sample data tree that mkres builds, shared read-only by every test process of one test program.
#pragma once

#include <filesystem>

namespace hgtest {

// The folder holding res/...; built on first use beside the test program and
// reused by its later processes until the program is rebuilt. The game only
// reads it, so the processes that ctest runs side by side can share it.
const std::filesystem::path& SampleDataFolder();

}  // namespace hgtest
