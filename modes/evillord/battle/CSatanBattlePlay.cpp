// The evil-lord battle's frame: the state machine, the play step with its countdown, the clear, the time restore and the camera pan.
#include <algorithm>

#include "modes/dori/DoriKeys.h"
#include "modes/dori/root/CEventReserver.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "modes/evillord/units/SatanSummon.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/CBaseUI.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

namespace {

constexpr int kPlayResultScene = 52;
constexpr int kPlayGameOverScene = 53;
constexpr int kPlayRetryScene = 54;
constexpr const char* kPlayResultDesign = "SatanResult_Control";
constexpr const char* kPlayGameOverDesign = "SatanGameOver_Control";
constexpr float kPlayHalfViewWidth = CSatanBattle::kViewWidth / 2.0f;
constexpr float kPlayHalfViewHeight = CSatanBattle::kViewHeight / 2.0f;
constexpr bool kPlaySmallView = true;
constexpr float kPlayRingFadeStep = 0.2f;
// The clear's look at the last enemy.
constexpr int kPlayClearPanFrames = 30;
constexpr float kPlayClearZoom = 1.5f;
constexpr float kPlayClearHalfWidth = 224.0f;
constexpr float kPlayClearHalfHeight = 119.0f;
constexpr int kPlayClearEffect = 23;
constexpr int kPlayRestoreEffect = 133;
constexpr int kPlayEffectScreenLayer = 3;
constexpr int kPlayEffectWorldLayer = 4;
constexpr int kPlaySoundClear = 20;
constexpr int kPlaySoundRestore = 41;
// Hero balance row 4 gives the time restore's length in frames.
constexpr int kPlayRestoreLengthRow = 4;

bool PlayScriptRuns(const CUnrealTimeTable* script) { return script != nullptr && script->RunningCount() > 0; }


}  // namespace

// UpdatePlay asks this afresh at several points in one frame, since the summons or the engine's
// step may start a script in between. Keeping the first answer would let the battle run on under
// that script.
bool CSatanBattle::ScriptOrWindow() const {
  if (events.windowOpen != 0) return true;
  return root != nullptr && (PlayScriptRuns(root->commonUtt.get()) || PlayScriptRuns(root->stageUtt.get()));
}

void CSatanBattle::RequestGameOver() { scenes::RequestSubScene(kPlayGameOverScene, 1, kPlayGameOverDesign); }

// States 1 and 2 are play, 3 to 6 the pause menu, 7 to 9 the deadly tile, 16 to 18 the retry and
// 19 to 21 the time restore. Cases that fall through do their steps in the same frame; a break
// waits for the next one.
int CSatanBattle::Update() {
  switch (state) {
    case 1:
      state = 2;
      [[fallthrough]];
    case 2:
      // True means just one thing, that the pause key was pressed; the menu then opens on the next
      // frame.
      if (UpdatePlay()) state = 3;
      break;
    case 3:
      state = 4;
      [[fallthrough]];
    case 4:
      OpenPauseMenu();
      state = 5;
      [[fallthrough]];
    case 5:
      UpdatePauseMenu();
      if (menuDepth > 0) break;
      state = 6;
      [[fallthrough]];
    case 6:
      CBaseUI::FireChild(pauseRoot, "CloseMenu");
      state = 1;
      break;
    case 7:
    case 8:
      // A deadly tile sets 7, the next two frames make it 8 and 9, and the third asks for the game
      // over.
      ++state;
      break;
    case 9:
      // The commander stands on a deadly tile: the stage is lost as by the countdown.
      RequestGameOver();
      break;
    case 16:
      StartRetryFade();
      state = 17;
      [[fallthrough]];
    case 17:
      if (CPostSeq::FadeRunning()) break;
      state = 18;
      [[fallthrough]];
    case 18:
      scenes::RequestSubScene(kPlayRetryScene, requestInt, requestText);
      break;
    case 19:
      StartTimeRestore();
      state = 20;
      [[fallthrough]];
    case 20:
      StepTimeRestore();
      // The first step runs in the frame that starts the restore. With a length of 30, the
      // thirtieth step reaches the end and the closing step follows in the same frame.
      if (restoreCounter < restoreLength) break;
      state = 21;
      [[fallthrough]];
    case 21:
      EndTimeRestore();
      break;
    default:
      break;
  }
  if (bannerFrames >= 0) {
    DrawBanner();
    // The pause menu's states hold the banner's time but still show it. A count of 3 is drawn at
    // 3, 2, 1 and 0, then falls to -1 and the banner is gone.
    if (state < 4 || state > 6) --bannerFrames;
  }
  return 0;
}

