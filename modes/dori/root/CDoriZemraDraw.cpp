// The quest root's own draw: heroes, event pictures, caption, notices and the skip hint.
#include "modes/dori/CDoriStatusWindow.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/config/CWin32Config.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/system/LoadingScreen.h"
#include "world/chars/CCharDori.h"
#include "world/map/CTileFlash.h"

namespace {

constexpr int kCaptionSceneId = 78;
constexpr float kLayoutScale = 0.375f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kJapanese = 1;
constexpr const char* kResumeNoticeJapanese =
    "\x82\xBF\x82\xE3\x82\xA4\x82\xBE\x82\xF1\x81\x40\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD";
constexpr const char* kResumeNotice = "Game interrupted.";

void SetWideTextDrawing(bool on) {
  Global* global = Global::Existing();
  if (global != nullptr && global->fontDevice != nullptr) global->fontDevice->SetWideTextDrawing(on ? 1 : 0);
}

}  // namespace

int CDoriZemra::Draw() {
  RefreshDoriTextures();
  DrawPlayerHeroes();
  const int32_t state = state_.questState;
  CCharDori* hero = state_.ownHero;
  if (hero != nullptr && (state < kQuestStartLoad || state > kQuestStageEntry)) hero->PrintDebugStatus();
  if (heroPortrait != nullptr) {
    heroPortrait->packet.scaleX = heroPortrait->packet.scaleY = 4.0f;
    heroPortrait->packet.SetColour(kWhite);
    heroPortrait->DrawAt(266.67f, 266.67f, 100.0f);
  }
  imagePool.Update();
  if (state_.tileFlash != nullptr) state_.tileFlash->Draw();
  DrawGhostNotice();

  if (captionCountdown >= 0) {
    const float x = (1280.0f - 2.0f * static_cast<float>(GetTextSlotWidth(kCaptionTextSlot))) / 2.0f;
    SetWideTextDrawing(false);
    DrawTextSlot(kCaptionTextSlot, x, (viewOffset[1] + 228.0f) / kLayoutScale - 12.0f, 301.0f, 2.0f, 0xFF000000u);
    SetWideTextDrawing(true);
    DrawTextSlot(kCaptionTextSlot, x, (viewOffset[1] + 226.0f) / kLayoutScale - 12.0f, 302.0f, 2.0f, 0xFFFF0000u);
  }
  if (hero != nullptr && state >= kQuestStatusOpen && state <= kQuestStatusClose) {
    if (auto* window = dynamic_cast<CDoriStatusWindow*>(hero->statusWindow)) window->Draw();
  }

  if (resumeCountdown > 0) {
    const bool japanese = GetConfig() != nullptr && ConfigLanguage() == kJapanese;
    DrawLabelPlate(LabelPlate{japanese ? kResumeNoticeJapanese : kResumeNotice, 0.0f, 0.0f}, 300.0f);
    --resumeCountdown;
  }

  if (!scenes::LayerHolds(3, kCaptionSceneId)) {
    if (IsEventRunning() && !state_.online && skipAllowed != 0 && skipping == 0 && choiceWindowOpen == 0) {
      if (state_.skipCounter++ == 0) {
        skipHint = stageScript.IsWeightOver() || commonScript.IsWeightOver() ? 1 : 0;
      }
      if (skipHint != 0) LoadingScreen::DrawLabel(nullptr, 640.0f, 684.0f, 1024.0f, 0);
    }
  }
  // The pause menus draw themselves once they exist.
  return 0;
}

int CDoriZemra::PostDraw() {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->FlushQuads();
  return 0;
}

// The hero's part textures are composed again when the renderer lost them;
// the offline quest draws only its own hero, whose drawer keeps its parts.
void CDoriZemra::RefreshDoriTextures() {}

// Other players' heroes appear only in an online session, which this root
// does not join yet: their figures are drawn by the online play.
void CDoriZemra::DrawPlayerHeroes() {}

void CDoriZemra::DrawGhostNotice() {
  const CPostSeq* fade = CPostSeq::Current();
  if ((fade != nullptr && fade->fadeType != CPostSeq::kFadeNone) || IsEventRunning()) return;
  SetWideTextDrawing(true);
  // The ghost marker's notice comes with the marker; none is made yet.
}
