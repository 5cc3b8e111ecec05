// The sample data tree that mkres builds, written once per test process into a temporary folder.
#pragma once

#include <filesystem>

namespace hgtest {

// The folder holding res/...; made on first use, removed when the process ends.
const std::filesystem::path& SampleDataFolder();

}  // namespace hgtest
