// The evil-lord battle's event command dispatcher and the commands that act on the battle: messages, effects, tiles, flags, the countdown, the camera, sound, the end of the battle and the caption.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "modes/dori/telop/CTelop.h"
#include "modes/evillord/battle/CSatanBattle.h"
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

constexpr int kEffectLayer = 4;
constexpr int kCommandEffectKind = 2;
// The banner: its sound, frames, effect and text slot.
constexpr int kBannerSound = 6;
constexpr int32_t kBannerFrames = 80;
constexpr int kBannerEffect = 109;
constexpr float kBannerEffectHeight = 50.0f;
constexpr float kBannerEffectValue = 20.0f;
constexpr int kBannerSlot = 17;
constexpr float kTileSize = 32.0f;
// The event flags a command may write: the battles' own, 0 to 199.
constexpr int32_t kLastBattleFlag = 199;
// Camera pans keep the view inside the map as the small view does.
constexpr float kPanClampHalfWidth = 224.0f;
constexpr float kPanClampHalfHeight = 119.0f;
constexpr float kPanViewHalfWidth = 240.0f;
constexpr float kPanViewHalfHeight = 135.0f;
constexpr int kResultScene = 52;
constexpr int kGameOverScene = 53;
constexpr int kTelopInteger = 3;

bool CommandTextIs(const char* text, const char* word) { return std::strcmp(text, word) == 0; }
float TextFloat(const char* text) { return std::strtof(text, nullptr); }

}  // namespace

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
  if (command.trigger != EventCommand::kNoTrigger) SatanTrigger_Exec(root, this, command.trigger, nullptr, 0.0f, 0.0f);
}

void CSatanBattle::CmdMessage(const EventCommand& command) {
  switch (command.parameter) {
    case 0:
    case 1:
      if (root == nullptr) return;
      for (int i = 0; i < EventCommand::kTexts; ++i) root->AddMessageLog(command.Text(i), command.parameter);
      return;
    case 5: ShowMessage(command); return;
    case 6: {
      bannerFrames = -1;
      const char* banner = command.Text(1);
      if (banner[0] != '\0') {
        PlaySE(kBannerSound);
        bannerFrames = kBannerFrames;
        if (const ActionActor* commander = summon.commander;
            commander != nullptr && commander->positionNode != nullptr) {
          EffectEntry(1, kEffectLayer, commander->positionNode->x, commander->positionNode->y, kBannerEffectHeight,
                      kBannerEffect, 0, kBannerEffectValue, 0.0f);
        }
      }
      SetTextSlotF(banner, 0, kBannerSlot, 0.0f, 0);
      return;
    }
    default: return;
  }
}

void CSatanBattle::CmdEffect(const EventCommand& command) {
  CTextSplitter splitter;
  splitter.SetText(command.Text(0));
  const Vec2 at = splitter.ParseVec2("_");
  const int world = CommandTextIs(command.Text(1), "CAMERA_OFF") ? 0 : 1;
  EffectEntry(world, kEffectLayer, at.x, at.y, 0.0f, command.parameter, kCommandEffectKind, TextFloat(command.Text(2)),
              TextFloat(command.Text(3)));
}

void CSatanBattle::CmdTile(const EventCommand& command) {
  CTextSplitter splitter;
  splitter.SetText(command.Text(0));
  if (splitter.Split("_") < 3) return;
  const int x = ParseInt32(splitter.GetToken(0));
  const int y = ParseInt32(splitter.GetToken(1));
  const int layer = ParseInt32(splitter.GetToken(2));
  // The map refuses a tile outside it, negative numbers included.
  if (CMapChip* map = CurrentMap(); map != nullptr) {
    map->SetShownChip(x, y, layer, static_cast<uint8_t>(ParseInt32(command.Text(1))));
  }
  const ActionActor* commander = summon.commander;
  if (commander == nullptr || commander->positionNode == nullptr) return;
  if (Whole(commander->positionNode->x / kTileSize) != x || Whole(commander->positionNode->y / kTileSize) != y) return;
  if (CommandTextIs(command.Text(2), "Dead")) state = 7;
  if (root != nullptr) root->AddMessageLog(command.Text(3), 0);
}

void CSatanBattle::CmdFlag(const EventCommand& command) {
  const int32_t n = ParseInt32(command.Text(0));
  const Global* global = Global::Existing();
  if (n > kLastBattleFlag || global == nullptr || global->eventFlags == nullptr) return;
  // The set refuses (and logs) a negative number.
  if (command.parameter == EventCommand::kOn) global->eventFlags->Set(n, 1);
  if (command.parameter == EventCommand::kOff) global->eventFlags->Set(n, 0);
}

