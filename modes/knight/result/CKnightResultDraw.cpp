// The knight result's picture: the backdrop under the windows and, while points are spent, the points left and the trap guide.
#include "modes/knight/result/CKnightResult.h"

#include "platform/config/CWin32Config.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/services/ServiceWrappers.h"

namespace {

constexpr int kKnightResultDrawLayer = 4;
constexpr int kKnightResultDrawKind = DrawPacket::kScreenSpriteCopy;
constexpr int32_t kKnightResultBackdrop = 25;
constexpr int32_t kKnightResultJapanese = 1;
constexpr uint32_t kKnightResultBlack = 0xFF000000u;
constexpr uint32_t kKnightResultWhite = 0xFFFFFFFFu;
constexpr uint32_t kKnightResultPoints = 0xFFFF0000u;
constexpr int kKnightResultGuideY[CKnightResult::kGuideLines] = {188, 206, 222};

}  // namespace

int CKnightResult::Draw() {
  DrawRect(kKnightResultDrawLayer, 0.0f, 200.0f, 480.0f, 72.0f, 0.0f, kKnightResultDrawKind, kKnightResultBlack);
  DrawSprite(kKnightResultDrawLayer, kKnightResultBackdrop, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 480.0f, 256.0f, 0.0f, 0.0f,
             480.0f, 256.0f, kKnightResultWhite, kKnightResultDrawKind);
  if (state != kHandleTrap) return 0;
  const int pointsX = ConfigLanguage() == kKnightResultJapanese ? 376 : 340;
  DrawTextSlotInt(kFirstTextSlot, pointsX, 8, 10000, 1.0f, kKnightResultPoints);
  for (int line = 0; line < kGuideLines; ++line) {
    DrawTextSlotInt(kFirstTextSlot + 1 + line, 24, kKnightResultGuideY[line], 500, 1.0f, kKnightResultWhite);
  }
  return 0;
}
