// The results' grade line: title and medal.
#include "modes/dori/result/GradeLine.h"

#include "modes/dori/DoriColours.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/services/ServiceWrappers.h"

namespace {

// Measures the title's scaled width first, then places title and medal as one block around x 640.
constexpr int kGradeLayer = 4;
constexpr float kScale = 1.5f;
constexpr float kMedalSize = 64.0f;
constexpr float kGradeTextDepth = 101.0f;
constexpr float kMedalDepth = 2000.0f;
using dori::kWhite;

}  // namespace

void DrawGradeLine(int slot, int32_t medal) {
  const auto width = static_cast<float>(GetTextSlotWidth(slot)) * kScale;
  // A slot width of 200 scales to 300, so the title starts at 458 and the medal spans 758 to 822.
  const float x = 640.0f - (width + kMedalSize) / 2.0f;
  DrawTextSlot(slot, x, 572.0f, kGradeTextDepth, kScale, kWhite);
  // The integer cast drops the fraction of the medal's x. Medals 0, 1 and 2 read the sheet at
  // (384, 64), (384, 0) and (448, 0).
  DrawSprite(kGradeLayer, kGradeStampTexture, static_cast<float>(static_cast<int>(x + width)), 556.0f, kMedalDepth,
             0.0f, 0.0f, kMedalSize, kMedalSize, 384.0f + static_cast<float>(medal / 2) * kMedalSize,
             medal == 0 ? kMedalSize : 0.0f, kMedalSize, kMedalSize, kWhite, DrawPacket::kScreenSpriteCopy);
}
