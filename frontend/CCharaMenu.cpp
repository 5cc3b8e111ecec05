// The mode select.
#include "frontend/CCharaMenu.h"

#include <algorithm>

#include "frontend/CStartMenu.h"
#include "frontend/CTitleControl.h"
#include "frontend/TitleMenuParts.h"
#include "modes/dori/menu/ReadyStageOther.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/sound/CSoundMgr.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/system/CSystemUI.h"
#include "runtime/ui/system/OperateExpl.h"

namespace {

constexpr int kGuideKind = 37;
constexpr float kGuideDepth = 5000.0f;
// Root scene of every row in the standard look, and of the rows outside the classic table in the
// classic look.
constexpr int kHeroRootScene = kSceneDoriZemra;
// The classic look's own roots of rows 1 to 3.
constexpr int kClassicRootScene[4] = {0, 16, 17, 18};

// Stage-clear bits of the hero mode's special stages 58, 59 and 60.
constexpr int32_t kStageClearBit[4] = {0, 1, 2, 4};
// Stages of the stage-ready panel: rows 1 to 4 after a clear, row 5 always.
constexpr int kPanelStage[CCharaMenu::kRows] = {0, 58, 59, 60, 100, 101};

// Labels and descriptions by row; rows not opened yet show neither.
constexpr int kLabelText[CCharaMenu::kRows] = {24, 339, 340, 341, 25, 26};
constexpr int kDescriptionText[CCharaMenu::kRows] = {30, 342, 343, 344, 31, 32};
constexpr int kNormalText = 272;
constexpr int kHardText = 273;
constexpr int kNormalNote = 361;
constexpr int kHardNote = 362;

constexpr uint32_t kLockedColour = 0xFF7F7F7Fu;
constexpr float kClassicX = 61.44f;
constexpr float kClassicTop = 188.0f;
// Six rows run from y 188 to 188 + 5 * 56 = 468.
constexpr float kClassicStep = 56.0f;
constexpr float kStandardTop = 148.0f;
// Six rows run from y 148 to 148 + 5 * 40 = 348, before the slide offset is added.
constexpr float kStandardStep = 40.0f;
constexpr float kChoiceDepth = 600.0f;

SaveData& Save() { return Global::GetInstance()->Progress(); }

}  // namespace

CCharaMenu::CCharaMenu() : titleControl(titlemenu::TakeTitleHost()) {}

CCharaMenu::~CCharaMenu() = default;

int CCharaMenu::Init(int requestInt, const char*) {
  // Must come before SetMenuTexts, which asks IsSelectable which labels to show.
  SetSelectableModes();
  guide = std::make_unique<OperateExpl>(kGuideKind, kGuideDepth);
  returning = requestInt;
  // The note slot doubles as a ruler: both notes are put in it in turn and the wider one sizes the
  // box, so the box keeps its width when the choice flips. Widths of 300 and 420 give 420 + 64 =
  // 484, the 64 being a margin of 32 on each side.
  SetTextSlot(0, GetTextById(kNormalNote), kNoteSlot, 0, 0.0f, 0);
  const int normalNoteWidth = GetTextSlotWidth(kNoteSlot);
  SetTextSlot(0, GetTextById(kHardNote), kNoteSlot, 0, 0.0f, 0);
  noteWidth = std::max(normalNoteWidth, GetTextSlotWidth(kNoteSlot)) + 64;
  choiceHeight = LookFlag() ? 64 : 96;
  // Fills the two difficulty slots that the next line measures, and puts the current note back in
  // the note slot.
  SetMenuTexts();
  choiceWidth = std::max(GetTextSlotWidth(kNormalSlot), GetTextSlotWidth(kHardSlot)) + 64;
  // Only the ready panel can set this to 1, so a start that bypasses the panel carries no ghost
  // option.
  g_stageEntryOption = 0;
  return 0;
}

int CCharaMenu::Exit() {
  // Slots are addressed by number through a global function, so their text is blanked by hand
  // here.
  for (int slot : {35, 36, 37, 38, 39, 40, 41, 42, 43, kDescriptionSlot, kNoteSlot, kNormalSlot, kHardSlot, kMarkSlot}) {
    SetTextSlot(0, "", slot, 0, 0.0f, 0);
  }
  return 0;
}

