// The knight result's picture: the backdrop under the windows and, while points are spent, the points left, the trap guide and the button prompts.
#include "modes/knight/result/CKnightResult.h"

#include "modes/knight/root/KnightPrompts.h"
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
// The prompts while points are spent: "×" and the decide text, then the
// choose text with the direction pad left of it.
constexpr const char* kKnightResultDecideMark = "\x81\x7E";
constexpr int kKnightResultDecideText = 148;
constexpr int kKnightResultChooseText = 402;
constexpr float kKnightResultPromptRight = 464.0f;
constexpr float kKnightResultPromptGap = 8.0f;
constexpr float kKnightResultPadLeft = 24.0f;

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
  float x = knightprompts::DrawKeyPrompt(kKnightResultDecideMark, kKnightResultDecideText, kKnightResultPromptRight);
  x = knightprompts::DrawTextPrompt(kKnightResultChooseText, x - kKnightResultPromptGap);
  knightprompts::DrawPadGlyph(x - kKnightResultPadLeft, knightprompts::kLeftRightMarks, false);
  return 0;
}
