// The versus result: the rows of the winner and the others, the autosave, the presence, the reopened lobby and the keys of the result screen.
#include "net/versus/CDoriAdhocClear.h"

#include <cstdio>
#include <cstring>

#include "compat/Log.h"
#include "modes/dori/DoriLayers.h"
#include "modes/dori/result/CDoriResult.h"
#include "modes/dori/root/CDoriZemra.h"
#include "net/CGameNetWork.h"
#include "net/VersusSend.h"
#include "net/versus/VersusSceneSteps.h"
#include "platform/file/DataPackSlots.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/Global.h"
#include "runtime/data/DataContext.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/RichPresence.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/TextTable.h"
#include "world/draw/CDrawDori.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "runtime/ui/system/CGeneralWindow.h"
#include "runtime/util/WholeNumber.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"
#include "world/effect/EffectPool.h"
#include "modes/dori/root/QuestFlagNumbers.h"

namespace {

// Shows the result of a versus game and waits for a rematch, a departure or a look at a profile.
// Init fills the rows: row 0 for the winner, found through the win flags, and the rows below for
// the others in slot order. The design window then draws through static callbacks, which get the
// scene back from their owner argument and their row from the node's design record. Keys, time and
// hero pictures hold back while the autosave scene is on the overlay layer.
constexpr int kNameSlot = 40;
constexpr int kTimeSlot = 41;
constexpr int kCursorMarkSlot = 2;
constexpr float kCursorMarkGap = 32.0f;
constexpr uint32_t kResultWhite = 0xFFFFFFFFu;
constexpr uint32_t kCyan = 0xFF00FFFFu;
constexpr int kRowInGameText = 81;
constexpr int kRowLeftText = 82;
constexpr int kRowTakingPartText = 238;
constexpr int kRowLabelSlot = 0;
constexpr int kRowTakingPartSlot = 1;
constexpr int kRowFigureLayer = 4;
constexpr float kRowFigureDepth = 101.0f;
constexpr float kWinnerFigureScale = 2.0f;
// The labels stand beside the picture, the second under the first.
constexpr float kLabelOffsetX = 48.0f;
constexpr float kLabelStepY = 24.0f;

// Each player number has its own flag, counted up from kFirstWinFlag: player 2 tests kFirstWinFlag
// + 2. No flag set, or a number out of range, counts as not won.
bool WinFlagSet(int player) {
  const FlagSet* flags = questflags::Working();
  return flags != nullptr && player >= 0 && player < kPlayerSlots && flags->Test(CDoriAdhocClear::kFirstWinFlag + player);
}

// The node's row: the work number of its design record, 0-3.
int NodeRow(const CBaseUI* node) {
  const UI_DESIGN* record = node != nullptr ? node->Record() : nullptr;
  // The -1 matters: the callbacks test for it before they index the rows with the result.
  return record != nullptr && record->workNum >= 0 && record->workNum < VersusResultRows::kRows ? record->workNum : -1;
}

// Centres the text on x. The slot is filled first because its width is read back from it: a text
// 200 wide at scale 2 and x 640 starts at 640 - 200 = 440.
void ResultText(int slot, const char* text, float x, float y, float scale, uint32_t colour) {
  SetTextSlot(0, text, slot, 0, 0.0f, 0);
  DrawTextSlot(slot, x - static_cast<float>(GetTextSlotWidth(slot)) * scale / 2.0f, y, 101.0f, scale, colour);
}

}  // namespace

CDoriAdhocClear::CDoriAdhocClear() {
  // Null when no quest root is found or it is of another type; uses of root_ have to allow for
  // that.
  root_ = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  rows_ = VersusResultRows{};
  LoadDataPack(1, kLanguagePack);
  // A missing picture is only logged; the result still runs without it.
  if (LoadTextureFile(kPicture, kPictureSlot) < 0) compat::LogLine("versus result: %s is missing", kPicture);
  ReleaseDataPacks();
  versusscenes::ResetCamera();
  EffectClearAll();
}

CDoriAdhocClear::~CDoriAdhocClear() {
  versusscenes::ResetCamera();
  // The window was opened with this scene as its owner, and its callbacks cast that owner back.
  // Both calls must come before the scene is gone, or a callback could be handed a dead pointer.
  CloseAllUIWindows();
  ForgetUIOwner(this);
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->ReleaseSlot(kPictureSlot, true);
}

