// The quest root's own draw: heroes, event pictures, caption, notices and the skip hint.
#include "modes/dori/CDoriStatusWindow.h"
#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriScreen.h"
#include "modes/dori/root/CDoriZemra.h"

#include <cstdio>
#include <span>

#include "modes/dori/field/GhostMarker.h"
#include "modes/dori/menu/GameMultiPauseMenu.h"
#include "modes/dori/menu/GamePauseMenu.h"
#include "modes/dori/root/TimeColor.h"
#include "modes/dori/telop/CTelop.h"
#include "modes/dori/town/CDoriTown.h"
#include "platform/config/CWin32Config.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/LoadingScreen.h"
#include "world/chars/CCharDori.h"
#include "world/draw/CDrawDori.h"
#include "world/map/CTileFlash.h"

namespace {

using dori::kLayoutScale;
using dori::kWhite;
// The ghost race's countdown: its label and the seconds, right-aligned.
constexpr int kGhostNoticeText = 242;
constexpr int kGhostNoticeSlot = 19;
constexpr int kGhostNoticeSize = 128;
// Right edge of the notice: DrawGhostNotice subtracts the text's width from it, so a 216 pixel
// text starts at x 1000.
constexpr float kGhostNoticeRight = 1216.0f;
constexpr float kGhostNoticeY = 560.0f;
constexpr float kGhostNoticeTownY = 428.0f;
constexpr float kGhostNoticeCompactTownY = 310.0f;
constexpr int kJapanese = 1;
constexpr const char* kResumeNoticeJapanese =
    "\x82\xBF\x82\xE3\x82\xA4\x82\xBE\x82\xF1\x81\x40\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD";
constexpr const char* kResumeNotice = "Game interrupted.";

// The mode stays on the font device after the call, so whoever switches it off has to switch it on
// again for the text that follows. Without a global or a font device nothing happens.
void SetWideTextDrawing(bool on) {
  Global* global = Global::Existing();
  if (global != nullptr && global->fontDevice != nullptr) global->fontDevice->SetWideTextDrawing(on ? 1 : 0);
}

}  // namespace

// Render targets are refreshed first, so heroes drawn this frame come from composed textures.
int CDoriZemra::Draw() {
  RefreshDoriTextures();
  DrawPlayerHeroes();
  const int32_t state = state_.questState;
  CCharDori* hero = state_.ownHero;
  // The load states are skipped by comparing against both ends of a range, as DrawPlayerHeroes
  // also does; the order of the state values therefore matters.
  if (hero != nullptr && (state < kQuestStartLoad || state > kQuestStageEntry)) hero->PrintDebugStatus();
  if (heroPortrait != nullptr) {
    heroPortrait->packet.scaleX = heroPortrait->packet.scaleY = 4.0f;
    heroPortrait->packet.SetColour(kWhite);
    heroPortrait->DrawAt(266.67f, 266.67f, 100.0f);
  }
  imagePool.Update();
  if (state_.tileFlash != nullptr) state_.tileFlash->Draw();
  if (ghostMarker != nullptr) ghostMarker->Draw(state_.ownHero);
  DrawGhostNotice();

  // Zero still draws the caption; only a negative countdown hides it. The count is not changed
  // here.
  if (captionCountdown >= 0) {
    // The width is doubled because the text is drawn at scale 2: a slot 200 wide covers 400 pixels
    // and starts at (1280 - 400) / 2 = 440.
    const float x = (1280.0f - 2.0f * static_cast<float>(GetTextSlotWidth(kCaptionTextSlot))) / 2.0f;
    // The black copy is drawn first, slightly lower and without wide text, as a shadow; the
    // coloured copy then goes over it with wide text back on.
    SetWideTextDrawing(false);
    DrawTextSlot(kCaptionTextSlot, x, (viewOffset[1] + 228.0f) / kLayoutScale - 12.0f, 301.0f, 2.0f, 0xFF000000u);
    SetWideTextDrawing(true);
    DrawTextSlot(kCaptionTextSlot, x, (viewOffset[1] + 226.0f) / kLayoutScale - 12.0f, 302.0f, 2.0f, 0xFFFF0000u);
  }
  if (hero != nullptr && state >= kQuestStatusOpen && state <= kQuestStatusClose) {
    if (auto* window = dynamic_cast<CDoriStatusWindow*>(hero->statusWindow)) window->Draw();
  }

  // Counted in drawn frames, here rather than in Update: a value of 3 shows the notice in three
  // draws and then rests at 0.
  if (resumeCountdown > 0) {
    const bool japanese = GetConfig() != nullptr && ConfigLanguage() == kJapanese;
    DrawLabelPlate(LabelPlate{japanese ? kResumeNoticeJapanese : kResumeNotice, 0.0f, 0.0f}, 300.0f);
    --resumeCountdown;
  }

  if (!scenes::LayerHolds(3, CTelop::kSceneId)) {
    // IsEventRunning does more than ask: with no event or choice running it zeroes skipCounter and
    // skipping. It stands first so that this happens whatever the other conditions say.
    if (IsEventRunning() && !state_.online && skipAllowed != 0 && skipping == 0 && choiceWindowOpen == 0) {
      // The scripts are asked only when the counter is 0 and the answer is kept in skipHint, so
      // the hint holds steady through the event. StartEventLabel zeroes the counter, which makes
      // the next label decide afresh.
      if (state_.skipCounter++ == 0) {
        skipHint = stageScript.IsWeightOver() || commonScript.IsWeightOver() ? 1 : 0;
      }
      if (skipHint != 0) LoadingScreen::DrawLabel(nullptr, 640.0f, 684.0f, 1024.0f, 0);
    }
  }
  // The pause menus draw over everything.
  if (onlinePauseMenu != nullptr) onlinePauseMenu->Draw();
  if (pauseMenu != nullptr) pauseMenu->Draw();
  return 0;
}