void CCharaMenu::SetSelectableModes() {
  const SaveData& save = Save();
  // Only row 0 starts true; the other five start false.
  bool open[kRows] = {true};
  if (LookFlag()) {
    open[1] = open[2] = true;
    // In the classic look row 3 needs all three of these clears, while rows 1 and 2 are open from
    // the start.
    open[3] = save.doriClearCnt != 0 && save.satanClearCnt != 0 && save.princessClearCnt != 0;
    open[4] = save.knightClearCnt != 0;
  } else {
    open[1] = save.doriClearCnt != 0;
    // Each row tests the bit of the row before it. A value of 3 has bits 1 and 2, so it opens rows
    // 2 and 3 but not row 4, which needs bit 4.
    for (int row = 2; row <= 4; ++row) open[row] = (save.finalStagesReached & kStageClearBit[row - 1]) != 0;
  }
  // Row 5 builds on row 4, so this must follow both branches.
  open[5] = save.doriTarnOpen != 0 && open[4];
  // Row 0 is not stored, hence the shift by one that IsSelectable repeats.
  for (int row = 1; row < kRows; ++row) selectable[row - 1] = open[row] ? 1 : 0;
}

bool CCharaMenu::IsSelectable(int row) const {
  if (row == kHeroQuest) return true;
  // The range test comes first and guards the index; a row outside the menu counts as shut.
  return row > kHeroQuest && row < kRows && selectable[row - 1] != 0;
}

int CCharaMenu::ModeSceneOf(int row) const {
  // The classic table has four entries, so kLastOtherMode must not go above 3.
  const int scene = LookFlag() && row >= kFirstOtherMode && row <= kLastOtherMode ? kClassicRootScene[row] : kHeroRootScene;
  // 0 stands for a scene that cannot be started, which Decide treats like a locked row.
  return IsSceneBound(scene) ? scene : 0;
}

// One state is stepped per call. The usual path is opening, choosing, the difficulty box opening,
// choosing and closing, then either the ready panel or a fade, and last RequestNextScene. Some
// rows skip the box or the panel.
int CCharaMenu::Update() {
  switch (state) {
    case kOpening:
      if (titlemenu::StepOpen(openCount)) state = kChoosing;
      break;
    case kChoosing:
      UpdateChoosing();
      break;
    case kClosing:
      // The menu is stepped shut first, and the scene changes only when any fade has ended as
      // well.
      if (titlemenu::StepClose(openCount) && !titlemenu::FadeRunning()) RequestNextScene();
      break;
    case kChoiceOpening:
      if (titlemenu::StepOpen(subOpenCount)) {
        // Reloaded at each opening, which also replaces a kCancelled left from the last time.
        hardCursor = Save().hard_mode != 0 ? kHard : kNormal;
        state = kChoosingDifficulty;
      }
      break;
    case kChoosingDifficulty:
      UpdateDifficulty();
      break;
    case kChoiceClosing:
      if (titlemenu::StepClose(subOpenCount)) CloseDifficulty();
      break;
    case kReadyPanel:
      UpdateReadyPanel();
      break;
    case kBackToChoosing:
      state = kChoosing;
      break;
    case kFadingOut:
      if (!titlemenu::FadeRunning()) RequestNextScene();
      break;
    default:
      break;
  }
  return 0;
}

void CCharaMenu::UpdateChoosing() {
  const titlemenu::Keys keys = titlemenu::ReadKeys();
  // The cursor moves before decide is read, so both keys in one frame decide the new row.
  titlemenu::MoveCursor(cursor, kRows, keys);
  if (keys.decide) {
    Decide();
  } else if (keys.cancel) {
    PlaySE(CSoundMgr::kCancel);
    nextScene = CStartMenu::kSceneId;
    state = kClosing;
  }
}

// Normal difficulty without asking: the balance tables follow the hard-mode
// byte, so they are reloaded whenever it is cleared here.
static void PlayNormal(int& hardCursor) {
  Save().hard_mode = 0;
  hardCursor = CCharaMenu::kNormal;
  Global::GetInstance()->LoadBallanceTables();
}

