// The evil-lord debug stage select: the pointer and its camera, the map and cursor nodes, the info windows, the hit test and the stage chips.
#include "modes/evillord/debug/CSatanDebugStageSelect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "modes/evillord/root/CSatanZemra.h"
#include "modes/evillord/root/SatanSceneFlow.h"
#include "modes/evillord/root/SatanYesNoDialog.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/LogicalKeys.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/CUIManager.h"
#include "runtime/ui/design/CUITex.h"
#include "runtime/ui/design/UIByName.h"
#include "runtime/ui/design/UIDesignRecords.h"
#include "runtime/ui/design/UIInstance.h"
#include "runtime/util/Crc32.h"

namespace {

// Runs a stage picker in which a free pointer moves over a scrolling map. The cursor node's
// running message moves the pointer and sets the camera; Draw then finds the stage under the
// pointer and stores its index in hovered. The info windows, Step and RequestNextScene all work
// from that index, so they act on the result of the latest Draw. The window callbacks share the
// scene's public pointer and reach the scene through the owner registered in OnOpen.
constexpr const char* kMapNode = "Map";
constexpr const char* kCursorNode = "Cursor";
constexpr const char* kRectNode = "RECT";
constexpr const char* kFontNode = "font";
constexpr int kChipLayer = 0;
constexpr float kChipDepth = 1.0f;
constexpr int kDescriptionSize = 64;

// Gives null when the owner is another kind of scene, which the callbacks test before using it.
CSatanDebugStageSelect* Owner(CSeqSkeleton* owner) { return dynamic_cast<CSatanDebugStageSelect*>(owner); }

// The record's kind is checked before the static cast, since a node found by name may be of
// another kind.
CUITex* TexNode(CBaseUI* node) {
  return node != nullptr && node->Record()->kind == kUIKindTex ? static_cast<CUITex*>(node) : nullptr;
}

// Uses the same packet kind as the stage chips, so that map, cursor and chips are drawn alike.
void DrawInCamera(CUITex* tex) {
  if (tex != nullptr && tex->Drawable() != nullptr) tex->Drawable()->packet.kind = DrawPacket::kDrawTexSprite;
}

bool KeyDown(int key) { return CWin32Input::Instance().GetKeyState(key) <= kKeyHeld; }

// The map node bounds the pointer.
int MapNodeCallback(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CSatanDebugStageSelect* scene = Owner(owner);
  CUITex* map = TexNode(node);
  if (scene == nullptr || map == nullptr || message != kUIMessageOpen) return 0;
  DrawInCamera(map);
  const TexRect& range = map->Dest();
  // The rectangle serves as bounds: x and y are the least coordinates, width and height the
  // greatest. Until this runs maxX and maxY are 0, and a Move would pull the pointer to (0, 0).
  scene->pointer.minX = range.x;
  scene->pointer.minY = range.y;
  scene->pointer.maxX = range.width;
  scene->pointer.maxY = range.height;
  return 0;
}

// The cursor node follows the pointer, which moves once a frame.
int CursorNodeCallback(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CSatanDebugStageSelect* scene = Owner(owner);
  if (scene == nullptr || node == nullptr) return 0;
  if (message == kUIMessageOpen) {
    CUITex* cursor = TexNode(node);
    DrawInCamera(cursor);
    // The width feeds the reach in HitTest; a cursor that is not a picture keeps the default of
    // 20.
    if (cursor != nullptr) scene->pointer.size = cursor->Dest().width;
  } else if (message == kUIMessageRunning) {
    scene->pointer.Update();
  } else {
    return 0;
  }
  // Runs on opening as well, so the cursor stands at the pointer before the first movement; its
  // depth is kept.
  node->SetPosition(scene->pointer.x, scene->pointer.y, node->GetDrawPosition().z);
  return 0;
}

int MapDesignCallback(int message, int32_t, CSeqSkeleton*, CBaseUI* root) {
  if (message != kUIMessageOpen || root == nullptr) return 0;
  CBaseUI::SetChildCallback(root, kMapNode, &MapNodeCallback);
  CBaseUI::SetChildCallback(root, kCursorNode, &CursorNodeCallback);
  return 0;
}

int InfoFontCallback(int message, int32_t, CSeqSkeleton* owner, CBaseUI* node) {
  CSatanDebugStageSelect* scene = Owner(owner);
  if (scene == nullptr || node == nullptr || node->Record()->kind != kUIKindFont) return 0;
  if (message != kUIMessageOpen && message != kUIMessageRunning) return 0;
  char line[kDescriptionSize];
  // The node's work number selects which text it shows, so one callback serves all the font nodes.
  // It runs again on each running message, so the text follows the hovered stage.
  static_cast<CUIFont*>(node)->SetText(scene->InfoText(node->Record()->workNum, line, sizeof line));
  return 0;
}

// An info window steps aside while the pointer is over its place.
int InfoWindowCallback(int message, int32_t, CSeqSkeleton* owner, CBaseUI* root) {
  CSatanDebugStageSelect* scene = Owner(owner);
  if (scene == nullptr || root == nullptr || root->Manager() == nullptr) return 0;
  if (message == kUIMessageOpen) {
    constexpr uint32_t kFontHash = CalcCrc32String(kFontNode);
    CUIManager& manager = *root->Manager();
    // Several nodes can share the font name, so the whole chain is compared by name hash instead
    // of looking up a single child.
    manager.WalkChain(root->Record(), [&](UI_DESIGN* record) {
      if (record->nameHash == kFontHash) CBaseUI::SetCallback(manager.NodeOf(record), &InfoFontCallback);
      return true;
    });
  }
  CUITex* rect = TexNode(CBaseUI::FindChild(root, kRectNode));
  if (rect == nullptr || root->RunBlock() == nullptr) return 0;
  const Vec3 at = rect->GetDrawPosition();
  const TexRect& size = rect->Dest();
  // The pointer is in map coordinates and the window in view coordinates, so the camera is taken
  // off first. On a large map a pointer at (800, 300) has its camera at (560, 165) and is tested
  // at (240, 135).
  const float x = scene->pointer.x - scene->pointer.CameraX();
  const float y = scene->pointer.y - scene->pointer.CameraY();
  // The left and top edges count as inside, the right and bottom edges as outside.
  if (x >= at.x && x < at.x + size.width && y >= at.y && y < at.y + size.height) root->RunBlock()->gate1 = 0;
  return 0;
}

}  // namespace

