// The evil-lord battle's event command dispatcher and the commands that act on the battle: messages, effects, tiles, flags, the countdown, the camera, sound, the end of the battle and the caption.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "modes/dori/telop/CTelop.h"
#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/events/EventCommonCommands.h"
#include "modes/evillord/events/SatanTrigger.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManager.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/CTextSplitter.h"
#include "runtime/util/StringUtil.h"
#include "runtime/util/WholeNumber.h"
#include "world/action/CToviActionEngine.h"
#include "world/effect/EffectPool.h"
#include "world/map/CMapChip.h"

namespace {

constexpr int kCommandEffectKind = 2;
constexpr int kBannerSlot = 17;
constexpr float kTileSize = 32.0f;
constexpr float kPanViewHalfWidth = 240.0f;
constexpr float kPanViewHalfHeight = 135.0f;
constexpr int kResultScene = 52;
constexpr int kGameOverScene = 53;

bool CommandTextIs(const char* text, const char* word) { return std::strcmp(text, word) == 0; }

}  // namespace

// The type's own command runs first and the trigger after it, so the trigger meets the battle as
// the command left it. A command that returns early on bad input does not hold the trigger back.
// UpdateEvents passes this method to the time list and to both label scripts as their dispatcher.
void CSatanBattle::ExecEventCommand(const EventCommand& command) {
  switch (command.type) {
    case 0: CmdMessage(command); break;
    case 1: CmdEffect(command); break;
    case 3: CmdTile(command); break;
    case 4: CmdFlag(command); break;
    case 5: CmdRunSwitch(command); break;
    case 6: CmdWindow(command); break;
    case 7: CmdImage(command); break;
    case 8:
    case 9: CmdCameraPan(command); break;
    case 10: CmdImageHide(command); break;
    case 12: CmdImageColor(command); break;
    case 13: CmdLabel(command); break;
    case 14: CmdSlowMotion(command); break;
    case 15: CmdImageMove(command); break;
    case 16: CmdFade(command); break;
    case 17: CmdTimerView(command); break;
    case 18: CmdTimeAdd(command); break;
    case 19: CmdDesign(command); break;
    case 21: CmdSelect(command); break;
    case 23: CmdSound(command); break;
    case 24: CmdPanel(command); break;
    case 25: CmdEndBattle(command); break;
    case 27: CmdShake(command); break;
    case 32: CmdTelop(command); break;
    default: break;  // 2, 11, 20, 22, 26, 28 to 31 and unknown numbers: only the trigger
  }
  // Position 0, 0 and a null pointer are passed because a command has no place on the map, unlike
  // RunMapTriggers, which passes the centre of the tile.
  if (command.trigger != EventCommand::kNoTrigger) SatanTrigger_Exec(root, this, command.trigger, nullptr, 0.0f, 0.0f);
}

void CSatanBattle::CmdMessage(const EventCommand& command) {
  switch (command.parameter) {
    case 0:
    case 1:
      if (root == nullptr) return;
      // Each text slot goes to the log in order, empty ones included, with 0 or 1 from the
      // parameter passed along.
      for (int i = 0; i < EventCommand::kTexts; ++i) root->AddMessageLog(command.Text(i), command.parameter);
      return;
    case 5: ShowMessage(command); return;
    case 6: {
      // Update draws the banner while bannerFrames is 0 or more, so -1 hides it. An empty text 1
      // therefore takes the banner down, and any other text restarts its full time.
      bannerFrames = -1;
      const char* banner = command.Text(1);
      if (banner[0] != '\0') {
        bannerFrames = kEventBannerFrames;
        const ActionActor* commander = summon.commander;
        EventCmd_BannerCue(commander != nullptr ? commander->positionNode : nullptr, 0);
      }
      // The slot is written in both cases, so the old text does not stay in it after the banner is
      // taken down.
      SetTextSlotF(banner, 0, kBannerSlot, 0.0f, 0);
      return;
    }
    default: return;
  }
}