bool CSatanBattle::UpdatePlay() {
  UpdateEvents();
  // Events have already run by now, so a held frame stops the camera, summons, clock and engine
  // but not the scripts.
  if (TickCountdown()) return false;
  ActionActor* commander = summon.commander;
  // An active pan takes the camera away from the commander. This stands before the script test so
  // that the camera also moves while a script runs.
  if (pan.active != 0) {
    StepCameraPan();
  } else if (commander != nullptr && commander->positionNode != nullptr) {
    SetCameraInMap(maps[0]->Extent(), kPlaySmallView, commander->positionNode->x, commander->positionNode->y,
                   kPlayHalfViewWidth, kPlayHalfViewHeight);
  }
  if (ScriptOrWindow()) {
    UpdateSkipKey();
    return false;
  }
  // A frame without script or window arms the skip key for the next script and ends a skip in
  // progress.
  events.skipArmed = 1;
  events.skipOn = 0;
  if ((flagWord & kPlayRunning) == 0) return false;

  reserver->Poll();
  ringFade = std::min(ringFade + kPlayRingFadeStep, 1.0f);
  // The summons run before the HP test, so a commander felled this frame, or by the countdown in
  // the frame before, ends the battle here.
  const bool standing = SatanBattle_UpdateSummon(*this);
  if (!standing || (commander != nullptr && commander->hp <= 0)) {
    RequestGameOver();
    return false;
  }
  // Tested after the game over, so a lost battle cannot be paused, and before the clock and the
  // engine, so the frame that pauses costs no time.
  if (dori::Pressed(logical_key::kPause)) return true;

  if (timer->running2 != 0 && won == 0) {
    // A script the summons started this frame holds the clock from now on.
    timer->Advance(ScriptOrWindow() ? 0 : 1, false);
    if (timer->GetRemain() <= 0) {
      // The game over follows on the next played frame, where the summons see the fallen commander.
      if (commander != nullptr) {
        commander->hp = 0;
      } else {
        // Without a commander there are no HP to take away, so the next frame's test would not see
        // the defeat and it is requested here.
        RequestGameOver();
      }
      return false;
    }
  }
  if (!ScriptOrWindow()) engine->Step(1);

  if (won != 0) {
    // The "Clear" scripts started by OnClear run to their end first, and any window has to close,
    // before the result appears.
    if (!ScriptOrWindow()) scenes::RequestSubScene(kPlayResultScene, resultParameter, kPlayResultDesign);
  } else if (CheckClear()) {
    OnClear();
  }
  return false;
}

// Waits for both scripts to finish, as one may still be placing enemies that belong to the count.
bool CSatanBattle::CheckClear() {
  if (root != nullptr && (PlayScriptRuns(root->commonUtt.get()) || PlayScriptRuns(root->stageUtt.get()))) return false;
  // A group nobody was placed in must not count as beaten, although 0 defeated is no less than 0
  // placed. One finished group is enough: with all bosses down the stage is clear even if plain
  // enemies still stand.
  auto all = [](int32_t placed, int32_t defeated) { return placed != 0 && defeated >= placed; };
  return all(enemiesPlaced, enemiesDefeated) || all(ministersPlaced, ministersDefeated) ||
         all(bossesPlaced, bossesDefeated);
}

