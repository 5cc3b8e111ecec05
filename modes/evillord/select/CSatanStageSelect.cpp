// The evil-lord world map's control: the stage rows and the cursor over them, the info pane's texts, the world menu's choices and the way on to the battle or out of the mode.
#include "modes/evillord/select/CSatanStageSelect.h"

#include <cstdio>
#include <cstring>

#include "modes/dori/root/FieldTokens.h"
#include "modes/evillord/result/SatanTimeText.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "modes/evillord/select/SatanNeighbours.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/TextTable.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/system/CGeneralSystemMenu.h"

namespace {

// The direction keys in direction order (up, right, down, left).
constexpr int kMapDirectionKeys[satanmap::kDirections] = {CUIDesignBase::kKeyUp, CUIDesignBase::kKeyRight,
                                                        CUIDesignBase::kKeyDown, CUIDesignBase::kKeyLeft};
constexpr int kMapSystemMenuSound = 4;
constexpr float kMapCursorDepth = 50.0f;
// A stage's point is the mark's centre; the cursor and the marks sit at its top left.
constexpr float kMapMarkHalf = 8.0f;

// The work numbers that OnColumnDecide switches on. They come from the menu nodes, so the values
// must agree with the designs.
enum MapMenuWork : int32_t { kWorkStepOn = 0, kWorkCloseDialog = 1, kWorkSave = 2, kWorkSaveKind2 = 3, kWorkOpenEndMenu = 4, kWorkQuit = 5 };

// Null for a missing owner or another kind of scene; the node callbacks test for it before using
// the scene.
CSatanStageSelect* StageSelectOf(CSeqSkeleton* owner) { return dynamic_cast<CSatanStageSelect*>(owner); }

// A cursor key reads as pushed, with the menus' repeat.
bool MapDirectionFired(int key) { return CWin32Input::Instance().GetButton(key, false, true) < kKeyReleased; }

void MapNodeUnlayered(CBaseUI* node) {
  auto* tex = dynamic_cast<CUITex*>(node);
  if (tex != nullptr && tex->Drawable() != nullptr) tex->Drawable()->packet.kind = DrawPacket::kWorldSprite;
}

// A missing node, one that is no texture or one without a drawable is passed over.
void SetMapNodeLayer(const char* design, const char* node, int layer) {
  auto* tex = dynamic_cast<CUITex*>(FindUIChild(design, node));
  if (tex != nullptr && tex->Drawable() != nullptr) tex->Drawable()->packet.layer = static_cast<uint8_t>(layer);
}

// A stage point of (100, 60) gives the corner (92, 52).
Vec2 MapMarkCorner(const SATAN_MAPSETTING& row) {
  return {static_cast<float>(row.pointX) - kMapMarkHalf, static_cast<float>(row.pointY) - kMapMarkHalf};
}

}  // namespace

// Progress and the current stage are borrowed from the running root, so the map opens on the stage
// last chosen. Without a root the cursor starts at 0 and there is no progress.
CSatanStageSelect::CSatanStageSelect() : root_(CSatanZemra::Running()) {
  SetDesignName(kDesign);
  SetNextScene(kBattleSceneId, 0, "");
  decideKey = 5;
  cancelKey = 6;
  if (root_ != nullptr) {
    progress_ = root_->progress;
    // The stage number serves as a row index here, which needs the table's rows in stage order.
    // OnOpen checks the range once the row count is known.
    if (root_->currentStage != nullptr) index_ = root_->currentStage->stage;
  }
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetZoom(0.0f, 0.0f, 1.0f);
}

CSatanStageSelect::~CSatanStageSelect() = default;

// Null until OnOpen has accepted the table, and for an index outside 0 to count_ - 1. The cast
// relies on OnOpen's record size check.
const SATAN_MAPSETTING* CSatanStageSelect::Row(int32_t index) const {
  if (table_ == nullptr || index < 0 || index >= count_) return nullptr;
  return reinterpret_cast<const SATAN_MAPSETTING*>(table_->GetData(static_cast<uint32_t>(index)));
}

const SATAN_MAPSETTING* CSatanStageSelect::CurrentRow() const { return Row(index_); }

