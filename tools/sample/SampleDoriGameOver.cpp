// Sample game-over picture packs of both looks: the hero's ("y_gameover.bin") and the guest heroes' ("gameover.bin").
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample/SampleTree.h"
#include "tools/writers/ContainerWriter.h"
#include "tools/writers/ImageWriter.h"

namespace hgtools {
namespace {

constexpr uint32_t kGameOverWidth = 640;
constexpr uint32_t kGameOverHeight = 360;

// A dark picture with a red band; the guests' band sits lower, so a test can
// see which pack was shown. The classic copies are tinted.
std::vector<uint8_t> GameOverPack(bool guest, uint32_t tint) {
  ImageWriter picture(kGameOverWidth, kGameOverHeight, 0xFF101018u ^ tint);
  picture.Fill(0, guest ? 240 : 120, static_cast<int32_t>(kGameOverWidth), 60, 0xFFB02020u ^ tint);
  ContainerWriter pack;
  pack.Add("gameover", "png", picture.Png());
  return pack.Bytes();
}

}  // namespace

void BuildSampleDoriGameOver(SampleTree& tree) {
  struct Look {
    const char* folder;
    uint32_t tint;
  };
  for (const Look& look : {Look{"texture", 0x000000u}, Look{"classic", 0x00F000F0u}}) {
    const std::string folder = std::string("res/") + look.folder + "/eventTex/";
    tree.AddFile(folder + "y_gameover.bin", GameOverPack(false, look.tint));
    tree.AddFile(folder + "gameover.bin", GameOverPack(true, look.tint));
  }
}

}  // namespace hgtools
