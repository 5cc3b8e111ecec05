// Stored pictures and byte files of the golden tests.
#include "tests/support/StoredPicture.h"
#include "tools/writers/StreamBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace hgtest {

std::filesystem::path SourcePath(const char* file) {
  const char* source = std::getenv("HOURGLASS_SOURCE_DIR");
  if (source != nullptr) return std::filesystem::path(source) / file;
  // Three steps up from this source file lead out of tests/support to the source root.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / file;
}

void ExpectNearStoredPicture(const compat::image::Image& picture, const char* file, long minimumInked) {
  const std::filesystem::path golden = SourcePath(file);
  // Only the variable's presence counts, not its value. The skip keeps a storing run from being
  // reported as a passed comparison; like the assertions, it returns from this function only, not
  // from the calling test.
  if (std::getenv(kUpdateGoldenVariable) != nullptr) {
    ASSERT_TRUE(compat::image::WritePng(golden.string(), picture));
    GTEST_SKIP() << "stored " << golden;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in.good()) << golden << " (set " << kUpdateGoldenVariable << " to make it)";
  const std::vector<uint8_t> bytes = hgtools::ReadStreamBytes(in);
  compat::image::Image expected;
  ASSERT_TRUE(compat::image::Decode(bytes, expected));
  // The loops below index both pictures by the same position, so the sizes must agree first.
  ASSERT_EQ(expected.width, picture.width);
  ASSERT_EQ(expected.height, picture.height);

  long differing = 0;
  long long total = 0;
  long inked = 0;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    // The largest difference among the three low bytes decides whether a pixel is far off; the top
    // byte is left out.
    int worst = 0;
    for (int shift : {16, 8, 0}) {
      const int a = int(picture.pixels[i] >> shift & 0xFF);
      const int b = int(expected.pixels[i] >> shift & 0xFF);
      worst = std::max(worst, std::abs(a - b));
      total += std::abs(a - b);
    }
    // Differences of 50, 0 and 0 make a pixel far, while 48, 48 and 48 do not, though they add 144
    // to the total.
    if (worst > 48) ++differing;
    if ((picture.pixels[i] & 0x00FFFFFFu) != 0) ++inked;
  }
  // Kept in the test report, so that a change of rasteriser shows how far it moved the picture.
  long changed = 0;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    if ((picture.pixels[i] ^ expected.pixels[i]) & 0x00FFFFFFu) ++changed;
  }
  ::testing::Test::RecordProperty("pixels_changed", int(changed));
  ::testing::Test::RecordProperty("pixels_far", int(differing));
  // Two black pictures would match perfectly, so enough pixels must be other than black.
  EXPECT_GT(inked, minimumInked) << "the picture is drawn";
  // One pixel in 500 may be far off, rounded down: 614 of a 640 by 480 picture, none below 500
  // pixels.
  EXPECT_LE(differing, long(picture.pixels.size() / 500)) << "pixels far from the stored picture";
  // This catches a slight shift of the whole picture: every channel off by 2 leaves no pixel far,
  // yet gives a mean of 2.0 and fails.
  EXPECT_LE(double(total) / double(picture.pixels.size() * 3), 1.0) << "mean difference per channel";
}

void ExpectStoredBytes(const std::vector<uint8_t>& bytes, const char* file) {
  const std::filesystem::path golden = SourcePath(file);
  if (std::getenv(kUpdateGoldenVariable) != nullptr) {
    std::ofstream out(golden, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << golden;
    GTEST_SKIP() << "stored " << golden;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in.good()) << golden << " (set " << kUpdateGoldenVariable << " to make it)";
  const std::vector<uint8_t> expected = hgtools::ReadStreamBytes(in);
  // std::mismatch takes no end for the second range here, so equal sizes keep it inside the
  // expected bytes.
  ASSERT_EQ(bytes.size(), expected.size()) << golden;
  const auto differ = std::mismatch(bytes.begin(), bytes.end(), expected.begin());
  // The offset counts from zero: 1, 2, 3 against a stored 1, 9, 3 reports byte 1.
  EXPECT_TRUE(differ.first == bytes.end()) << "first difference from " << golden << " at byte "
                                           << (differ.first - bytes.begin());
}

}  // namespace hgtest
