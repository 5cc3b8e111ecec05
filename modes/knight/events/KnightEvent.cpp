// The knight battle's event runner: binding a stage's real-time list and label script, the frame's pass over both, stop rows, the camera pan and the banner.
#include "modes/knight/events/KnightEvent.h"

#include <cstdio>
#include <cstring>

#include "modes/evillord/events/EventCommonCommands.h"
#include "modes/evillord/events/EventWindows.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/root/CKnightZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/Global.h"
#include "runtime/draw/DrawPacket.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/design/UIByName.h"
#include "world/map/CMapChip.h"

namespace knightevent {

// Runs a battle's scripted events over one shared KnightEventState. Bind loads the stage's timed
// list and label script into holders that the root owns; the state only borrows them. Each
// UpdateRTT call either waits at a stop row or dispatches timed rows and then script rows to
// KnightEvent_Exec. A stop in either runner sets the same kRunnerStopped flag, which holds both
// until WaitStopRow clears it. The pan functions work out steps per frame that PanCamera applies,
// and DrawHUD counts the banner down as it draws it.
constexpr const char* kCursorDesign = "CursorAnime";
constexpr float kViewHalfWidth = 240.0f;
constexpr float kViewHalfHeight = 135.0f;
// The banner's bands and text.
constexpr int kBannerLayer = 4;
constexpr float kBannerScale = 2.5f;
constexpr float kBannerViewWidth = 480.0f;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kClear = 0x00000000u;
constexpr uint32_t kBannerRed = 0xFFFF0000u;

// A file name field of the stage row (from a data file), ended inside its field.
template <size_t N>
void RowName(char (&out)[N + 1], const char (&field)[N]) {
  // The field may fill all N bytes without a terminator, so the precision caps the read at N; the
  // extra byte in out leaves room for the terminator after a full-length name.
  std::snprintf(out, sizeof out, "%.*s", static_cast<int>(N), field);
}

}  // namespace knightevent

EventWindows KnightEvent_Windows(KnightEventState* state) {
  return EventWindows(knightevent::kCursorDesign, state->images, true);
}

// Without a script this is false, so stop rows in the timed list then wait for the decide key.
bool KnightEvent_WaitsSkipped(const KnightEventState* state) {
  return state->utt != nullptr && !state->utt->WaitsEnabled();
}

// Needed before Bind when a state is used again: Bind leaves rtt and utt alone if the stage names
// no file, so old pointers would stay. The tables themselves are the root's and are not touched
// here.
void KnightEvent_Init(KnightEventState* state) { *state = KnightEventState{}; }

void KnightEvent_Bind(KnightEventState* state, CKnightBattle* battle, CKnightZemra* root, CGameTimer* timer) {
  state->timer = timer;
  state->root = root;
  state->battle = battle;
  const KNIGHT_MAPSETTING* stage = root != nullptr ? root->currentStage : nullptr;
  if (stage != nullptr) {
    char rttName[sizeof stage->rttFile + 1];
    knightevent::RowName(rttName, stage->rttFile);
    if (rttName[0] != '\0') {
      // The holder is made once and stays with the root; a later battle loads its list into the
      // same object and starts again at row 0.
      if (root->rtt == nullptr) root->rtt = std::make_unique<CKnightZemra::RttHolder>();
      state->rtt = root->rtt.get();
      state->rtt->table.Load(rttName);
      state->rtt->loaded = 1;
      state->rtt->cursor = 0;
      state->rtt->lastTime = 0;
    }
    char firstName[sizeof stage->firstUtt + 1];
    char clearedName[sizeof stage->clearedUtt + 1];
    knightevent::RowName(firstName, stage->firstUtt);
    knightevent::RowName(clearedName, stage->clearedUtt);
    if (firstName[0] != '\0') {
      if (root->stageUtt == nullptr) root->stageUtt = std::make_unique<CUnrealTimeTable>();
      state->utt = root->stageUtt.get();
      const KnightStageEntry* entry = root->CurrentStageEntry();
      const bool cleared = entry != nullptr && entry->IsCleared();
      // The cleared script is used only when the stage is cleared and names one. A cleared stage
      // with an empty clearedUtt, or a stage without an entry, gets firstUtt; with firstUtt empty
      // neither is loaded.
      state->utt->Load(cleared && clearedName[0] != '\0' ? clearedName : firstName);
    }
  }
  state->bannerFrames = 0;
  state->bannerSlot = KnightEventState::kBannerSlot;
  KnightEvent_InitWindows(state);
}

