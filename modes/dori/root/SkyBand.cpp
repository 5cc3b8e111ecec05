// The sky band's scroll: one computation for the field, the battle and the dungeon.
#include "modes/dori/root/SkyBand.h"

#include "runtime/Global.h"
#include "runtime/util/WholeNumber.h"

namespace sky {
namespace {

constexpr int kPeriodRow = 3;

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

int32_t PeriodMs() {
  const Global* global = Global::Existing();
  return global != nullptr ? Whole(global->GetDoriBallanceValue1(kPeriodRow)) : 0;
}

}  // namespace sky