void CSatanDebugStageSelect::Pointer::Move(float dx, float dy) {
  x = std::max(minX, std::min(x + dx, maxX));
  y = std::max(minY, std::min(y + dy, maxY));
}

// Half the 480-pixel view is taken off to centre the pointer. The outer max wins on a map narrower
// than the view: with maxX 400 the limit would be -80, and the camera stays at 0.
float CSatanDebugStageSelect::Pointer::CameraX() const { return std::max(0.0f, std::min(x - 240.0f, maxX - kViewWidth)); }
float CSatanDebugStageSelect::Pointer::CameraY() const {
  return std::max(0.0f, std::min(y - 135.0f, maxY - kViewHeight));
}

void CSatanDebugStageSelect::Pointer::Update() {
  CWin32Input& input = CWin32Input::Instance();
  float dx = 0.0f;
  float dy = 0.0f;
  // Later tests overwrite earlier ones, so down wins over up and right over left when both are
  // held.
  if (KeyDown(logical_key::kUp)) dy = -kKeyStep;
  if (KeyDown(logical_key::kDown)) dy = kKeyStep;
  if (KeyDown(logical_key::kLeft)) dx = -kKeyStep;
  if (KeyDown(logical_key::kRight)) dx = kKeyStep;
  const float stickX = input.GetLeftX();
  const float stickY = input.GetLeftY();
  // One axis past the dead zone is enough for the stick to replace both key steps. A reading of
  // (250, 50) moves the pointer by (2, 0), whatever keys are held.
  if (std::fabs(stickX) >= kStickDeadZone || std::fabs(stickY) >= kStickDeadZone) {
    dx = std::trunc(stickX / kStickDivisor);
    dy = std::trunc(stickY / kStickDivisor);
  }
  Move(dx, dy);
  // Comes after Move so that the camera is set from this frame's position, not the last one.
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(CameraX(), CameraY());
  if (input.GetKeyState(logical_key::kPause) == kKeyPressed) satanflow::ReturnToModeSelect();
}

