// The sky band's picture and scroll: one computation for the field, the battle and the dungeon.
#include "modes/dori/root/SkyBand.h"

#include <cstdio>

#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/graphics/GraphicsFunctions.h"
#include "runtime/Global.h"
#include "runtime/util/WholeNumber.h"

namespace sky {
namespace {

constexpr int kPeriodRow = 3;
// Sky picture n is the back-layer sub-image named n x 64.
// A sky picture taller than this holds the tall band.
constexpr int kTallPixels = 384;
constexpr float kTallBand = 460.0f;
constexpr float kShortBand = 344.0f;

}  // namespace

Band BandAt(int32_t remainMs, int32_t periodMs, float imageWidth, float tileWidth, float coverWidth) {
  // A period of 0 or less in the data would divide by nothing: the band stands still.
  const float phase = periodMs > 0 ? static_cast<float>(remainMs % periodMs) / static_cast<float>(periodMs) : 0.0f;
  Band band;
  band.firstX = phase * imageWidth - imageWidth;
  float x = band.firstX;
  while (band.tiles < kMaxTiles) {
    ++band.tiles;
    x += tileWidth;
    if (x >= coverWidth) break;  // this tile's right edge reached the cover's
  }
  return band;
}

float BandHeightOf(int imageHeight) { return imageHeight > kTallPixels ? kTallBand : kShortBand; }

Picture PictureOf(CDoriZemra& root) {
  Picture picture;
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return picture;
  root.PreloadBackground(root.skyIndex);
  char name[24];
  std::snprintf(name, sizeof name, "%lld", static_cast<long long>(root.skyIndex * CDoriZemra::kPictureNameStep));
  int index = 0;
  const bool named = graphics->FindCatEntry(CDoriZemra::kBackLayerSlot, name, &index) != nullptr;
  picture.textureId = MakeSubTextureId(CDoriZemra::kBackLayerSlot, named ? index : 0);
  compat::d3d9::SurfaceDesc desc{};
  if (GetTextureDesc(picture.textureId, &desc)) {
    picture.width = static_cast<int>(desc.width);
    picture.height = static_cast<int>(desc.height);
  }
  picture.found = named && picture.width > 0;
  picture.bandHeight = BandHeightOf(picture.height);
  return picture;
}

int32_t PeriodMs() {
  const Global* global = Global::Existing();
  return global != nullptr ? Whole(global->GetDoriBallanceValue1(kPeriodRow)) : 0;
}

}  // namespace sky
