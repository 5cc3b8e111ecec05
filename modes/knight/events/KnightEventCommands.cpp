// The knight battle's event command dispatcher and its commands: messages and the banner, effects, flags, the run switch, windows and pictures, camera pans, labels, fades, the fresh span, the choice window, the spell, sound and captions.
#include <cstdio>
#include <cstring>

#include "modes/evillord/events/EventCommonCommands.h"
#include "modes/evillord/events/EventWindows.h"
#include "modes/knight/battle/CKnightBattle.h"
#include "modes/knight/events/KnightEvent.h"
#include "modes/knight/root/CKnightZemra.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/StringUtil.h"
#include "world/action/CToviActionEngine.h"

namespace knightcommands {

// Turns one script row into its effect on the battle. KnightEvent_Exec picks the command by its
// number and hands it either to the shared event code or to a function here that changes the event
// state or the battle. A trigger carried by the row fires after the command. A choice takes two
// steps: CmdSelect opens the window and stores two labels, and KnightEvent_OnSelectWindow later
// starts the label that matches the answer.
constexpr const char* kSelectDesign = "UIISelectWindow_K";
constexpr const char* kKnightPosition = "<KNIGHT_POS>";
// The window style a command may ask for; any other number gets the plain one.
constexpr int32_t kAskedStyle = 5;
constexpr int32_t kPlainStyle = 2;
// Script and banner effects show in the battle's own draw group.
constexpr int kShownGroup = 6;
constexpr float kKnightClampHalfWidth = 240.0f;
constexpr float kKnightClampHalfHeight = 135.0f;
constexpr int kDecideSound = 0;

bool TextIs(const char* text, const char* word) { return std::strcmp(text, word) == 0; }

const cMovableNode* KnightNode(const CKnightBattle* battle) {
  // Each link is checked because a battle can lack its knight, or the knight its actor. A null
  // result makes the camera pan give up.
  if (battle == nullptr || battle->knight == nullptr || battle->knight->actor == nullptr) return nullptr;
  return battle->knight->actor->positionNode;
}

void CmdMessage(KnightEventState* state, const EventCommand& command) {
  if (command.parameter == 5) {
    KnightEvent_Windows(state).ShowMessage(command, KnightEvent_WaitsSkipped(state));
    return;
  }
  if (command.parameter != 6) return;  // no message log in this mode
  // Cleared first so that a row with an empty text takes down a banner still showing: the count
  // stays 0 and the slot gets the empty text, while battle->wait keeps its value.
  state->bannerFrames = 0;
  const char* banner = command.Text(1);
  if (banner[0] != '\0') {
    state->bannerFrames = kEventBannerFrames;
    // The battle's wait gets the same number of frames as the banner.
    if (state->battle != nullptr) state->battle->wait = kEventBannerFrames;
    CopyUtf8(state->bannerText, sizeof state->bannerText, banner);
    EventCmd_BannerCue(KnightNode(state->battle), kShownGroup);
  }
  SetTextSlotF(banner, 0, state->bannerSlot, 0.0f, 0);
}

void CmdWindow(KnightEventState* state, const EventCommand& command) {
  const int32_t asked = ParseInt32(command.Text(2));
  KnightEvent_Windows(state).CmdWindow(command, asked == kAskedStyle ? kAskedStyle : kPlainStyle);
}

void CmdCameraPan(KnightEventState* state, const EventCommand& command) {
  // Switching off resets the pan and the zoom in the state only: cameraX and cameraY keep their
  // values, and the renderer is not called here.
  if (command.parameter == EventCommand::kOff) {
    state->panOn = 0;
    state->panTargetX = state->panTargetY = 0.0f;
    state->viewHalfWidth = state->viewHalfHeight = 0.0f;
    state->zoomTarget = 1.0f;
    state->panFrames = 0;
    state->panStepX = state->panStepY = state->zoomStep = 0.0f;
    state->zoom = 1.0f;
    return;
  }
  if (command.parameter != EventCommand::kOn) return;
  const CMapChip* map = state->battle != nullptr ? state->battle->CurrentMap() : nullptr;
  Vec2 target;
  if (TextIs(command.Text(0), kKnightPosition)) {
    const cMovableNode* knight = KnightNode(state->battle);
    // With no knight to aim at the row is dropped, and a pan already under way goes on unchanged.
    if (knight == nullptr) return;
    target = EventPan_Clamp({knight->x, knight->y}, map, kKnightClampHalfWidth, kKnightClampHalfHeight);
  } else {
    target = EventPan_TileTarget(command.Text(0), map);
  }
  const EventPan pan = EventPan_Read(command, target);
  // A pan still running hands its own position to the new one, so the camera goes on from where it
  // is. With no pan on, the state's position may be out of date and the renderer's is taken
  // instead. Either way it must be settled before BeginPan works out the steps.
  if (state->panOn == 0) {
    const Vec2 camera = EventPan_RendererCamera();
    state->cameraX = camera.x;
    state->cameraY = camera.y;
  }
  KnightEvent_BeginPan(state, pan.target, pan.zoom, pan.frames);
}

void CmdLabel(KnightEventState* state, const EventCommand& command) {
  if (state->utt != nullptr) state->utt->StartLabelHash(command.Text(0));
}

void CmdNewSpan(KnightEventState* state) {
  if (state->battle == nullptr || state->timer == nullptr) return;
  // A fresh span: the whole limit again, whatever was left.
  state->timer->SetRemain(CGameTimer::kLimitMs);
}

void CmdSelect(KnightEventState* state, const EventCommand& command) {
  CKnightBattle* battle = state->battle;
  // If the window does not open, nothing is set: choiceOpen stays as it was, so
  // KnightEvent_ScriptRunning does not report a choice that nobody can answer.
  if (battle == nullptr || EventSelect_Open(kSelectDesign) == nullptr) return;
  battle->choice = -1;
  SetUIWindowHandler(kSelectDesign, &KnightEvent_OnSelectWindow, 0, battle);
  // The labels are copied into the battle because the answer comes in a later window message,
  // after this command has been handled.
  for (int i = 0; i < 2; ++i) CopyUtf8(battle->choiceLabels[i], sizeof battle->choiceLabels[i], command.Text(i));
  battle->choiceOpen = 1;
}

void CmdSpell(KnightEventState* state, const EventCommand& command) {
  if (state->battle == nullptr) return;
  // Parameter 0 only marks that the stage goes on after the spell; 1 switches the battle to the
  // spell state at once. Other numbers do nothing.
  if (command.parameter == 0) state->battle->continueAfterSpell = 1;
  if (command.parameter == 1) state->battle->state = CKnightBattle::kStateSpell;
}

void CmdSound(const EventCommand& command) {
  const char* name = command.Text(0);
  EventCmd_Sound(command, TextIs(name, "OFF") ? "" : name);
}

}  // namespace knightcommands