// The running root scene may be null here, so the methods that read the stage table test root_
// first.
CSatanDebugStageSelect::CSatanDebugStageSelect() : root_(CSatanZemra::Running()) {
  SetNextScene(satanflow::kBattleSceneId, 0, "");
  decideKey = logical_key::kDecide;
  cancelKey = logical_key::kCancel;
  SetDesignName(kControlDesign);
}

int CSatanDebugStageSelect::OnOpen(int, const char*, CBaseUI*) {
  SetUIWindowHandler(kMapDesign, &MapDesignCallback, 0, this);
  for (const char* window : kInfoWindows) SetUIWindowHandler(window, &InfoWindowCallback, 0, this);
  SetUIWindowHandler(kDialogDesign, &SatanYesNoDialogCallback, 1, this);
  return 0;
}

int32_t CSatanDebugStageSelect::HitTest() const {
  if (root_ == nullptr) return -1;
  // With the default pointer size of 20 the reach is 16 + 10 = 26 pixels on each axis, so the area
  // is a square around the point, edges included.
  const float reach = kHitMargin + pointer.size / 2.0f;
  for (int i = 0; i < root_->StageRowCount(); ++i) {
    const SATAN_MAPSETTING* row = root_->StageRow(i);
    if (std::fabs(static_cast<float>(row->pointX) - pointer.x) <= reach &&
        std::fabs(static_cast<float>(row->pointY) - pointer.y) <= reach) {
      return i;
    }
  }
  return -1;
}

const char* CSatanDebugStageSelect::InfoText(int32_t workNum, char* buffer, int size) const {
  const SATAN_MAPSETTING* row = root_ != nullptr ? root_->StageRow(hovered) : nullptr;
  if (row == nullptr || size <= 0) return "";
  // The title is returned straight from the row and the buffer stays untouched, so callers must
  // use the returned pointer, not the buffer.
  if (workNum == 0) return row->title;
  if (workNum < kFirstLineWork || workNum >= kFirstLineWork + kLines) return "";
  // Line n of the description, lines separated by "\n".
  const char* line = row->description;
  // Skips one line per count: work number 4 gives n = 2 and lands on the third line. A description
  // with too few lines makes line null, which ends the loop and yields an empty text.
  for (int32_t n = workNum - kFirstLineWork; n > 0 && line != nullptr; --n) {
    line = std::strchr(line, '\n');
    if (line != nullptr) ++line;
  }
  if (line == nullptr) return "";
  const char* end = std::strchr(line, '\n');
  const int length = end != nullptr ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
  // The precision stops the copy at the line's end, and a line longer than the buffer is cut and
  // still terminated.
  std::snprintf(buffer, static_cast<size_t>(size), "%.*s", length, line);
  return buffer;
}

void CSatanDebugStageSelect::Step(bool) {
  // With no stage under the pointer the base step is not run; otherwise it gets false whatever the
  // caller passed.
  if (hovered >= 0) CUIDesignBase::Step(false);
}

void CSatanDebugStageSelect::RequestNextScene() {
  if (hovered < 0 || root_ == nullptr) return;
  // The chosen row is stored before the battle is requested, so it is in place when that scene
  // starts.
  root_->currentStage = root_->StageRow(hovered);
  scenes::RequestSubScene(satanflow::kBattleSceneId, 0, "");
}

int CSatanDebugStageSelect::Draw() {
  // Refreshed before the chips are drawn. Until the first Draw the index is its initial 0, so the
  // first row counts as hovered.
  hovered = HitTest();
  DrawStageChips();
  return 0;
}

void CSatanDebugStageSelect::DrawStageChips() const {
  if (root_ == nullptr) return;
  const int32_t chips = GetTextureIdByFile(kChipPicture);
  for (int i = 0; i < root_->StageRowCount(); ++i) {
    const SATAN_MAPSETTING* row = root_->StageRow(i);
    // A stage point at (100, 100) puts the 16 by 32 chip at (92, 92): centred across, with the
    // point in the middle of its upper half.
    DrawSprite(kChipLayer, chips, static_cast<float>(row->pointX) - kChipHalf, static_cast<float>(row->pointY) - kChipHalf,
               kChipDepth, 0.0f, 0.0f, kChipWidth, kChipHeight, 0.0f, 0.0f, kChipWidth, kChipHeight, satanflow::kWhite,
               DrawPacket::kDrawTexSprite);
  }
}