void CSatanBattle::CmdEffect(const EventCommand& command) { EventCmd_Effect(command, kCommandEffectKind); }

// Text 0 holds "x_y_layer": "5_3_1" means column 5, row 3, layer 1, and text 1 is the new chip
// number. Fewer than three parts leave the battle untouched.
void CSatanBattle::CmdTile(const EventCommand& command) {
  CTextSplitter splitter;
  splitter.SetText(command.Text(0));
  if (splitter.Split("_") < 3) return;
  const int x = ParseInt32(splitter.GetToken(0));
  const int y = ParseInt32(splitter.GetToken(1));
  const int layer = ParseInt32(splitter.GetToken(2));
  // The map refuses a tile outside it, negative numbers included.
  if (CMapChip* map = CurrentMap(); map != nullptr) {
    // The cast keeps the low eight bits, so chip numbers run from 0 to 255 and 256 would become 0.
    map->SetShownChip(x, y, layer, static_cast<uint8_t>(ParseInt32(command.Text(1))));
  }
  const ActionActor* commander = summon.commander;
  if (commander == nullptr || commander->positionNode == nullptr) return;
  // The commander's position is in pixels and the command's in tiles: a commander at 160, 96
  // stands on tile 5, 3. From here on the command matters only if the changed tile is the one
  // under the commander.
  if (Whole(commander->positionNode->x / kTileSize) != x || Whole(commander->positionNode->y / kTileSize) != y) return;
  // State 7 leaves the play state, and Update counts it up to 9, where the game over is requested.
  // Text 3 is logged for the commander's tile whether or not text 2 is "Dead".
  if (CommandTextIs(command.Text(2), "Dead")) state = 7;
  if (root != nullptr) root->AddMessageLog(command.Text(3), 0);
}

void CSatanBattle::CmdFlag(const EventCommand& command) { EventCmd_Flag(command); }

void CSatanBattle::CmdRunSwitch(const EventCommand& command) {
  // The shared command gets the address of flagWord because it works on the battle's own flags.
  // UpdatePlay tests the kPlayRunning bit and goes no further than events and camera while it is
  // clear.
  EventCmd_RunSwitch(command, timer.get(), &flagWord, kPlayRunning);
}

// Types 8 and 9 both come here. Off drops the pan at once and resets the zoom; with pan.active at
// 0, UpdatePlay follows the commander again on its next pass.
void CSatanBattle::CmdCameraPan(const EventCommand& command) {
  if (command.parameter == EventCommand::kOff) {
    pan.active = 0;
    pan.targetX = pan.targetY = 0.0f;
    pan.targetZoom = 1.0f;
    pan.framesLeft = 0;
    pan.stepX = pan.stepY = pan.stepZoom = 0.0f;
    cameraZoom = 1.0f;
    return;
  }
  if (command.parameter != EventCommand::kOn) return;
  const EventPan to = EventPan_Read(command, EventPan_TileTarget(command.Text(0), CurrentMap()));
  pan.halfWidth = kPanViewHalfWidth;
  pan.halfHeight = kPanViewHalfHeight;
  // While the camera follows the commander, UpdatePlay places it without going through cameraX and
  // cameraY, so a new pan reads its start from the renderer. A pan that replaces an active one
  // goes on from where that one has come to.
  if (pan.active == 0) {
    const Vec2 camera = EventPan_RendererCamera();
    cameraX = camera.x;
    cameraY = camera.y;
  }
  const float n = static_cast<float>(to.frames);
  pan.targetX = to.target.x;
  pan.targetY = to.target.y;
  pan.targetZoom = to.zoom;
  pan.framesLeft = to.frames;
  // Each frame covers an equal share of the way: from x 100 to x 400 in 30 frames is 10 a frame.
  // StepCameraPan adds these steps, so they must be worked out after the start position is
  // settled.
  pan.stepX = (to.target.x - cameraX) / n;
  pan.stepY = (to.target.y - cameraY) / n;
  pan.stepZoom = (to.zoom - cameraZoom) / n;
  pan.active = 1;
}