void CDoriAdhocClear::FillRows() {
  rows_ = VersusResultRows{};
  rowCount_ = 0;
  CGameNetWork* session = CGameNetWork::Instance();
  if (session == nullptr) {
    // A first row past the end marks no row as used, so HandleKeys sees no winner.
    rows_.firstUsed = VersusResultRows::kRows;
    return;
  }
  int winnerSlot = kNoSlot;
  for (int slot = 0; slot < kPlayerSlots; ++slot) {
    CGameNetPlayer* record = session->Record(slot);
    CCharDori* hero = record->PlayerInfo().hero;
    // Counts each hero present, even where the record holds no member; the rows below ask for the
    // member too, so rowCount_ can exceed rows_.count.
    if (hero != nullptr && hero->present != 0) ++rowCount_;
    // The first slot that qualifies wins. Should a second player's flag be set as well, that
    // player is listed among the others.
    if (winnerSlot == kNoSlot && versusscenes::HoldsMember(record) && hero != nullptr && hero->present != 0 &&
        WinFlagSet(hero->playerIndex)) {
      winnerSlot = slot;
    }
  }
  // The others start at row 1 even without a winner. With the winner in slot 2 and others in slots
  // 0 and 3, row 0 takes slot 2, row 1 slot 0 and row 2 slot 3; the count is 3.
  int next = 1;
  if (winnerSlot != kNoSlot) {
    rows_.heroes[0] = session->Record(winnerSlot)->PlayerInfo().hero;
    rows_.steamIds[0] = session->SlotHolder(winnerSlot).ConvertToUint64();
    // Written only when there is a winner, which is why Init clears it before calling FillRows.
    localWinner_ = winnerSlot == session->LocalSlot();
    rows_.count = 1;
  }
  for (int slot = 0; slot < kPlayerSlots && next < VersusResultRows::kRows; ++slot) {
    CGameNetPlayer* record = session->Record(slot);
    CCharDori* hero = record->PlayerInfo().hero;
    if (slot == winnerSlot || !versusscenes::HoldsMember(record) || hero == nullptr || hero->present == 0) continue;
    rows_.heroes[next] = hero;
    rows_.steamIds[next] = session->SlotHolder(slot).ConvertToUint64();
    ++next;
    ++rows_.count;
  }
  // Without a winner the first row stays empty and the cursor starts below it.
  rows_.firstUsed = winnerSlot != kNoSlot ? 0 : 1;
  rows_.cursor = rows_.firstUsed;
}

int CDoriAdhocClear::Init(int, const char*) {
  localPlayer_ = root_ != nullptr && root_->State().online ? GetMyNetDori() : 0;
  localWinner_ = false;
  // Has to run before the presence is set below, since it decides localWinner_.
  FillRows();
  versusscenes::SetGuideKind(root_, kDesignResult);
  SetPresenceRow(localWinner_ ? kPresenceBecameDori : kPresenceFailedDori);
  // The player's own name, which the root kept aside while the rank text stood in for it.
  if (Global* global = Global::Existing(); global != nullptr && global->fontDevice != nullptr && root_ != nullptr) {
    global->fontDevice->SetTagName(CFontDevice::kRankName, root_->savedPlayerName);
  }
  scenes::EmptyLayer(dori::kMessageLayer);
  scenes::RequestScene(dori::kOverlayLayer, versusscenes::kAutoSaveSceneId, 0, "");
  versusscenes::ReopenLobby();
  if (root_ != nullptr) versusTimeMs_ = Whole(root_->QuestTimer().total);
  LayoutResultWindow(OpenUIWindowEx(nullptr, kDesign, this));
  SetUIChildCallback(kDesign, "DoriImage", &CDoriAdhocClear::DrawDoriImages);
  SetUIChildCallback(kDesign, "Name", &CDoriAdhocClear::DrawNames);
  SetUIChildCallback(kDesign, "Time", &CDoriAdhocClear::DrawTime);
  scenes::FadeFromBlack(kFadeFrames);
  return 0;
}

