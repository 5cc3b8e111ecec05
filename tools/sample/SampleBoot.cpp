// Sample data of the boot: the language splash packs of both looks and the short logo movie.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "compat/movie/MovieEncoder.h"
#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"
#include "tools/writers/ScratchGameFolder.h"
#include "tools/writers/StreamBytes.h"

namespace hgtools {
namespace {

// The splash packs' letters, in language index order.
constexpr const char kSplashLetters[] = "ejfgis";
constexpr uint32_t kSplashWidth = 640;
constexpr uint32_t kSplashHeight = 360;

// One picture per language: a colour of its own with a lighter band whose
// place tells the language, so a test can see which pack was shown.
std::vector<uint8_t> SplashPack(int language, uint32_t tint) {
  const uint32_t base = (0xFF305070u + static_cast<uint32_t>(language) * 0x00140A00u) ^ tint;
  ImageWriter picture(kSplashWidth, kSplashHeight, base);
  const auto band = static_cast<int32_t>(kSplashWidth / 6);
  picture.Fill(band * language, 0, band, static_cast<int32_t>(kSplashHeight), base ^ 0x00606060u);
  ContainerWriter pack;
  pack.Add("splash", "png", picture.Png());
  return pack.Bytes();
}

// A second of grey frames, small: the boot plays it and moves on.
constexpr int kMovieWidth = 64;
constexpr int kMovieHeight = 36;
constexpr int kMovieFrames = 12;
constexpr int kMovieRate = 12;

std::vector<uint8_t> LogoMovie() {
  const ScratchGameFolder folder;
  const std::filesystem::path file = folder.Root() / "logomovie.wmv";
  std::vector<uint8_t> bytes;
  if (compat::movie::WriteTestMovie(file, kMovieWidth, kMovieHeight, kMovieFrames, kMovieRate)) {
    std::ifstream in(file, std::ios::binary);
    bytes = hgtools::ReadStreamBytes(in);
  }
  if (bytes.empty()) throw std::runtime_error("the sample logo movie could not be written");
  return bytes;
}

}  // namespace

void AddSampleSplashPacks(SampleTree& tree, const std::string& lookRoot, uint32_t tint) {
  for (int language = 0; language < 6; ++language) {
    tree.AddFile(lookRoot + "/commonTex/splash_" + kSplashLetters[language] + ".bin", SplashPack(language, tint));
  }
}

void BuildSampleBoot(SampleTree& tree) { tree.AddFile("res/logomovie.wmv", LogoMovie()); }

}  // namespace hgtools