int CDoriZemra::PostDraw() {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->FlushQuads();
  return 0;
}

// A reset device gives the heroes' render targets back empty: the drawer of
// each hero whose target is new composes its parts into it again.
void CDoriZemra::RefreshDoriTextures() {
  const CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  // The range test comes first, so an index such as -1 never reaches the graphics. Each player has
  // two targets, and one fresh target is enough to recompose both kinds of parts.
  const auto fresh = [graphics](int player) {
    return player >= 0 && player < kPlayerSlots && (graphics->IsTargetFresh(player, true) ||
                                                    graphics->IsTargetFresh(player, false));
  };
  if (state_.online) {
    // The own hero is listed beside the four slots and may also sit in one of them. The slots are
    // written out by hand, so a larger kPlayerSlots needs more entries here; extra ones would stay
    // null and be skipped.
    CCharDori* heroes[kPlayerSlots + 1] = {state_.ownHero, playerHeroes[0], playerHeroes[1], playerHeroes[2],
                                           playerHeroes[3]};
    for (CCharDori* hero : heroes) {
      CDrawDori* drawer = hero != nullptr ? hero->GetDrawDori() : nullptr;
      if (drawer == nullptr || !fresh(hero->playerIndex)) continue;
      drawer->UpdateFieldParts(hero->playerIndex, true);
      drawer->UpdateBattleParts(hero->playerIndex, true);
    }
    return;
  }
  // Offline the own hero uses target 0, whatever its playerIndex says.
  CDrawDori* drawer = state_.ownHero != nullptr ? state_.ownHero->GetDrawDori() : nullptr;
  if (drawer == nullptr || !fresh(0)) return;
  drawer->UpdateFieldParts(0, true);
  drawer->UpdateBattleParts(0, true);
  // The previews of the status window and the shops show player 1's target.
  drawer->LoadDefaultFieldParts(1);
  drawer->LoadDefaultBattleParts(1);
}