// The lifts and shifts are relative to where a node stands now, so calling this twice on the same
// window would move its nodes twice.
void CDoriAdhocClear::LayoutResultWindow(CBaseUI* root) {
  CUIManager* manager = root != nullptr ? root->Manager() : nullptr;
  if (manager == nullptr) return;
  // The window is authored in the small layout: the hero pictures take the
  // large layout's places, the other pictures and the lower texts shift into it.
  manager->WalkChain(root->Record(), [&](UI_DESIGN* record) {
    CBaseUI* node = manager->NodeOf(record);
    if (node == nullptr) return true;
    const Vec3 at = node->Position();
    // Texts above kLowTextTop match no branch and keep their place. The named hero picture must be
    // tested before the general picture case, which would otherwise only shift it.
    if (record->kind == kUIKindFont && at.y >= kLowTextTop) {
      node->SetPosition(at.x, at.y - kLowTextLift, at.z);
    } else if (record->kind == kUIKindTex && std::strcmp(node->Name(), kPictureNode) == 0) {
      node->SetPosition(at.x / CBaseUI::kLayoutScale, at.y / CBaseUI::kLayoutScale, at.z);
    } else if (record->kind == kUIKindTex) {
      node->SetPosition(at.x + kPictureShiftX, at.y + kPictureShiftY, at.z);
    }
    return true;
  });
}

int CDoriAdhocClear::Exit() { return 0; }

int32_t CDoriAdhocClear::DesignState() const { return versusscenes::GuideKind(root_); }

int CDoriAdhocClear::Update() {
  // The dialog asked for and not yet started counts as running.
  if (versusscenes::LayerBusyWith(dori::kOverlayLayer, versusscenes::kAutoSaveSceneId)) return 0;
  HandleKeys();
  return 0;
}

// The next row below the winner's that holds a hero, stepping `step` rows
// and wrapping over rows 1-3; a player who left leaves a gap that is passed
// over. The cursor stays where it is when no other row holds one.
int CDoriAdhocClear::NextOtherRow(int step) const {
  // With heroes in rows 1 and 3 and the cursor on 1, a step of 1 passes empty row 2 and gives 3;
  // the next goes to 4, wraps and gives 1. Three tries cover rows 1 to 3, the last returning to
  // the start, so the loop ends even when the others are empty.
  int row = rows_.cursor;
  for (int tries = 0; tries < VersusResultRows::kRows - 1; ++tries) {
    row += step;
    if (row < 1) row = VersusResultRows::kRows - 1;
    if (row >= VersusResultRows::kRows) row = 1;
    if (rows_.heroes[row] != nullptr) return row;
  }
  return rows_.cursor;
}

// The else chain handles one key per update; if several are pressed together, rematch comes before
// leave, and both before the cursor.
void CDoriAdhocClear::HandleKeys() {
  using versusscenes::Pressed;
  // Without a winner row 0 is empty, so up and down, which move between row 0 and the others, do
  // nothing.
  const bool winner = rows_.firstUsed == 0;
  // The rows held now: a player who left is gone from them.
  const bool several = rows_.count > 1;
  if (Pressed(versusscenes::kRematchKey)) {
    versusscenes::Rematch();
  } else if (Pressed(versusscenes::kLeaveKey)) {
    versusscenes::LeaveSession();
  } else if (Pressed(logical_key::kDecide)) {
    const int row = rows_.cursor;
    // The cursor can stand on an empty row, for instance on row 1 when there is neither a winner
    // nor another player.
    if (row >= 0 && row < VersusResultRows::kRows && rows_.heroes[row] != nullptr) {
      versusscenes::OpenProfile(CSteamID(rows_.steamIds[row]));
    }
  } else if (Pressed(logical_key::kUp)) {
    if (winner) rows_.cursor = 0;
  } else if (Pressed(logical_key::kDown)) {
    if (winner && several && rows_.cursor == 0) rows_.cursor = NextOtherRow(1);
  } else if (Pressed(logical_key::kLeft)) {
    // Left steps up in row number because of where the names stand: row 2 at x 320, row 1 at 640,
    // row 3 at 960. From row 1, left gives row 2, and right steps to 0, which wraps to row 3.
    if (several && rows_.cursor > 0) rows_.cursor = NextOtherRow(1);
  } else if (Pressed(logical_key::kRight)) {
    if (several && rows_.cursor > 0) rows_.cursor = NextOtherRow(-1);
  }
}

int CDoriAdhocClear::Draw() {
  // The result window draws through the design; nothing shows while the autosave runs.
  if (!scenes::LayerHolds(dori::kOverlayLayer, versusscenes::kAutoSaveSceneId)) versusscenes::ActivateGuide(root_);
  return 0;
}