void CCharaMenu::Decide() {
  const SaveData& save = Save();
  const int row = cursor;
  const int scene = ModeSceneOf(row);
  // A row not opened yet, or one whose mode has no scene to start, is shut.
  if (!IsSelectable(row) || scene == 0) {
    PlaySE(CSoundMgr::kNotAllowed);
  } else {
    PlaySE(CSoundMgr::kDecide);
    nextScene = scene;
    // The short quest never asks for a difficulty; the ready panel comes first once
    // MusicPlayerOpen is set.
    if (row == kShortQuest) {
      PlayNormal(hardCursor);
      if (save.MusicPlayerOpen != 0) {
        OpenReadyPanel(kPanelStage[row]);
      } else {
        scenes::FadeToBlack(titlemenu::kFadeFrames);
        state = kClosing;
      }
    } else if (LookFlag() && row >= kFirstOtherMode && row <= kLastOtherMode) {
      // These rows skip the difficulty box, and kFadingOut leaves openCount alone, so the list
      // stays in place under the fade.
      scenes::FadeToBlack(titlemenu::kFadeFrames);
      state = kFadingOut;
    } else if (save.doriTarnOpen != 0) {
      // Counted from 0 so that the box grows from nothing each time.
      subOpenCount = 0;
      state = kChoiceOpening;
    } else if (row == kHeroQuest) {
      PlayNormal(hardCursor);
      scenes::FadeToBlack(titlemenu::kFadeFrames);
      state = kClosing;
    } else {
      PlayNormal(hardCursor);
      // No box was opened, but the closing state is used anyway to reach CloseDifficulty, which
      // picks the panel or the fade. With the count at 0 DrawDifficulty draws nothing.
      subOpenCount = 0;
      state = kChoiceClosing;
    }
  }
  Global::GetInstance()->SetGameMode(row);
}

void CCharaMenu::UpdateDifficulty() {
  const titlemenu::Keys keys = titlemenu::ReadKeys();
  // With two choices, up and down both simply swap them.
  if (keys.up || keys.down) {
    hardCursor = hardCursor == kNormal ? kHard : kNormal;
    PlaySE(CSoundMgr::kCursor);
  }
  if (keys.decide) {
    // Stored before the reload, because the tables depend on it.
    Save().hard_mode = hardCursor != kNormal ? 1 : 0;
    Global::GetInstance()->LoadBallanceTables();
    PlaySE(CSoundMgr::kDecide);
    state = kChoiceClosing;
  } else if (keys.cancel) {
    // Kept through the closing animation, so that CloseDifficulty returns to the list instead of
    // starting a mode.
    hardCursor = kCancelled;
    PlaySE(CSoundMgr::kCancel);
    state = kChoiceClosing;
  }
}

// Normal difficulty after a clear offers the stage-ready panel first; hard
// mode, the hero quest and the short quest go straight on.
void CCharaMenu::CloseDifficulty() {
  if (hardCursor == kCancelled) {
    state = kChoosing;
    return;
  }
  const SaveData& save = Save();
  bool cleared = false;
  switch (cursor) {
    case 1: cleared = save.satanClearCnt != 0; break;
    case 2: cleared = save.princessClearCnt != 0; break;
    case 3: cleared = save.knightClearCnt != 0; break;
    case kLongQuest: cleared = save.doriTarnOpen != 0; break;
    default: break;
  }
  // Row 2 on normal with princessClearCnt at 1 opens the panel for stage 59; the same row on hard
  // fades straight out.
  if (save.hard_mode == 0 && cleared) {
    OpenReadyPanel(kPanelStage[cursor]);
  } else {
    scenes::FadeToBlack(titlemenu::kFadeFrames);
    state = kFadingOut;
  }
}

void CCharaMenu::OpenReadyPanel(int stage) {
  // Made on demand; UpdateReadyPanel destroys it once it has given a result, so the next opening
  // gets a new one.
  if (!readyPanel) readyPanel = std::make_unique<ReadyStageOther>();
  readyPanel->Open(stage);
  state = kReadyPanel;
}