// The name is looked for in the common script and in the stage script, as StartLabel passes it to
// both.
void CSatanBattle::CmdLabel(const EventCommand& command) { StartLabel(command.Text(0)); }

void CSatanBattle::CmdSlowMotion(const EventCommand& command) {
  if (command.parameter == EventCommand::kOn) SetCountdownReload(ParseInt32(command.Text(0)));
  if (command.parameter == EventCommand::kOff) SetCountdownReload(0);
}

void CSatanBattle::CmdFade(const EventCommand& command) { EventCmd_Fade(command); }

// running2 does more than show the number: Draw also hides the HP bars while it is 0, and
// UpdatePlay does not advance the time. Off thus freezes the countdown as well as hiding it.
void CSatanBattle::CmdTimerView(const EventCommand& command) {
  if (timer == nullptr) return;
  if (command.parameter == EventCommand::kOn) timer->running2 = 1;
  if (command.parameter == EventCommand::kOff) timer->running2 = 0;
}

void CSatanBattle::CmdTimeAdd(const EventCommand& command) {
  if (timer == nullptr) return;
  // Never below nothing left, never above the full countdown.
  int64_t v = ParseInt32(command.Text(0));
  // The sums are done in 64 bits, so a huge number in the script cannot overflow them. With 5000
  // left, -8000 is cut to -5000 and leaves 0; an addition is cut to the room below the limit.
  const int64_t r = timer->GetRemain();
  if (r + v < 0) v = -r;
  if (r + v > CGameTimer::kLimitMs) v = CGameTimer::kLimitMs - r;
  timer->AddTime(static_cast<int>(v));
}

void CSatanBattle::CmdDesign(const EventCommand& command) {
  if (command.parameter == EventCommand::kOn) OpenUIWindow(command.Text(0), true);
  if (command.parameter == EventCommand::kOff) CloseUIWindow(command.Text(0));
}

void CSatanBattle::CmdSound(const EventCommand& command) {
  const char* name = command.Text(0);
  // One byte longer than the stage's field and filled with zeros, so the copy ends in a zero even
  // if the name fills the whole field. It is declared out here because name may point into it
  // until the call at the end.
  char stageBgm[sizeof(SATAN_MAPSETTING::bgm) + 1] = {};
  // With parameter 1, the word "STAGE" stands for the current stage's own music. If there is no
  // current stage the command does nothing.
  if (command.parameter == 1 && CommandTextIs(name, "STAGE")) {
    if (root == nullptr || root->currentStage == nullptr) return;
    std::memcpy(stageBgm, root->currentStage->bgm, sizeof root->currentStage->bgm);
    name = stageBgm;
  }
  EventCmd_Sound(command, name);
}

// Parameter 0 leads to the result and 1 to the game over; other values must not empty the layers,
// so they are turned away first. This asks for a full scene, where RequestGameOver asks for a
// sub-scene over the battle.
void CSatanBattle::CmdEndBattle(const EventCommand& command) {
  if (command.parameter != 0 && command.parameter != 1) return;
  scenes::EmptyLayer(3);
  scenes::EmptyLayer(4);
  scenes::RequestScene(2, command.parameter == 0 ? kResultScene : kGameOverScene, 0, "");
}

void CSatanBattle::CmdShake(const EventCommand& command) {
  if (command.parameter == EventCommand::kOn) {
    StartScreenShake(ParseInt32(command.Text(0)), ParseInt32(command.Text(1)), ParseInt32(command.Text(2)));
  }
  if (command.parameter == EventCommand::kOff) StopScreenShake();
}

void CSatanBattle::CmdTelop(const EventCommand& command) { EventCmd_Telop(command); }
