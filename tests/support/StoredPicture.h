// Stored pictures and byte files of the golden tests: files of the source tree, and the comparison of a frame with a stored picture within the rasterisers' tolerance.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "compat/image/ImageCodec.h"

namespace hgtest {

// Rewrites the stored picture instead of comparing with it.
inline constexpr const char* kUpdateGoldenVariable = "HOURGLASS_UPDATE_GOLDEN";

// A file of the source tree: as the test runner names it, else found from this file's own path.
std::filesystem::path SourcePath(const char* file);

// Compares a frame with the stored picture (or stores it when asked, and
// skips): rasterisers round edges differently, so a few pixels may differ,
// none by much on average. At least minimumInked pixels must not be black.
void ExpectNearStoredPicture(const compat::image::Image& picture, const char* file, long minimumInked);

// Compares bytes with a stored file byte for byte (or stores them when asked,
// and skips), naming the first offset that differs.
void ExpectStoredBytes(const std::vector<uint8_t>& bytes, const char* file);

}  // namespace hgtest