int CSatanStageSelect::OnOpen(int, const char*, CBaseUI*) {
  SetUIWindowHandler(kMapDesign, &DefaultUIDesignCallback, 0, this);
  SetUIChildCallback(kMapDesign, "Map", &PlainLayer);
  SetUIChildCallback(kMapDesign, "Satan", &PlainLayer);
  SetUIChildCallback(kMapDesign, "Cursor", &CursorNode);
  SetUIChildCallback(kMapDesign, "TexArrow", &ArrowNode);
  SetUIChildCallback(kMapDesign, "font", &ScenarioText);
  SetUIWindowHandler(kRoomDesign, &DefaultUIDesignCallback, 0, this);
  SetUIChildCallback(kRoomDesign, "font", &RoomText);
  SetUIChildCallback(kRoomDesign, "Result", &RoomResult);
  SetUIChildCallback(kRoomDesign, "Icon", &RoomIcon);
  AttachDialogs();
  // These layers put Back (0) under Map (1) and Satan (3).
  SetMapNodeLayer(kMapDesign, "Map", 1);
  SetMapNodeLayer(kMapDesign, "Back", 0);
  SetMapNodeLayer(kMapDesign, "Satan", 3);

  // The table is checked record by record: only whole stage rows count.
  if (root_ != nullptr && root_->tables != nullptr) {
    const CCscvTable& table = root_->tables[CSatanZemra::kStageTable];
    // A table with another record size is refused whole, since Row reads its bytes directly as
    // stage rows.
    if (table.IsLoaded() && table.GetRecordSize() == SATAN_MAPSETTING::kRecordSize && table.GetNum() > 0) {
      table_ = &table;
      count_ = static_cast<int32_t>(table.GetNum());
    }
  }
  if (count_ == 0) {
    // Nothing to stand on: back to the mode select rather than a map without stages.
    nextScene_ = kLeaveMode;
    LeaveMode();
    return 0;
  }
  // An index the table does not have falls back to the first row.
  if (index_ < 0 || index_ >= count_) index_ = 0;
  // Zero frames puts the cursor on the stage at once. RefreshInfo must follow, as it reads the
  // index set here.
  MoveTo(index_, 0);
  RefreshInfo();
  if (Global* global = Global::Existing()) global->PlayBgm(kMusic);
  return 0;
}

// The index changes at once while the cursor may still be gliding, so the info pane and the open
// directions already belong to the target during a hop. An index without a row leaves both index
// and cursor as they were.
void CSatanStageSelect::MoveTo(int32_t index, int32_t frames) {
  const SATAN_MAPSETTING* row = Row(index);
  if (row == nullptr) return;
  index_ = index;
  const Vec2 target = MapMarkCorner(*row);
  if (frames <= 0) {
    cursor_.SetPos(target.x, target.y);
  } else {
    cursor_.MoveToVec(target, frames);
  }
}

// Everything is emptied first, so a shorter description or a missing row leaves no text of the
// stage before.
void CSatanStageSelect::RefreshInfo() {
  std::memset(info_, 0, sizeof info_);
  currentProgress_ = nullptr;
  const SATAN_MAPSETTING* row = CurrentRow();
  if (row == nullptr) return;
  const FieldTokens title(row->title, "");
  if (title.Count() > 0) std::snprintf(info_[0], kInfoLineSize, "%s", title.Token(0));
  const FieldTokens description(row->description, "\n");
  for (int line = 1; line < kInfoLines && line - 1 < description.Count(); ++line) {
    std::snprintf(info_[line], kInfoLineSize, "%s", description.Token(line - 1));
  }
  // Looked up by the row's stage number, not by its index in the table.
  if (progress_ != nullptr) currentProgress_ = progress_->Stage(row->stage);
}

// The menu's Update answers true while it stays open. On the first false it is released and the
// map's own update follows in the same frame.
int CSatanStageSelect::Update() {
  if (systemMenu_ != nullptr) {
    if (systemMenu_->Update()) return 0;
    systemMenu_.reset();
  }
  return CUIDesignBase::Update();
}

// Worked out anew on each call from the current row and the progress. Without either, no direction
// is open.
uint32_t CSatanStageSelect::GetOpenDirections() const {
  const SATAN_MAPSETTING* row = CurrentRow();
  if (row == nullptr || progress_ == nullptr) return 0;
  return satanmap::OpenDirections(*row, *progress_);
}

// The raw entry, not yet fitted to the table; UpdateUI passes it through WrapToRow before moving.
// -1 when there is no current row.
int32_t CSatanStageSelect::GetNeighbour(char letter) const {
  const SATAN_MAPSETTING* row = CurrentRow();
  return row != nullptr ? satanmap::Neighbour(*row, letter) : -1;
}