void CCharaMenu::UpdateReadyPanel() {
  if (!readyPanel) {
    state = kChoosing;
    return;
  }
  const int result = readyPanel->Update();
  if (result == ReadyStageOther::kRunning) return;
  readyPanel.reset();
  // The difficulty box is already shut by now, so backing out leads to the list of modes.
  if (result == ReadyStageOther::kBackedOut) {
    state = kChoosing;
    return;
  }
  g_stageEntryOption = result == ReadyStageOther::kStartWithGhost ? 1 : 0;
  RequestNextScene();
}

void CCharaMenu::RequestNextScene() {
  scenes::EmptyLayer(titlemenu::kOverlayLayer);
  scenes::EmptyLayer(titlemenu::kMessageLayer);
  // Going back replaces only the sub-scene layer and leaves the root layer as it is. A mode
  // instead takes over the root layer, so the sub-scene layer is emptied first.
  if (nextScene == CStartMenu::kSceneId) {
    scenes::RequestScene(titlemenu::kSubSceneLayer, CStartMenu::kSceneId, 1);
    return;
  }
  scenes::EmptyLayer(titlemenu::kSubSceneLayer);
  scenes::RequestScene(titlemenu::kRootLayer, nextScene);
}

void CCharaMenu::SetMenuTexts() {
  SetTextSlot(0, GetTextById(kLabelText[0]), kFirstLabelSlot, 0, 0.0f, 0);
  for (int row = 1; row < kRows; ++row) {
    const char* label = IsSelectable(row) ? GetTextById(kLabelText[row]) : titlemenu::kLockedLabel;
    SetTextSlot(0, label, kFirstLabelSlot + row, 0, 0.0f, 0);
  }
  // A cursor out of range falls back to row 0, as in DrawStandard, to keep the table index valid.
  const int row = cursor >= 0 && cursor < kRows ? cursor : 0;
  const char* description = IsSelectable(row) ? GetTextById(kDescriptionText[row]) : "";
  titlemenu::SetDescription(kDescriptionSlot, description);
  SetTextSlot(0, GetTextById(kNormalText), kNormalSlot, 0, 0.0f, 0);
  SetTextSlot(0, GetTextById(kHardText), kHardSlot, 0, 0.0f, 0);
  SetTextSlot(0, titlemenu::kCursorMark, kMarkSlot, 0, 0.0f, 0);
  // kCancelled also selects the hard note here, but DrawDifficulty draws no note once the box is
  // closing.
  SetTextSlot(0, GetTextById(hardCursor == kNormal ? kNormalNote : kHardNote), kNoteSlot, 0, 0.0f, 0);
}

int CCharaMenu::Draw() {
  // Set again on each draw, so cursor moves and a changed difficulty show without further notice.
  SetMenuTexts();
  // Fetched anew each frame. Without a host the list is skipped, while the difficulty box and the
  // ready panel are still drawn.
  titleControl = titlemenu::CurrentTitleHost();
  if (titleControl != nullptr) {
    if (LookFlag()) {
      DrawClassic();
    } else {
      DrawStandard();
    }
  }
  DrawDifficulty();
  if (readyPanel) readyPanel->Draw();
  if (guide) guide->Activate();
  return 0;
}

void CCharaMenu::DrawClassic() {
  const float t = static_cast<float>(openCount) / titlemenu::kOpenFrames;
  for (int row = 0; row < kRows; ++row) {
    const float y = kClassicTop + kClassicStep * static_cast<float>(row);
    // The frame reports its width at this stage of opening, and the label is placed by it.
    const float width = titleControl->DrawMenuFrameDefault(kClassicX, y, 0.0f, t, row == cursor);
    // Labels wait until the frames are fully open.
    if (openCount > titlemenu::kOpenFrames - 1) {
      titlemenu::DrawClassicLabel(kFirstLabelSlot + row, kClassicX, width, y,
                                  IsSelectable(row) ? titlemenu::kWhite : kLockedColour);
    }
  }
  Vec3 corner;
  // Fills corner, from which the description is then placed.
  titleControl->DrawInfoBoxFull(&corner, t);
  titlemenu::DrawClassicDescription(kDescriptionSlot, corner.x, corner.y, openCount);
}

