// The princess stage map's life: the nodes from the root's stage rows and the save, the map, detail and system-menu windows, the hops, the picture variants and the moves.
#include "modes/princess/select/CPrincessStageSelect.h"

#include <cstdio>

#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/result/PrincessResultRules.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessRecords.h"
#include "modes/princess/root/PrincessSceneFlow.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/select/CPrincessStageSelectUI.h"
#include "modes/princess/ui/CPrincessUIWindow.h"
#include "modes/princess/ui/PrincessWindowNodes.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/save/PrincessSaveRecord.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/system/CGeneralSystemMenu.h"

namespace {

// Builds a node for each usable stage row and starts the cursor on the root's current stage, then
// runs the map through one active window at a time: the map window feeds keys in, the detail
// window answers through callbacks, and the system menu replaces both. The design windows beside
// them are opened and closed by name, with the pointers here telling which are open. The continue
// window and the detail window each raise overlays_ while open, and drawing dims the map while
// that count is above zero. BuildNodes has to run before a node or row is looked up, since both
// lookups are bounded by nodeCount_.
CPrincessStageSelect::SoundSink gStageSelectSoundSink = nullptr;
// Where the "CosChg" hint goes while no variant is unlocked: below the view.
constexpr float kHiddenHintY = 300.0f;

// Moves the window sideways and keeps the height and depth its design gave it.
void StageSelectWindowX(CBaseUI* root, float x) {
  if (root == nullptr) return;
  const Vec3& at = root->Position();
  root->SetPosition(x, at.y, at.z);
}

// A window of that name that is still open is taken over instead of opened twice. One already
// marked closed is passed over and a new one is opened.
CBaseUI* OpenStageSelectDesign(const char* name, CSeqSkeleton* owner) {
  if (CBaseUI* open = IsUIWindowClosed(name) ? nullptr : FindUIWindow(name)) return open;
  return OpenUIWindowEx(nullptr, name, owner);
}

// The close goes by name. The caller's pointer is cleared through the reference, because the open
// methods take a non-null pointer to mean the window is still there.
void CloseStageSelectDesign(CBaseUI*& root, const char* name) {
  if (root == nullptr) return;
  CloseUIWindow(name);
  root = nullptr;
}

}  // namespace

CPrincessStageSelect::CPrincessStageSelect()
    : root_(CPrincessZemra::GetCurrent()), control_(std::make_unique<CPrincessCtrlSet>()) {
  // Looked up once for the scene's life. Without the global the row stays at -1, and
  // RefreshStageWindow then leaves the class out.
  if (const Global* global = Global::Existing()) classBaseRow_ = global->FindStringListRow(kStringListTable, kClassRowName);
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(0.0f, 0.0f);
  princessflow::FadeIn();
}

CPrincessStageSelect::~CPrincessStageSelect() {
  // The windows first: the map window calls back into the scene.
  SetWindow(nullptr);
  // The menu and the continue window can both be open when the scene ends, so they are released
  // here as well as in Update.
  systemMenu_.reset();
  CloseStageWindow();
  CloseControlsWindow();
  CloseContinueWindow();
}

void CPrincessStageSelect::SetSoundSink(SoundSink sink) { gStageSelectSoundSink = sink; }

void CPrincessStageSelect::PlaySound(int number) {
  if (gStageSelectSoundSink != nullptr) {
    gStageSelectSoundSink(number);
  } else {
    PlaySE(number);
  }
}

// Bounded by the nodes built and not by the table, so a row beyond the last node gives null just
// as Node does.
const PRINCESS_MAPSETTING* CPrincessStageSelect::Row(int i) const {
  return root_ != nullptr && i >= 0 && i < nodeCount_ ? root_->StageRow(i) : nullptr;
}

int CPrincessStageSelect::Init(int, const char*) {
  LoadTextureFile(kPictureFile, kPictureSlot);
  // The nodes come before the start stage is checked and before the windows open, because
  // OpenStageWindow fills its text from the current node.
  BuildNodes();
  // Without a row for the root's stage there is no node to start on.
  const uint32_t stage = root_ != nullptr ? root_->currentStageNumber : 0;
  current_ = stage < static_cast<uint32_t>(nodeCount_) ? static_cast<int>(stage) : princessselect::kNoNode;
  // The cursor is put straight on its node; without this it would ease in from its initial
  // position.
  if (const princessselect::StageNode* node = Node(current_)) cursor_ = node->cursorPoint;
  OpenStageWindow();
  OpenControlsWindow();
  MakeMapWindow();
  PlayBGM(kMusic);
  return 0;
}

int CPrincessStageSelect::Exit() {
  if (Global* global = Global::Existing()) global->StopBgm();
  return 0;
}