// The heroes of the field, the towns and the caravan: those scenes draw their
// world, the root draws who walks in it, tinted by the time left. Offline that
// is the own hero alone. A battle or a dungeon places its own actors, the
// hero among them, so the root leaves them alone there.
void CDoriZemra::DrawPlayerHeroes() {
  const int32_t state = state_.questState;
  if (state >= kQuestStartLoad && state <= kQuestStageEntry) return;
  CSeqManagerMeta* layers = scenes::Layers();
  if (layers == nullptr) return;
  const int overlay = layers->Layer(3).currentSceneId;
  // An empty overlay or a telop leaves the heroes visible; another scene on layer 3, such as a
  // battle, hides them.
  if (overlay != 0 && overlay != kSceneEmpty && overlay != CTelop::kSceneId) return;
  const int scene = layers->Layer(2).currentSceneId;
  const bool field = scene == kDoriFieldSceneId;
  const bool town = scene == kTownSceneId || scene == kCaravanSceneId;
  if (!field && !town) return;
  const uint32_t tint = GetTimeColor(CGameTimer::Round10(questTimer_.shownRemaining), kTimeColorPale);
  // A one-element array lets the offline case share the loop below. The span only points at it, so
  // it must live as long as the loop.
  CCharDori* offline[1] = {state_.ownHero};
  const std::span<CCharDori* const> heroes = state_.online ? std::span<CCharDori* const>(playerHeroes)
                                                           : std::span<CCharDori* const>(offline);
  for (CCharDori* hero : heroes) {
    // A hero is drawn only in the scene it stands in: an online player in town is left out while
    // this screen shows the field. Presence counts online only.
    if (hero == nullptr || (state_.online && hero->present == 0) || hero->sceneId != scene) continue;
    hero->SetColor(tint);
    hero->shown = 1;
    // Field heroes take the field motion and placement; towns and the caravan share the town
    // motion and PlaceMenu.
    if (field) {
      hero->SetAnimationMode(CCharDori::kMotionField);
      hero->PlaceField();
    } else {
      hero->SetAnimationMode(CCharDori::kMotionTown);
      hero->PlaceMenu();
    }
  }
}

void CDoriZemra::DrawGhostNotice() {
  const CPostSeq* fade = CPostSeq::Current();
  // With no fade in the way, IsEventRunning also resets the skip state here, as in Draw.
  if ((fade != nullptr && fade->fadeType != CPostSeq::kFadeNone) || IsEventRunning()) return;
  // Switched on ahead of the remaining returns, so the mode is on even when no notice is drawn.
  SetWideTextDrawing(true);
  const int32_t state = state_.questState;
  if (ghostMarker == nullptr || ghostMarker->ready == 0 || questCleared != 0) return;
  if (state >= kQuestPauseOpen && state <= kQuestPauseClose) return;
  const int32_t seconds = ghostMarker->GetCountdown(GhostPlayTime());
  if (seconds <= 0) return;
  // The label is data: it is copied, never used as a format.
  char notice[kGhostNoticeSize];
  std::snprintf(notice, sizeof notice, "%s %d", GetTextById(kGhostNoticeText), seconds);
  SetTextSlot(0, notice, kGhostNoticeSlot, 0, 0.0f, 0);
  float y = kGhostNoticeY;
  const CSeqManagerMeta* layers = scenes::Layers();
  // A battle or dungeon over the town does not count as town, so the notice keeps its usual height
  // there.
  const bool inTown = scenes::LayerHolds(2, kTownSceneId) && !BattleOnOverlay();
  if (inTown && layers != nullptr) {
    const auto* town = dynamic_cast<const CDoriTown*>(layers->SceneOf(2));
    // The classic layout, or a scene that is not a CDoriTown, gets the smaller y and so the higher
    // position.
    y = town != nullptr && !town->ClassicLayout() ? kGhostNoticeTownY : kGhostNoticeCompactTownY;
  }
  // The width is measured after SetTextSlot has filled the slot; measured earlier it would belong
  // to the previous text.
  DrawTextSlot(kGhostNoticeSlot, kGhostNoticeRight - static_cast<float>(GetTextSlotWidth(kGhostNoticeSlot)), y, 100.0f,
               1.0f, kWhite);
}