void KnightEvent_InitWindows(KnightEventState* state) {
  KnightEvent_Windows(state).Open();
  state->windowRoot = FindUIWindow(EventWindows::kWindowDesign);
  state->imageRoot = FindUIWindow(EventWindows::kImageDesign);
  state->cursorRoot = FindUIWindow(knightevent::kCursorDesign);
}

void KnightEvent_UpdateRTT(KnightEventState* state) {
  // This guard covers the label script too, since UpdateUTT is called at the end of this function.
  if (state->rtt == nullptr || (state->flags & KnightEventState::kEventsRun) == 0 || state->rtt->loaded == 0) return;
  // Comes before the stop check so that pictures go on fading and moving while a stop row waits.
  KnightEvent_Windows(state).UpdateImageAnims(false);
  if ((state->flags & KnightEventState::kRunnerStopped) != 0) {
    KnightEvent_WaitStopRow(state);
    return;
  }
  // The clock is the time left, not the time gone by, so it falls as the battle goes on. Without a
  // timer the full limit stands in for it.
  const int32_t now = state->timer != nullptr ? state->timer->GetRemain() : CGameTimer::kLimitMs;
  const auto dispatch = [state](const EventCommand& command) { KnightEvent_Exec(state, command); };
  const EventRowRunner::Flow flow = state->timeRunner.RunTimeRows(&state->rtt->table, now, dispatch);
  // The command may have rebound the list: the holder is read afresh.
  if (state->rtt != nullptr) {
    state->rtt->cursor = state->rtt->table.Cursor();
    state->rtt->lastTime = now;
  }
  // A stop among the timed rows ends the frame here, so no script row runs behind the waiting
  // cursor.
  if (flow == EventRowRunner::Flow::kStopped) {
    state->flags |= KnightEventState::kRunnerStopped;
    return;
  }
  KnightEvent_UpdateUTT(state);
}

void KnightEvent_UpdateUTT(KnightEventState* state) {
  const auto dispatch = [state](const EventCommand& command) { KnightEvent_Exec(state, command); };
  if (state->stageRunner.RunScriptRows(state->utt, dispatch) == EventRowRunner::Flow::kStopped) {
    state->flags |= KnightEventState::kRunnerStopped;
  }
}

void KnightEvent_WaitStopRow(KnightEventState* state) {
  const EventWindows windows = KnightEvent_Windows(state);
  windows.ShowCursor(true);
  // A held decide key counts once: it must be let go before it releases the next stop row.
  const int decide = CWin32Input::Instance().GetKeyState(logical_key::kDecide);
  // Must be read before the latch is written below: the other way round, a fresh press would latch
  // itself and never count.
  const bool pressed = decide == kKeyPressed && state->decideLatched == 0;
  state->decideLatched = decide == kKeyPressed || decide == kKeyHeld ? 1 : 0;
  if (!KnightEvent_WaitsSkipped(state) && !pressed) return;
  windows.ShowCursor(false);
  // Only the flag is cleared; UpdateRTT returns after this call, so the next rows run on its next
  // call.
  state->flags &= ~KnightEventState::kRunnerStopped;
}

void KnightEvent_PanCamera(KnightEventState* state) {
  // There is no end check here: the caller has to stop once panFrames reaches 0, or the camera
  // runs on past its target by the same step.
  --state->panFrames;
  state->cameraX += state->panStepX;
  state->cameraY += state->panStepY;
  state->zoom += state->zoomStep;
  if (CWin32Graphics* graphics = CWin32Graphics::Instance(); graphics != nullptr) {
    graphics->SetCameraOffset(state->cameraX, state->cameraY);
    graphics->SetZoom(state->viewHalfWidth, state->viewHalfHeight, state->zoom);
  }
}