void CPrincessStageSelect::BuildNodes() {
  nodeCount_ = 0;
  // Leaves the count at 0, so the lookups give null and the map stays without a current node.
  if (root_ == nullptr || root_->stageTable == nullptr) return;
  const PrincessSaveRecord* save = GetPrincessSave();
  const int variant = save != nullptr ? save->progress : 0;
  // Capped at the node array's size: a table of 45 rows gives 40 nodes, one of 12 rows gives 12.
  const int rows = princessselect::NodeCountFor(root_->stageTable->GetNum());
  for (int i = 0; i < rows; ++i) {
    // Asks the root directly, as Row would refuse index i until nodeCount_ has passed it. The
    // first missing row ends the build, which keeps node i and stage i the same number.
    const PRINCESS_MAPSETTING* row = root_->StageRow(i);
    if (row == nullptr) break;
    nodes_[i] = princessselect::BuildNode(*row, i, variant, &TestPrincessFlag);
    nodeCount_ = i + 1;
  }
  // Linking needs the finished cursor points and selectable states of both ends, so it waits until
  // the last node is built.
  princessselect::LinkNeighbours(nodes_.data(), nodeCount_);
}

void CPrincessStageSelect::MakeMapWindow() { SetWindow(std::make_unique<CPrincessStageSelectUI>(this)); }

int CPrincessStageSelect::Update() {
  // While the system menu is open the control set is not stepped. When the menu's Update returns
  // false the map's windows come back and the continue window goes, the reverse of OpenSystemMenu.
  if (systemMenu_ == nullptr) {
    control_->Update();
  } else if (!systemMenu_->Update()) {
    systemMenu_.reset();
    MakeMapWindow();
    OpenStageWindow();
    OpenControlsWindow();
    CloseContinueWindow();
  }
  if (flash_ > 0) --flash_;
  // Hops go on under the system menu and the detail window too.
  for (int i = 0; i < nodeCount_; ++i) princessselect::StepHop(nodes_[i]);
  return 0;
}

// ---- the map's keys ----

void CPrincessStageSelect::OpenSystemMenu() {
  PlaySound(kSoundMenu);
  // Takes the map window away first, so its key handling does not run beside the menu's.
  SetWindow(nullptr);
  systemMenu_ = std::make_unique<CGeneralSystemMenu>();
  systemMenu_->Open();
  CloseStageWindow();
  CloseControlsWindow();
  OpenContinueWindow();
}

// The tests come before the first change, so a false answer leaves the scene as it was and the map
// window carries on with its frame.
bool CPrincessStageSelect::OpenDetail() {
  const princessselect::StageNode* node = Node(current_);
  const PRINCESS_MAPSETTING* row = Row(current_);
  if (node == nullptr || row == nullptr || !node->selectable) return false;
  PlaySound(kSoundDecide);
  auto detail = std::make_unique<CPrincessUIMsg>(
      this, CPrincessUIMsg::kStageDetailDesign, [this](CPrincessUIMsg&) { return ChooseStage(); },
      [this](CPrincessUIMsg&) { return CancelDetail(); });
  char name[kPrincessColumnNameSize];
  for (int line = 0; line < kDetailLines; ++line) {
    PrincessColumnNodeName(line, name);
    detail->SetText(name, row->details[line]);
  }
  // A node at x 100 puts the window at 210, a node at x 300 puts it at 0, so the text does not
  // cover the chosen node.
  StageSelectWindowX(detail->Root(), node->position.x < kHalfView ? kRightWindowX : 0.0f);
  // This replaces the map window whose Update made the call; the true result tells that Update to
  // stop.
  SetWindow(std::move(detail));
  detailOpen_ = true;
  CloseControlsWindow();
  // Paired with the decrement in CancelDetail. The stage window stays open behind the detail, and
  // just the controls window is closed.
  ++overlays_;
  return true;
}

bool CPrincessStageSelect::CycleVariant() {
  PrincessSaveRecord* save = GetPrincessSave();
  if (save == nullptr) return false;
  const int next = princessselect::NextVariant(save->progress, &TestPrincessFlag);
  // Compared with the saved value itself, not a clamped one. A saved 7 with both other variants
  // locked gives 0, which differs, so the record is brought back to 0.
  if (next == save->progress) return false;
  save->progress = static_cast<uint8_t>(next);
  // The variant is saved even when the table is too short to hold the variant stage; then there is
  // simply no node to redraw.
  if (const PRINCESS_MAPSETTING* row = Row(princessselect::kVariantStage)) {
    princessselect::StageNode& node = nodes_[princessselect::kVariantStage];
    princessselect::ApplyVariant(node, *row, next);
    flash_ = kFlashFrames;
    // Has no effect while the node is in the air, so a variant change during a hop swaps the
    // picture but keeps the running arc.
    princessselect::StartHop(node, princessselect::kVariantHopSpeed);
  }
  return true;
}