void KnightEvent_Exec(KnightEventState* state, const EventCommand& command) {
  const EventWindows windows = KnightEvent_Windows(state);
  switch (command.type) {
    case 0: knightcommands::CmdMessage(state, command); break;
    case 1: EventCmd_Effect(command, knightcommands::kShownGroup); break;
    case 4: EventCmd_Flag(command); break;
    case 5: EventCmd_RunSwitch(command, state->timer, &state->flags, KnightEventState::kActorsRun); break;
    case 6: knightcommands::CmdWindow(state, command); break;
    case 7: windows.CmdImage(command); break;
    // Both numbers lead to the same function, which tells on from off by the parameter.
    case 8:
    case 9: knightcommands::CmdCameraPan(state, command); break;
    case 10: windows.CmdImageHide(command, true); break;
    case 12: windows.CmdImageColor(command); break;
    case 13: knightcommands::CmdLabel(state, command); break;
    case 15: windows.CmdImageMove(command, false); break;
    case 16: EventCmd_Fade(command); break;
    case 18: knightcommands::CmdNewSpan(state); break;
    case 21: knightcommands::CmdSelect(state, command); break;
    case 22: knightcommands::CmdSpell(state, command); break;
    case 23: knightcommands::CmdSound(command); break;
    case 32: EventCmd_Telop(command); break;
    default: break;  // 2, 3, 11, 14, 17, 19, 20, 24 to 31 and unknown numbers: only the trigger
  }
  // Checked after every command, including types without a case, so a row may exist just to fire a
  // trigger. It passes no actor and the point (0, 0), so plain spawn rows count from the origin: a
  // tile offset of 3 lands at 0 + 32 * 3 = 96.
  if (command.trigger != EventCommand::kNoTrigger) {
    KnightTrigger_Exec(state->root, state->battle, command.trigger, nullptr, 0.0f, 0.0f);
  }
}

int KnightEvent_OnSelectWindow(int message, int32_t, CSeqSkeleton* owner, CBaseUI* root) {
  auto* battle = dynamic_cast<CKnightBattle*>(owner);
  // An owner that is not a knight battle fails the cast and is ignored, as are messages other than
  // open and running.
  if (battle == nullptr || (message != kUIMessageOpen && message != kUIMessageRunning)) return 0;
  battle->choiceOpen = 1;
  const int answer = battle->UpdateYesNoNull(root);
  // Anything but 0 or 1 means no answer yet: the window stays open and is asked again at the next
  // message. The check also keeps the index into the two choiceLabels in range.
  if (answer != 0 && answer != 1) return 0;
  battle->choiceOpen = 0;
  PlaySE(knightcommands::kDecideSound);
  // The choice is over even when no script is loaded; then no label starts, but the window still
  // closes.
  if (battle->events != nullptr && battle->events->utt != nullptr) {
    battle->events->utt->StartLabelHash(battle->choiceLabels[answer]);
  }
  CloseUIWindow(knightcommands::kSelectDesign);
  return 0;
}