void KnightEvent_BeginPan(KnightEventState* state, Vec2 target, float zoom, int32_t frames) {
  const float n = static_cast<float>(frames);
  state->panTargetX = target.x;
  state->panTargetY = target.y;
  state->viewHalfWidth = knightevent::kViewHalfWidth;
  state->viewHalfHeight = knightevent::kViewHalfHeight;
  state->zoomTarget = zoom;
  state->panFrames = frames;
  // The steps start from the camera and zoom now in the state, so both must be set before this
  // call, and frames must be at least 1 because it divides. From x 100 to 400 in 30 frames the
  // step is 10, and 30 calls of PanCamera arrive at 400.
  state->panStepX = (target.x - state->cameraX) / n;
  state->panStepY = (target.y - state->cameraY) / n;
  state->zoomStep = (zoom - state->zoom) / n;
  state->panOn = 1;
}

void KnightEvent_StartPan(KnightEventState* state, float fromX, float fromY, float toX, float toY, int32_t frames) {
  const CMapChip* map = state->battle != nullptr ? state->battle->CurrentMap() : nullptr;
  const Vec2 from = EventPan_Clamp({fromX, fromY}, map, knightevent::kViewHalfWidth, knightevent::kViewHalfHeight);
  const Vec2 to = EventPan_Clamp({toX, toY}, map, knightevent::kViewHalfWidth, knightevent::kViewHalfHeight);
  // The start is written to the state first because BeginPan measures its steps from there. With
  // the zoom at 1 on both ends, the zoom step is 0.
  state->cameraX = from.x;
  state->cameraY = from.y;
  state->zoom = 1.0f;
  KnightEvent_BeginPan(state, to, 1.0f, frames < 1 ? 1 : frames);
}

void KnightEvent_DrawHUD(KnightEventState* state) {
  if (state->bannerFrames <= 0) return;
  // The solid band covers y 238 to 270; the strip below covers 222 to 238 and blends from clear to
  // black, which softens the band's upper edge.
  DrawRectGradient(knightevent::kBannerLayer, 0.0f, 238.0f, 960.0f, 32.0f, 2000.0f, knightevent::kBlack,
                   knightevent::kBlack, knightevent::kBlack, knightevent::kBlack);
  DrawRectGradient(knightevent::kBannerLayer, 0.0f, 222.0f, 960.0f, 16.0f, 2000.0f, knightevent::kClear,
                   knightevent::kClear, knightevent::kBlack, knightevent::kBlack);
  // Centred by the text's measured width: the glyphs are wider than the
  // 16.25 pixels a byte that a centring by byte count would assume.
  const EventBannerText text = EventBanner_Place(state->bannerSlot, knightevent::kBannerViewWidth, knightevent::kBannerScale);
  if (const Global* global = Global::Existing(); global != nullptr && global->fontDevice != nullptr) {
    // The black copy, two pixels right and down and one depth step apart, is the shadow of the red
    // text.
    global->fontDevice->DrawText(state->bannerSlot, text.x + 2.0f, 228.0f, 2001.0f, text.scale, knightevent::kBlack);
    global->fontDevice->DrawText(state->bannerSlot, text.x, 226.0f, 2002.0f, text.scale, knightevent::kBannerRed);
  }
  const int32_t battleState = state->battle != nullptr ? state->battle->state : 0;
  // The count drops once per draw, not per update, and stands still in the states from
  // kStatePauseOpen to kStatePauseClose, so a pause uses up none of the banner's time.
  if (battleState < CKnightBattle::kStatePauseOpen || battleState > CKnightBattle::kStatePauseClose) {
    --state->bannerFrames;
  }
}

void KnightEvent_RewindRTT(KnightEventState* state) {
  if (state->rtt == nullptr) return;
  // Only the timed list goes back; the label script, lastTime and a pending stop stay as they are.
  state->rtt->table.Rewind();
  state->rtt->cursor = 0;
}

bool KnightEvent_ScriptRunning(const KnightEventState* state) {
  if (state->utt != nullptr && state->utt->RunningCount() > 0) return true;
  return state->battle != nullptr && state->battle->choiceOpen != 0;
}