int CDoriAdhocClear::DrawTime(int, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  auto* scene = dynamic_cast<CDoriAdhocClear*>(owner);
  if (scene == nullptr || node == nullptr || scenes::LayerHolds(dori::kOverlayLayer, versusscenes::kAutoSaveSceneId)) {
    return 0;
  }
  char line[64];
  CDoriResult::FormatClearTime(line, sizeof line, scene->versusTimeMs_, DataLanguageSuffix());
  const Vec3 at = node->GetDrawPosition();
  ResultText(kTimeSlot, line, 640.0f, at.y - 32.0f, 2.0f, kResultWhite);
  return 0;
}

int CDoriAdhocClear::DrawNames(int, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  auto* scene = dynamic_cast<CDoriAdhocClear*>(owner);
  const int row = NodeRow(node);
  if (scene == nullptr || row < 0 || scene->rows_.heroes[row] == nullptr) return 0;
  char line[64];
  std::snprintf(line, sizeof line, "|%s|", scene->rows_.heroes[row]->name);
  const Vec3 at = node->GetDrawPosition();
  // Only the height comes from the node; x is fixed by row.
  const float x = row == 0 || row == 1 ? 640.0f : row == 2 ? 320.0f : 960.0f;
  // For a node at y 300 the winner's name lands at 236, row 1 at 252, and rows 2 and 3 at 220.
  const float y = at.y - 48.0f - (row == 0 ? 16.0f : row >= 2 ? 32.0f : 0.0f);
  ResultText(kNameSlot + row, line, x, y, 1.0f, row == 0 ? kResultWhite : kCyan);
  if (row == scene->rows_.cursor) {
    // The mark's slot is shared with other screens: it is filled here, or it
    // would show whatever they left in it over the name.
    SetTextSlot(0, CGeneralWindow::kCursorMark, kCursorMarkSlot, 0, 0.0f, 0);
    // Half the width at scale 1, matching the scale the name was drawn with: a name 120 wide at x
    // 640 begins at 580, and the mark goes to 548.
    const float nameLeft = x - static_cast<float>(GetTextSlotWidth(kNameSlot + row)) / 2.0f;
    DrawTextSlot(kCursorMarkSlot, nameLeft - kCursorMarkGap, y, 101.0f, 1.0f, kResultWhite);
  }
  return 0;
}

int CDoriAdhocClear::DrawDoriImages(int, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  auto* scene = dynamic_cast<CDoriAdhocClear*>(owner);
  const int row = NodeRow(node);
  if (scene == nullptr || row < 0 || scene->rows_.heroes[row] == nullptr) return 0;
  if (scenes::LayerHolds(dori::kOverlayLayer, versusscenes::kAutoSaveSceneId)) return 0;
  CCharDori* hero = scene->rows_.heroes[row];
  const Vec3 at = node->GetDrawPosition();
  if (CDrawDori* drawer = hero->GetDrawDori()) {
    drawer->SetPose(0, 0, 0);
    // The winner's figure is drawn at twice the size of the others.
    drawer->DrawFigure(kRowFigureLayer, kRowFigureLayer, at.x, at.y, kRowFigureDepth, row == 0 ? kWinnerFigureScale : 1.0f,
                       kResultWhite);
  }
  // The record holding the hero tells whether its player is still in the game.
  CGameNetWork* session = CGameNetWork::Instance();
  const CGameNetPlayer* holder = nullptr;
  // Compares the hero pointers and stops at the first match.
  for (int slot = 0; session != nullptr && slot < kPlayerSlots && holder == nullptr; ++slot) {
    if (session->Record(slot)->PlayerInfo().hero == hero) holder = session->Record(slot);
  }
  // When no record holds this hero any more, the figure stays but its labels are left out.
  if (holder == nullptr) return 0;
  const bool playing = holder->IsPlaying();
  char label[96];
  std::snprintf(label, sizeof label, "<|%s|>", GetTextById(playing ? kRowInGameText : kRowLeftText));
  SetTextSlot(0, label, kRowLabelSlot, 0, 0.0f, 0);
  SetTextSlot(0, GetTextById(kRowTakingPartText), kRowTakingPartSlot, 0, 0.0f, 0);
  DrawTextSlot(kRowLabelSlot, at.x + kLabelOffsetX, at.y, kRowFigureDepth, 1.0f, kResultWhite);
  DrawTextSlot(kRowTakingPartSlot, at.x + kLabelOffsetX, at.y + kLabelStepY, kRowFigureDepth, 1.0f, kResultWhite);
  return 0;
}