void CCharaMenu::DrawStandard() {
  const float t = static_cast<float>(openCount) / titlemenu::kOpenFrames;
  float offset = 0.0f;
  if (state == kOpening) {
    // From the start menu it comes up from below, else down from above.
    offset = returning != 0 ? 720.0f - 720.0f * t : -(1.0f - t) * 720.0f;
  } else if (state == kClosing) {
    // Here openCount is falling, so the list slides out downwards, whichever way it came in.
    offset = 720.0f - 720.0f * t;
  }
  // The highlight bar stands behind the cursor's row, as far above its label as row 0's.
  const int row = cursor >= 0 && cursor < kRows ? cursor : 0;
  // The bar lies 65 above the label: for row 2 that is 163 against 228.
  titleControl->DrawMenuFrameDefault(34.0f, offset + 83.0f + kStandardStep * static_cast<float>(row), 0.0f, 1.0f,
                                     true);
  for (int row = 0; row < kRows; ++row) {
    titlemenu::DrawStandardLabel(kFirstLabelSlot + row, kStandardTop + kStandardStep * static_cast<float>(row) + offset,
                                 row == cursor, false);
  }
  titlemenu::DrawStandardDescription(kDescriptionSlot, t);
}

void CCharaMenu::DrawDifficulty() {
  // The range test needs the difficulty states to stay next to each other in the enum, from
  // kChoiceOpening to kChoiceClosing.
  if (state < kChoiceOpening || state > kChoiceClosing || subOpenCount == 0) return;
  CSystemUI* ui = Global::GetInstance()->systemUI;
  const bool classic = LookFlag();
  const float s = static_cast<float>(subOpenCount);
  // Full size is reached at a count of 8. A choiceWidth of 264 is 132 wide at count 4, with its
  // left edge at 574, so the box grows evenly about x 640.
  const float boxWidth = s * static_cast<float>(choiceWidth) / 8.0f;
  const float boxHeight = s * static_cast<float>(choiceHeight) / 8.0f;
  const float boxLeft = 640.0f - boxWidth / 2.0f;
  const float noteBoxWidth = s * static_cast<float>(noteWidth) / 8.0f;
  const float noteBoxHeight = s * (classic ? 80.0f : 96.0f) / 8.0f;
  const float noteLeft = 640.0f - noteBoxWidth / 2.0f;
  if (ui != nullptr) {
    // The choice box stays centred on y 264 and the note box on y 392 while they grow.
    ui->DrawWindowRect(0, boxLeft, 360.0f - boxHeight / 2.0f - 96.0f, kChoiceDepth, boxWidth, boxHeight,
                       titlemenu::kWhite);
    ui->DrawWindowRect(0, noteLeft, 360.0f - noteBoxHeight / 2.0f + 32.0f, kChoiceDepth, noteBoxWidth, noteBoxHeight,
                       titlemenu::kWhite);
  }
  // The texts do not scale with the boxes, so they appear only in the choosing state.
  if (state != kChoosingDifficulty) return;
  const float base = 360.0f - boxHeight / 2.0f + 8.0f;
  // At full size base is 336 in the classic look and 320 in the standard one; the two offsets
  // bring both to 224, with the second choice at 272.
  const float firstY = classic ? base - 112.0f : base - 96.0f;
  const float textDepth = kChoiceDepth + 1.0f;
  for (int choice = kNormal; choice <= kHard; ++choice) {
    const int slot = choice == kNormal ? kNormalSlot : kHardSlot;
    const float y = firstY + 48.0f * static_cast<float>(choice);
    const bool chosen = choice == hardCursor;
    const float x = 640.0f - static_cast<float>(GetTextSlotWidth(slot)) / 2.0f;
    DrawTextSlot(slot, x, y, textDepth, 1.0f, chosen ? titlemenu::kWhite : kLockedColour);
    if (chosen) DrawTextSlot(kMarkSlot, boxLeft, y, textDepth, 1.0f, titlemenu::kWhite);
  }
  // Both looks come to 352 at full size; a note less than 50 high is moved down to 378.
  const float noteY = (classic ? base + 16.0f : base + 32.0f) + (GetTextSlotHeight(kNoteSlot) < 50 ? 26.0f : 0.0f);
  // The 32 is the left half of the 64 added to noteWidth in Init.
  DrawTextSlot(kNoteSlot, noteLeft + 32.0f, noteY, textDepth, 1.0f, titlemenu::kWhite);
}