void CPrincessStageSelect::StepMap(int32_t& repeat) {
  const princessselect::StageNode* node = Node(current_);
  if (node == nullptr) return;
  const int next = princessselect::StepMove(nodes_.data(), nodeCount_, current_, control_->pressed, control_->held, repeat);
  if (next != current_) {
    current_ = next;
    // The node is read again so that the easing below heads for the new node in the same frame.
    node = Node(current_);
    RefreshStageWindow();
    PlaySound(kSoundMove);
  }
  // Covers 0.3 of the remaining way a frame: from 100 away the cursor moves 30, then 21, then
  // 14.7, slowing as it arrives.
  cursor_.x += (node->cursorPoint.x - cursor_.x) * princessselect::kCursorEase;
  cursor_.y += (node->cursorPoint.y - cursor_.y) * princessselect::kCursorEase;
}

// ---- the detail window's answers ----

bool CPrincessStageSelect::ChooseStage() {
  const PRINCESS_MAPSETTING* row = Row(current_);
  if (root_ == nullptr || row == nullptr) return false;
  // The row and its number must name the same stage: the number is what Init reads to put the
  // cursor back when the map is built again.
  root_->currentStage = row;
  root_->currentStageNumber = static_cast<uint32_t>(current_);
  princessflow::LeaveFor(kPreEventSceneId);
  SetWindow(nullptr);
  return true;
}

// Undoes OpenDetail: the map window takes the detail's place, the overlay count drops and the
// controls window returns.
bool CPrincessStageSelect::CancelDetail() {
  MakeMapWindow();
  if (overlays_ > 0) --overlays_;
  detailOpen_ = false;
  OpenControlsWindow();
  return true;
}

// ---- the windows ----

void CPrincessStageSelect::OpenStageWindow() {
  // Opens the design once, but refreshes on every call, so a window kept open still shows the
  // current node.
  if (stageWindow_ == nullptr) stageWindow_ = OpenStageSelectDesign(kStageDesign, this);
  RefreshStageWindow();
}

void CPrincessStageSelect::RefreshStageWindow() {
  if (stageWindow_ == nullptr) return;
  const princessselect::StageNode* node = Node(current_);
  const PRINCESS_MAPSETTING* row = Row(current_);
  // Without a current node the window stays at the left edge.
  StageSelectWindowX(stageWindow_, node != nullptr && node->cursorPoint.x < kHalfView ? kRightWindowX : 0.0f);
  SetUIFontText(stageWindow_, row != nullptr ? row->caption : "", "Caption");
  // The best class comes from the save: a class past the classes' rows (a
  // damaged byte) shows nothing rather than whatever row follows them.
  const PrincessSaveRecord* save = GetPrincessSave();
  const char* best = nullptr;
  if (row != nullptr && save != nullptr && classBaseRow_ >= 0 && current_ < PrincessSaveRecord::kStages &&
      save->bestClass[current_] <= princessresult::kTopClass) {
    // The class texts lie in consecutive rows from the base: with a base row of 120, a best class
    // of 2 reads row 122.
    best = GetStringListText(classBaseRow_ + save->bestClass[current_]);
  }
  SetUIFontText(stageWindow_, best, "Class");
}

void CPrincessStageSelect::OpenControlsWindow() {
  if (controlsWindow_ == nullptr) controlsWindow_ = OpenStageSelectDesign(kControlsDesign, this);
  if (controlsWindow_ == nullptr) return;
  // With either unlockable variant open the hint stays where the design puts it.
  if (TestPrincessFlag(princessselect::kVariantFlags[1]) || TestPrincessFlag(princessselect::kVariantFlags[2])) return;
  if (CBaseUI* hint = CBaseUI::FindChild(controlsWindow_, kVariantHint)) hint->SetPosition(0.0f, kHiddenHintY, 0.0f);
}

void CPrincessStageSelect::OpenContinueWindow() {
  // Returning early keeps overlays_ from being raised twice for one window, and a failed open
  // below does not raise it either.
  if (continueWindow_ != nullptr) return;
  continueWindow_ = OpenStageSelectDesign(kContinueDesign, this);
  if (continueWindow_ == nullptr) return;
  ++overlays_;
  const PrincessSaveRecord* save = GetPrincessSave();
  if (save == nullptr) return;
  // Sixteen characters hold the longest 32-bit number, a sign and ten digits, with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(save->gold));
  SetUIFontText(continueWindow_, text, "Gold");
  std::snprintf(text, sizeof text, "%d", static_cast<int>(save->knightSupply));
  SetUIFontText(continueWindow_, text, "Knight");
}

void CPrincessStageSelect::CloseStageWindow() { CloseStageSelectDesign(stageWindow_, kStageDesign); }
void CPrincessStageSelect::CloseControlsWindow() { CloseStageSelectDesign(controlsWindow_, kControlsDesign); }

void CPrincessStageSelect::CloseContinueWindow() {
  // The test is needed here although the helper has its own, because the overlay count may drop
  // only for a window that was open.
  if (continueWindow_ == nullptr) return;
  CloseStageSelectDesign(continueWindow_, kContinueDesign);
  if (overlays_ > 0) --overlays_;
}
