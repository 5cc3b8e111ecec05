// The quest root's event script: pumping the two scripts and three time tables once a frame, the dispatcher of the 40 command kinds, the skip and the label start.
#include <algorithm>

#include "compat/Log.h"
#include "compat/win32/Random.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/EncounterRecords.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CCharDori.h"
#include "world/draw/CDrawDori.h"

namespace {

constexpr int32_t kStopFlow = 1;
// Commands the pump looks for before it runs a script's first rows.
constexpr int32_t kQuestEndKind = 25;
constexpr int32_t kQuestClearSub = 0;
constexpr int32_t kSaveCounterKind = 30;
constexpr int32_t kGhostMetSub = 7;
// The ghost run's events the pump logs: the stage's ghost met, the quest cleared.
constexpr int kGhostMetEvent = 1;
constexpr int kClearEvent = 26;

}  // namespace

DoriEventCommand DoriEventCommand::Of(const tagCscvRTTLabel& row) {
  DoriEventCommand command;
  command.kind = row.commandType;
  command.sub = row.parameter;
  for (int i = 0; i < kTexts; ++i) command.texts[i] = row.text[i];
  command.actionId = row.triggerId;
  return command;
}

DoriEventCommand DoriEventCommand::Of(const UNREALTIME_TBL& row) {
  DoriEventCommand command;
  command.kind = row.kind;
  command.sub = row.sub;
  for (int i = 0; i < kTexts; ++i) command.texts[i] = row.text[i];
  command.actionId = row.actionId;
  return command;
}

void CDoriZemra::RunEventTables() {
  if (!QuestFlagOn(kFieldActive) || !stageTimeTable.Enabled()) return;
  UpdatePictures();
  if (QuestFlagOn(kEventStop)) {
    WaitEventStop();
    return;
  }
  PumpEventScript(&commonScript);
  StepRealTimeTable(&stageTimeTable);
  PumpEventScript(&stageScript);
  if (state_.online && totalTimeTable != nullptr) StepTotalTimeTable();
  StepRealTimeTable(&commonTimeTable);
}

void CDoriZemra::PumpEventScript(CUnrealTimeTable* script) {
  if (script == nullptr) return;
  script->Tick();
  const UNREALTIME_TBL* row = script->GetNext();
  if (row == nullptr) return;

  // A script that is about to clear the quest books the stage's result first.
  // What the recorded run remembers of the script: meeting the ghost, and the
  // clear unless that meeting was logged with it.
  const bool ghostMet = script->HasPendingRow(kSaveCounterKind, kGhostMetSub);
  if (ghostMet) {
    if (QuestStatsSession* stats = StatsSession()) stats->SetGhostFlag(true);
    AddQuestGhostEvent(Whole(questTimer_.total), kGhostMetEvent, false);
  }
  if (script->HasPendingRow(kQuestEndKind, kQuestClearSub)) {
    BookClearStats();
    if (!ghostMet) AddQuestGhostEvent(Whole(questTimer_.total), kClearEvent, false);
  }

  // A label that starts itself again without a wait (or any label while the
  // player skips its waits) would never let the frame end: like the time
  // tables, a frame runs at most so many rows and the rest wait for the next.
  const int scriptIndex = script == &stageScript ? kStageScript : kCommonScript;
  for (int ran = 1; row != nullptr; ++ran) {
    // A handler may start labels or reload the script: nothing of the row is
    // read after it runs.
    const int32_t flow = row->stopType;
    const int32_t wait = row->weight;
    ExecEventCommand(DoriEventCommand::Of(*row));
    if (flow == kStopFlow) {
      LayoutBigFont();
      SetQuestFlags(kEventStop, true);
      scriptRowsCapped_[scriptIndex] = false;
      return;
    }
    if (flow == 0 && wait >= 1) LayoutBigFont();
    if (ran == kScriptRowsPerFrame) {
      // The next row is not taken: it stays due for the next frame.
      if (!scriptRowsCapped_[scriptIndex]) {
        compat::LogLine("[EVENT] the %s event script ran %d rows in one frame; what is left runs in the next frames",
                        scriptIndex == kStageScript ? "stage" : "common", kScriptRowsPerFrame);
      }
      scriptRowsCapped_[scriptIndex] = true;
      return;
    }
    row = script->GetNext();
  }
  scriptRowsCapped_[scriptIndex] = false;
}

void CDoriZemra::StepRealTimeTable(CRealTimeTable* table) {
  StepTimeTable(table, questTimer_.GetRemain(), false);
}

void CDoriZemra::StepTotalTimeTable() { StepTimeTable(totalTimeTable.get(), Whole(questTimer_.total), true); }

void CDoriZemra::StepTimeTable(CRealTimeTable* table, int32_t now, bool countingUp) {
  if (IsEventRunning() || table == nullptr || !table->IsLoaded()) return;
  for (int n = 0; n < kTimeRowsPerFrame; ++n) {
    const tagCscvRTTLabel* row = table->GetNext(now, countingUp);
    if (row == nullptr) return;
    if (!CRealTimeTable::ConditionsHold(*row)) continue;  // consumed: a row whose conditions fail never runs later
    const bool stop = row->stopType == kStopFlow;
    ExecEventCommand(DoriEventCommand::Of(*row));
    if (stop) {
      SetQuestFlags(kEventStop, true);
      return;
    }
  }
}