void CSatanBattle::OnClear() {
  resultParameter = 1;
  if (root != nullptr) {
    SatanBattleResult& result = root->battleResult;
    result.rank = 0;
    // The total is held at 0 or more before the cast, since a negative number does not fit the
    // unsigned field.
    result.clearTimeMs = static_cast<uint32_t>(std::max(timer->total, 0.0f));
    result.defeated = enemiesDefeated;
    result.experienceGained = summon.collectedPoints;
    result.summoned = summonsMade;
    result.valid = 1;
  }
  PlaySE(kPlaySoundClear);

  if (lastDefeated != nullptr && lastDefeated->positionNode != nullptr) {
    Vec2 target{};
    // The point is kept far enough inside the map for the clear's view, so an enemy beaten near
    // the edge is not quite centred.
    ClampCameraInMap(maps[0]->Extent().Pixels(), &target, lastDefeated->positionNode->x, lastDefeated->positionNode->y,
                     kPlayClearHalfWidth, kPlayClearHalfHeight, kPlaySmallView);
    // As in CmdCameraPan, a new pan starts from the renderer's camera and a running one goes on
    // from where it is.
    if (pan.active == 0) {
      if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->GetCameraOffset(cameraX, cameraY);
    }
    pan.targetX = target.x;
    pan.targetY = target.y;
    pan.targetZoom = kPlayClearZoom;
    pan.framesLeft = kPlayClearPanFrames;
    pan.stepX = (target.x - cameraX) / kPlayClearPanFrames;
    pan.stepY = (target.y - cameraY) / kPlayClearPanFrames;
    // From a zoom of 1 to 1.5 over 30 frames, each frame adds about 0.0167.
    pan.stepZoom = (kPlayClearZoom - cameraZoom) / kPlayClearPanFrames;
    pan.active = 1;
    EffectEntry(0, kPlayEffectScreenLayer, kPlayHalfViewWidth, kPlayHalfViewHeight, 0.0f, kPlayClearEffect, 0, 0.0f, 0.0f);
  }
  timer->running = 0;
  if (root != nullptr) {
    if (root->commonUtt != nullptr) root->commonUtt->StartLabelHash("Clear");
    if (root->stageUtt != nullptr) root->stageUtt->StartLabelHash("Clear");
  }
  // From here on the countdown stands still and CheckClear is no longer asked, so the result
  // record is filled once.
  won = 1;
}

void CSatanBattle::StartTimeRestore() {
  const Global* global = Global::Existing();
  const int32_t length = global != nullptr ? static_cast<int32_t>(global->GetDoriBallanceValue1(kPlayRestoreLengthRow)) : 0;
  // Without a length the time comes back in one frame.
  restoreLength = std::max(length, 1);
  // The division drops the remainder: 50000 ms missing over 60 frames is 833 a frame, 49980 in
  // all. EndTimeRestore sets the exact limit and so makes up the last 20.
  restoreRate = (timer->limit - timer->GetRemain()) / restoreLength;
  restoreCounter = 0;
  PlaySE(kPlaySoundRestore);
  if (const ActionActor* commander = summon.commander; commander != nullptr && commander->positionNode != nullptr) {
    EffectEntry(1, kPlayEffectWorldLayer, commander->positionNode->x, commander->positionNode->y, 0.0f, kPlayRestoreEffect, 0,
                0.0f, 0.0f);
  }
}

void CSatanBattle::StepTimeRestore() {
  timer->AddTime(restoreRate);
  ++restoreCounter;
}

void CSatanBattle::EndTimeRestore() {
  timer->SetRemain(timer->limit);
  // The time list runs by the time left, which has just jumped back to the start, so its table has
  // to go back to its first row as well.
  if (root != nullptr && root->rtt != nullptr) root->rtt->table.Rewind();
  state = 1;
}

void CSatanBattle::StepCameraPan() {
  if (pan.framesLeft > 0) {
    --pan.framesLeft;
    cameraX += pan.stepX;
    cameraY += pan.stepY;
    cameraZoom += pan.stepZoom;
  }
  // Applied even when no frames are left, so the camera rests at the pan's end. pan.active is not
  // cleared here: the view stays until a camera command switches the pan off.
  ApplyCamera();
}