void CSatanStageSelect::UpdateUI() {
  // A step counter above 0 means a dialog is up, and the map must not move beneath it.
  if (StepCounter() > 0 || count_ == 0) return;
  const uint32_t open = GetOpenDirections();
  int fired = -1;
  for (int d = 0; d < satanmap::kDirections; ++d) {
    // Only open directions are read. When two fire in one frame the later in the order wins: up
    // and right together move right.
    if ((open & (1u << d)) != 0 && MapDirectionFired(kMapDirectionKeys[d])) fired = d;
  }
  if (fired >= 0) {
    // A neighbour past the table wraps once; one still outside it is no move.
    const int32_t target = satanmap::WrapToRow(GetNeighbour(satanmap::kLetters[fired]), count_);
    if (target >= 0) {
      MoveTo(target, kHopFrames);
      RefreshInfo();
    }
    // A fired direction uses up the frame even if it led nowhere, so the system menu key is not
    // read with it.
    return;
  }
  if (Pressed(kSystemMenuKey)) {
    // From the next frame Update runs this menu alone, until it closes.
    systemMenu_ = std::make_unique<CGeneralSystemMenu>();
    systemMenu_->Open();
    PlaySE(kMapSystemMenuSound);
  }
}

void CSatanStageSelect::AttachDialogs() {
  for (const char* dialog : {kCheckDesign, kMenuDesign, kEndMenuDesign}) {
    SetUIWindowHandler(dialog, &UIDesignCursorCallback, 0, this);
  }
}

void CSatanStageSelect::Step(bool sound) {
  // The base step comes first because it may open a dialog, which AttachDialogs can then give its
  // handler.
  CUIDesignBase::Step(sound);
  AttachDialogs();
}

void CSatanStageSelect::Back() {
  if (StepCounter() != 0) {
    CUIDesignBase::Back();
    return;
  }
  // Cancel on the map opens the world menu as a dialog step.
  if (CBaseUI::FireChild(GetRootNode(), "OpenWorldMenu")) {
    PlaySE(kSoundCancel);
    SetStepCounter(1);
    AttachDialogs();
  }
}

// Carries out the chosen menu entry by its work number. An unknown number does nothing, and the
// answer is false in every case.
bool CSatanStageSelect::OnColumnDecide(int32_t workNum) {
  Global* global = Global::Existing();
  switch (workNum) {
    case kWorkStepOn:
      Step(true);
      break;
    case kWorkCloseDialog:
      // The counter is kept from going below 0, since Back takes any value but 0 for an open
      // dialog.
      if (StepCounter() > 0) SetStepCounter(StepCounter() - 1);
      // The base step back: on the map this one must not open the world menu.
      CUIDesignBase::Back();
      CBaseUI::FireChild(GetRootNode(), "CloseDialog");
      PlaySE(kSoundCancel);
      break;
    case kWorkSave:
      PlaySE(kSoundDecide);
      if (global != nullptr) global->save.CommitSave(Global::LiveKeyConfig());
      break;
    case kWorkSaveKind2:
      // The save system never carries this job out; the screen says nothing of it.
      PlaySE(kSoundDecide);
      if (global != nullptr) global->save.StartSaveJobKind2();
      break;
    case kWorkOpenEndMenu:
      PlaySE(kSoundDecide);
      CBaseUI::FireChild(GetRootNode(), "OpenEndMenu");
      // The end menu has just been asked for and needs its cursor handler too.
      AttachDialogs();
      break;
    case kWorkQuit:
      PlaySE(kSoundDecide);
      CBaseUI::FireChild(GetRootNode(), "CloseUI");
      // RequestNextScene reads this member to tell leaving from a battle, so it is set along with
      // the base's next scene.
      nextScene_ = kLeaveMode;
      SetNextScene(kLeaveMode, 0, "");
      break;
    default:
      break;
  }
  return false;
}

// Closes the dialog and lowers the counter like kWorkCloseDialog, but without the base step back.
bool CSatanStageSelect::OnColumnCancel(int32_t) {
  if (StepCounter() > 0) SetStepCounter(StepCounter() - 1);
  CBaseUI::FireChild(GetRootNode(), "CloseDialog");
  PlaySE(kSoundCancel);
  return false;
}

void CSatanStageSelect::LeaveMode() const {
  for (int layer = 2; layer <= 4; ++layer) scenes::EmptyLayer(layer);
  // kLeaveMode has two uses: it marks the way out in nextScene_, and here it is the title scene's
  // parameter that opens the mode select.
  scenes::RequestScene(1, kSceneTitleControl, kLeaveMode, "");
}