void CDoriZemra::ExecEventCommand(const DoriEventCommand& command) {
  switch (command.kind) {
    case 0: CmdMessage(command); break;
    case 1: CmdEffect(command); break;
    case 3: CmdSetTile(command); break;
    case 4: CmdEventFlag(command); break;
    case 5: CmdQuestTimer(command); break;
    case 6: EventWindowCommand(command); break;
    case 7: CmdPicture(command); break;
    case 8:
    case 9: CmdCamera(command); break;
    case 10: EventPictureClearCommand(command); break;
    case 11: CmdDoriActive(command); break;
    case 12: CmdPictureColour(command); break;
    case 13: EventLabelCommand(command); break;
    case 14: CmdGlobalCountdown(command); break;
    case 15: CmdPictureMove(command); break;
    case 16: CmdFade(command); break;
    case 17: EventTimerShowCommand(command); break;
    case 18: EventTimeCommand(command); break;
    case 19: CmdDesign(command); break;
    case 20: EventSceneJump(command); break;
    case 21: OpenSelectWindow(command.Text(1), command.Text(2)); break;
    case 22: CmdQuestControl(command); break;
    case 23: CmdSound(command); break;
    case 24: EventBigPictureCommand(command); break;
    case 25: CmdQuestEnd(command); break;
    case 26: CmdHudShown(command); break;
    case 27: CmdShake(command); break;
    case 28: CmdBranch(command); break;
    case 29: CmdGalleryUnlock(command); break;
    case 30: CmdSaveCounter(command); break;
    case 31: CmdMinimapRefresh(command); break;
    case 32: CmdChoiceCaption(command); break;
    case 33: EventEncounterCommand(command); break;
    case 34: CmdStartPosition(command); break;
    case 35: EventDoriCommand(command); break;
    case 36: CmdBackground(command); break;
    case 37: EventEnableCommand(command); break;
    case 38: CmdNoEscape(command); break;
    case 39: CmdEventFlagLocal(command); break;
    default: break;  // kind 2 and unknown kinds: only the row's action
  }
  if (command.actionId != DoriEventCommand::kNoAction) RunEventActions(command.actionId);
}

void CDoriZemra::SetEventMode(bool on) {
  stageScript.SetWaitsEnabled(!on);
  pageCountdown = on ? 1 : 0;
  skipping = on ? 1 : 0;
  if (on) {
    SetUIWindowActive(kCursorDesign, 0);
    SetQuestFlags(kEventStop, false);
  }
}

bool CDoriZemra::IsEventRunning() {
  if (EventOrChoiceRunning()) return true;
  state_.skipCounter = 0;
  skipping = 0;
  return false;
}

bool CDoriZemra::StartEventLabel(const char* name) {
  state_.skipCounter = 0;
  commonScript.StartLabelHash(name);
  return stageScript.StartLabelHash(name);
}

void CDoriZemra::StepCamera() {
  if (camera.frames > 0.0f) {
    camera.frames -= 1.0f;
    camera.x += camera.stepX;
    camera.y += camera.stepY;
    camera.zoom += camera.zoomStep;
  }
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  if (graphics == nullptr) return;
  graphics->SetCameraOffset(camera.x, camera.y);
  graphics->SetZoom(camera.viewX, camera.viewY, camera.zoom);
}

void CDoriZemra::RemovePendingId(int32_t number) {
  const int count = std::min(shownPictureCount, kShownPictureCapacity);
  for (int i = 0; i < count; ++i) {
    if (shownPictures[i].number != number) continue;
    for (int j = i + 1; j < count; ++j) shownPictures[j - 1] = shownPictures[j];
    shownPictures[count - 1] = ShownPicture{};
    shownPictureCount = count - 1;
    return;
  }
}

bool CDoriZemra::SetupDrawerForPlayer(CCharDori* hero, int playerNumber) {
  CDrawDori* drawer = hero != nullptr ? hero->GetDrawDori() : nullptr;
  if (drawer == nullptr) return false;
  drawer->UpdateFieldParts(playerNumber, false);
  drawer->UpdateBattleParts(playerNumber, false);
  hero->drawSlot = SmallTargetId(playerNumber);
  return true;
}

int32_t CDoriZemra::PickMonsterTeam(int encounter) {
  CCscvTable& table = tables[kEncounterSlot];
  // Encounter indexes come from tiles, rows and requests: one outside the table picks nothing.
  // A table of another record size is refused rather than read past its rows.
  if (encounter < 0 || static_cast<uint32_t>(encounter) >= table.GetNum() ||
      table.GetRecordSize() != sizeof(ENCOUNT_TBL)) {
    return kNoMonsterTeam;
  }
  const auto* row = reinterpret_cast<const ENCOUNT_TBL*>(table.GetData(static_cast<uint32_t>(encounter)));
  int teams = 0;
  while (teams < ENCOUNT_TBL::kTeams && row->teams[teams] != -1) ++teams;
  if (teams == 0) return kNoMonsterTeam;
  return row->teams[compat::rand() % teams];
}