void CSatanBattle::CmdRunSwitch(const EventCommand& command) {
  const bool on = command.parameter == EventCommand::kOn;
  if (!on && command.parameter != EventCommand::kOff) return;
  if (timer != nullptr) timer->running = on ? 1 : 0;
  flagWord = on ? flagWord | kPlayRunning : flagWord & ~kPlayRunning;
}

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
  CTextSplitter splitter;
  splitter.SetText(command.Text(0));
  const Vec2 tile = splitter.ParseVec2("_");
  Vec2 target{tile.x * kTileSize, tile.y * kTileSize};
  if (const CMapChip* map = CurrentMap(); map != nullptr) {
    ClampCameraInMap(map->Extent().Pixels(), &target, target.x, target.y, kPanClampHalfWidth, kPanClampHalfHeight,
                     true);
  }
  float zoom = TextFloat(command.Text(1));
  if (zoom == 0.0f || zoom == -1.0f) zoom = 1.0f;
  int32_t frames = ParseInt32(command.Text(2));
  if (frames == 0 || frames == -1) frames = 1;
  pan.halfWidth = kPanViewHalfWidth;
  pan.halfHeight = kPanViewHalfHeight;
  if (pan.active == 0) {
    if (const CWin32Graphics* graphics = CWin32Graphics::Instance(); graphics != nullptr) {
      graphics->GetCameraOffset(cameraX, cameraY);
    }
  }
  const float n = static_cast<float>(frames);
  pan.targetX = target.x;
  pan.targetY = target.y;
  pan.targetZoom = zoom;
  pan.framesLeft = frames;
  pan.stepX = (target.x - cameraX) / n;
  pan.stepY = (target.y - cameraY) / n;
  pan.stepZoom = (zoom - cameraZoom) / n;
  pan.active = 1;
}

void CSatanBattle::CmdLabel(const EventCommand& command) { StartLabel(command.Text(0)); }

void CSatanBattle::CmdSlowMotion(const EventCommand& command) {
  if (command.parameter == EventCommand::kOn) SetCountdownReload(ParseInt32(command.Text(0)));
  if (command.parameter == EventCommand::kOff) SetCountdownReload(0);
}

void CSatanBattle::CmdFade(const EventCommand& command) {
  if (command.parameter != 0 && command.parameter != 1) return;
  CTextSplitter splitter;
  splitter.SetText(command.Text(0));
  const uint32_t colour = splitter.ParseByte4("_");
  CPostSeq::SetFade(colour, command.parameter == 0 ? CPostSeq::kFadeIn : CPostSeq::kFadeOut, CPostSeq::Current(),
                    ParseInt32(command.Text(1)));
}

void CSatanBattle::CmdTimerView(const EventCommand& command) {
  if (timer == nullptr) return;
  if (command.parameter == EventCommand::kOn) timer->running2 = 1;
  if (command.parameter == EventCommand::kOff) timer->running2 = 0;
}

void CSatanBattle::CmdTimeAdd(const EventCommand& command) {
  if (timer == nullptr) return;
  // Never below nothing left, never above the full countdown.
  int64_t v = ParseInt32(command.Text(0));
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
  if (command.parameter == 0) {
    if (name[0] != '\0') PlaySEByName(name);
    return;
  }
  if (command.parameter != 1) return;
  if (name[0] == '\0') {
    StopBGM();
    return;
  }
  char stageBgm[sizeof(SATAN_MAPSETTING::bgm) + 1] = {};
  if (CommandTextIs(name, "STAGE")) {
    if (root == nullptr || root->currentStage == nullptr) return;
    std::memcpy(stageBgm, root->currentStage->bgm, sizeof root->currentStage->bgm);
    name = stageBgm;
  }
  PlayBGM(name);
}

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

void CSatanBattle::CmdTelop(const EventCommand& command) {
  // The caption table, its start delay in frames and whether the battle keeps running under it.
  char request[CSeqManager::kRequestTextSize];
  std::snprintf(request, sizeof request, "%s\n%d\n%d", command.Text(0), ParseInt32(command.Text(1)),
                CommandTextIs(command.Text(2), "True") ? 1 : 0);
  scenes::EmptyLayer(4);
  scenes::RequestScene(3, CTelop::kSceneId, kTelopInteger, request);
}