void CSatanStageSelect::RequestNextScene() {
  if (nextScene_ == kLeaveMode) {
    LeaveMode();
    return;
  }
  // Set before the battle is asked for. The pointer leads into the root's stage table, not into
  // this scene, and the next stage select starts from it.
  if (root_ != nullptr) root_->currentStage = CurrentRow();
  scenes::EmptyLayer(3);
  scenes::EmptyLayer(4);
  scenes::RequestScene(2, kBattleSceneId, 0, "");
}

// --- Node callbacks ---

int CSatanStageSelect::ScenarioText(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CSatanStageSelect* scene = StageSelectOf(owner);
  auto* font = dynamic_cast<CUIFont*>(node);
  if ((message != kUIMessageOpen && message != kUIMessageRunning) || scene == nullptr || font == nullptr) return 0;
  const SATAN_MAPSETTING* row = scene->CurrentRow();
  char label[32];
  // Scenario 3 gives "Scenario_03"; without a row the label is "Scenario_00".
  std::snprintf(label, sizeof label, "Scenario_%02d", row != nullptr ? row->scenario : 0);
  font->SetText(label);
  return 0;
}

int CSatanStageSelect::PlainLayer(int message, int32_t, CSeqSkeleton*, CBaseUI* node) {
  // Set again on each running message rather than once at open.
  if (message == kUIMessageRunning) MapNodeUnlayered(node);
  return 0;
}

int CSatanStageSelect::CursorNode(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CSatanStageSelect* scene = StageSelectOf(owner);
  if (message != kUIMessageRunning || scene == nullptr || node == nullptr) return 0;
  // The node follows the gliding cursor each frame, so a hop shows as movement and not as a jump.
  node->SetPosition(scene->cursor_.x, scene->cursor_.y, kMapCursorDepth);
  return 0;
}

int CSatanStageSelect::ArrowNode(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CSatanStageSelect* scene = StageSelectOf(owner);
  if (message != kUIMessageRunning || scene == nullptr || node == nullptr) return 0;
  // The arrow's work number is a bit mask in GetOpenDirections' order: 1 up, 2 right, 4 down, 8
  // left. An arrow with 2 shows while the open directions are 6 (right and down) and hides at 5.
  const uint32_t bits = static_cast<uint32_t>(node->Record()->workNum);
  node->SetActive((bits & scene->GetOpenDirections()) != 0 ? 1 : 0);
  MapNodeUnlayered(node);
  return 0;
}

int CSatanStageSelect::RoomText(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CSatanStageSelect* scene = StageSelectOf(owner);
  auto* font = dynamic_cast<CUIFont*>(node);
  if (message != kUIMessageRunning || scene == nullptr || font == nullptr) return 0;
  // The work number picks the info line; InfoLine answers an out-of-range one with an empty text.
  font->SetText(scene->InfoLine(node->Record()->workNum));
  return 0;
}

int CSatanStageSelect::RoomResult(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CSatanStageSelect* scene = StageSelectOf(owner);
  auto* font = dynamic_cast<CUIFont*>(node);
  if (message != kUIMessageRunning || scene == nullptr || font == nullptr) return 0;
  const SatanStageProgress* stage = scene->currentProgress_;
  const bool cleared = stage != nullptr && stage->IsCleared();
  char text[48] = {};
  // Work number 0 shows the best time, or the not-cleared text. Work number 1 shows the rank
  // label, so a best rank of 3 gives "SatanResultHonor03", and stays empty for a stage not
  // cleared.
  if (node->Record()->workNum == 0) {
    if (cleared) {
      satanresult::FormatClearTime(stage->bestTimeMs, text, sizeof text);
    } else if (const char* notYet = GetTextById(kNotClearedText)) {
      std::snprintf(text, sizeof text, "%s", notYet);
    }
  } else if (node->Record()->workNum == 1 && cleared) {
    std::snprintf(text, sizeof text, "SatanResultHonor%02d", stage->bestRank);
  }
  // Set even when empty, so that moving to another stage wipes the text of the one before.
  font->SetText(text);
  return 0;
}

int CSatanStageSelect::RoomIcon(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CSatanStageSelect* scene = StageSelectOf(owner);
  if (message != kUIMessageRunning || scene == nullptr || node == nullptr) return 0;
  // Here the work number is a stage number, so each icon stands for its own stage wherever the
  // cursor is. Without progress the icon is hidden.
  const SatanStageProgress* stage =
      scene->progress_ != nullptr ? scene->progress_->Stage(node->Record()->workNum) : nullptr;
  node->SetActive(stage != nullptr && stage->IsCleared() ? 1 : 0);
  return 0;
}
