// The world map's life and its frame: set-up, walking between stages, the panels it opens, the camera and the information box.
#include "modes/dori/map/CDoriNewStageSelect.h"

#include <algorithm>

#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriKeys.h"
#include "modes/dori/DoriLayers.h"
#include "modes/dori/DoriSounds.h"
#include "modes/dori/map/WorldMapRoutes.h"
#include "modes/dori/menu/ReadyStage.h"
#include "modes/dori/menu/StageBaseInfo.h"
#include "modes/dori/menu/StageSystemMenu.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/graphics/CWin32Graphics.h"
#include "platform/input/CWin32Input.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/RichPresence.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/tables/MapSetting.h"
#include "runtime/ui/system/CGeneralWindow.h"
#include "runtime/ui/system/OperateExpl.h"
#include "world/chars/CCharDori.h"
#include "world/effect/EffectPool.h"

namespace {

using dori::kOverlayLayer;
using dori::kMessageLayer;
using dori::kBlack;
constexpr int kMapFadeInFrames = 10;
constexpr float kMapGuideDepth = 5000.0f;
// The keys of the map: the directions in the order they are tried, then the buttons.
constexpr int kDirectionKeys[worldmap::kDirections] = {0, 3, 1, 2};
// This key opens the system menu just as the pause key does.
constexpr int kZKey = 7;
constexpr int kLeaderboardKey = 9;
using dori::kSoundDecide;
using dori::kSoundCursor;
constexpr int kSoundPause = 4;
// The camera keeps the 1280 x 720 view inside the map; the second stick
// looks ahead by up to these distances.
constexpr float kViewWidth = 1280.0f;
constexpr float kViewHeight = 720.0f;
constexpr float kStickRange = 1000.0f;
// The look-ahead at full tilt, in map pixels. An axis of 750 is half the share, so it moves the
// view 704 pixels sideways.
constexpr float kStickLookX = 1408.0f;
constexpr float kStickLookY = 1688.0f;
constexpr float kScreenHalf = 640.0f;

using dori::Pressed;

// A second-stick axis as the share of the look-ahead: nothing inside half the range.
float LookShare(float axis) {
  // The share starts from 0 at the threshold so the view does not jump: 500 gives 0, 750 gives
  // 0.5, 1000 gives 1, and -750 gives -0.5.
  const float v = axis / kStickRange;
  if (v >= 0.5f) return (v - 0.5f) * 2.0f;
  if (v <= -0.5f) return (v + 0.5f) * 2.0f;
  return 0.0f;
}

}  // namespace

CDoriNewStageSelect::CDoriNewStageSelect() {
  // A list of another size is refused with its log line; the defaults stay empty then.
  resultList_.LoadChecked(tagCscvResultList::kFileName, tagCscvResultList::kRecordSize,
                          tagCscvResultList::kStructTag);
  // The saved cursor has to be read before PickResultRow, which looks the row up by cursor_.
  // Without a save the cursor keeps its initial value.
  if (const SaveData* save = Save()) cursor_ = worldmap::SavedCursor(*save);
  PickResultRow();
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->CreateTex(kMapTextureSlot, kMapPicture);
  EffectClearAll();
  root_ = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  if (root_ != nullptr) {
    root_->State().hud = 0;
    // The saved hero is restored before the pointer is taken, so hero_ refers to what the root
    // holds afterwards. The root's state keeps that pointer too, and the destructor here does not
    // release it.
    root_->RestoreSavedDori();
    hero_ = root_->State().ownHero;
  }
  if (hero_ != nullptr) hero_->SetDirection(kFacingDown);
}

CDoriNewStageSelect::~CDoriNewStageSelect() {
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->ReleaseSlot(kMapTextureSlot, true);
}

SaveData* CDoriNewStageSelect::Save() const {
  // The pointer leads into the global object's own progress, so writes through it change the live
  // save data. It is null without that object, and callers must test it.
  Global* global = Global::Existing();
  return global != nullptr ? &global->Progress() : nullptr;
}

const tagCscvMapSetting* CDoriNewStageSelect::StageRow(int32_t stage) const { return worldmap::StageRow(stages_, stage); }

void CDoriNewStageSelect::PickResultRow() {
  // When no row is found the result is blanked, so the previous stage's values do not linger.
  if (!PickDoriResultRow(resultList_, cursor_, &resultRow_)) resultRow_ = tagCscvResultList{};
}

int CDoriNewStageSelect::Init(int, const char*) {
  // UpdateMap is held back until this fade has ended, so the player cannot walk off during it.
  CPostSeq::SetFade(kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), kMapFadeInFrames);
  SetupMap();
  PlayBGM(kMusic);
  mode_ = kMapControl;
  walking_ = false;
  FillStageInfo();
  // Update takes a null info_ to mean that Init has not run, so these panels must all exist before
  // the first frame is handled.
  info_ = std::make_unique<StageBaseInfo>();
  systemMenu_ = std::make_unique<StageSystemMenu>();
  ready_ = std::make_unique<ReadyStage>();
  guide_ = std::make_unique<OperateExpl>(kGuideKind, kMapGuideDepth);
  SetPresenceRow(kPresenceWalking);
  return 0;
}

void CDoriNewStageSelect::SetupMap() {
  // The table belongs to the root and is only pointed to. It must be set before GetWalkerPos
  // below, which reads the stage's row from it.
  stages_ = root_ != nullptr ? &root_->StageTable() : nullptr;
  stageCount_ = worldmap::kStageCount;
  walker_.Reset();
  walker_.SetPosVec(GetWalkerPos(cursor_));
  if (root_ != nullptr) root_->ClearMessageWindow();
  // The camera follows the walker, so it is placed last, once the walker stands on the saved
  // stage.
  UpdateCamera();
}

uint32_t CDoriNewStageSelect::GetRouteMask() const {
  const tagCscvMapSetting* row = StageRow(cursor_);
  // A missing row counts as a stage without routes, and UpdateMap then skips the direction keys.
  return row != nullptr ? worldmap::RouteMask(row->routes) : 0;
}

int32_t CDoriNewStageSelect::GetRouteTarget(char letter) const {
  const tagCscvMapSetting* row = StageRow(cursor_);
  // -1 stands for no target, as it does in MoveTarget.
  return row != nullptr ? worldmap::RouteTarget(row->routes, letter) : -1;
}

Vec2 CDoriNewStageSelect::GetWalkerPos(int32_t stage) const {
  const tagCscvMapSetting* row = StageRow(stage);
  // A stage without a row puts the walker at the default point of Vec2.
  return row != nullptr ? worldmap::MapPoint(row->mapPosition) : Vec2{};
}

int32_t CDoriNewStageSelect::MoveTarget(int direction) const {
  const SaveData* save = Save();
  return save != nullptr ? worldmap::MoveTarget(stages_, *save, cursor_, direction) : -1;
}

int CDoriNewStageSelect::Update() {
  stageCount_ = worldmap::kStageCount;
  switch (mode_) {
    case kMapControl:
      if (!CPostSeq::FadeRunning()) UpdateMap();
      break;
    case kWalking:
      UpdateWalking();
      break;
    default:
      UpdatePanel();
      break;
  }
  // The panels come with Init; a layer never updates a scene before it.
  if (info_ == nullptr) return 0;
  // The order matters: the walker moves first, the camera follows it, and the hero's place and
  // KeepInfoAway use the positions of this same frame.
  walker_.Update();
  UpdateCamera();
  FillStageInfo();
  info_->UpdateSlide();
  // The hero is set up and to the left of the walker's point: a walker at 400, 300 puts the hero
  // at 384, 268.
  if (hero_ != nullptr) hero_->SetPos(walker_.x - 16.0f, walker_.y - 32.0f);
  // OpenPanel has closed the information box, so it is not moved about while a panel is up.
  if (mode_ != kPanel) KeepInfoAway();
  return 0;
}

void CDoriNewStageSelect::UpdateMap() {
  if (GetRouteMask() != 0) {
    // The first held direction in the key order decides. If it leads nowhere, the others are not
    // tried, but the buttons below still are.
    for (int d = 0; d < worldmap::kDirections; ++d) {
      if (!CGeneralWindow::Repeated(kDirectionKeys[d])) continue;
      const int32_t target = MoveTarget(d);
      if (target < 0) break;
      cursor_ = (target + worldmap::kStageCount) % worldmap::kStageCount;
      walker_.MoveToVec(GetWalkerPos(target), kHopFrames);
      // The new stage is saved as the hop begins, not on arrival, so leaving in mid-hop keeps the
      // target.
      if (SaveData* save = Save()) worldmap::StoreCursor(*save, target);
      if (hero_ != nullptr) hero_->SetDirection(d);
      // This reads cursor_, so it must follow the change above.
      PickResultRow();
      PlaySE(kSoundCursor);
      mode_ = kWalking;
      walking_ = true;
      // No button is looked at in the frame a hop starts, so a panel cannot open over a walking
      // hero.
      return;
    }
  }
  // With no hop under way the hero turns back to face the player.
  if (!walker_.IsMoving() && hero_ != nullptr) hero_->SetDirection(kFacingDown);
  if (Pressed(logical_key::kPause) || Pressed(kZKey)) {
    PlaySE(kSoundPause);
    OpenPanel(kSystemMenu);
    systemMenu_->Open(cursor_);
  } else if (Pressed(logical_key::kDecide)) {
    PlaySE(kSoundDecide);
    const SaveData* save = Save();
    // The index is checked against the table size before the record is read, and stages beyond it
    // count as not cleared. Hard mode uses the second row of records.
    const bool cleared = save != nullptr && cursor_ < SaveData::kBestRecords &&
                         save->bestRecords[save->hard_mode != 0 ? 1 : 0][cursor_].set != 0;
    ready_->Open(cleared, cursor_);
    OpenPanel(kReadyPanel);
  } else if (Pressed(kLeaderboardKey)) {
    PlaySE(kSoundDecide);
    // The leaderboards are a scene on the overlay layer, not a panel of this class. The mode is
    // set directly instead of through OpenPanel, so the information box and the guide keep their
    // state.
    mode_ = kPanel;
    panelKind_ = kLeaderboards;
    scenes::EmptyLayer(kMessageLayer);
    scenes::RequestScene(kOverlayLayer, kLeaderboardSceneId, cursor_);
  }
}

void CDoriNewStageSelect::OpenPanel(int32_t kind) {
  mode_ = kPanel;
  panelKind_ = kind;
  info_->Close();
  // Only the guide's kind changes; its mode is handed back as it was. ClosePanel does the reverse.
  guide_->SetKind(kPanelGuideKind, guide_->Mode());
}

void CDoriNewStageSelect::UpdateWalking() {
  // The walker is advanced later in Update, so the end of a hop is noticed one frame after it, and
  // the keys are read again the frame after that.
  walking_ = walker_.IsMoving();
  if (!walking_) mode_ = kMapControl;
}

void CDoriNewStageSelect::UpdatePanel() {
  switch (panelKind_) {
    case kReadyPanel: {
      OnReadyStageUpdate();
      const int32_t result = ready_->Update();
      if (result == ReadyStage::kStatus) {
        if (hero_ != nullptr) hero_->OpenStatusWindow(cursor_);
        // The mode stays kPanel and only the kind changes, so from the next frame the map waits
        // for the hero's status window to go.
        panelKind_ = kStatusWindow;
        guide_->Clear();
      } else if (result == ReadyStage::kStartWithGhost || result == ReadyStage::kStartWithoutGhost) {
        // The choice is stored because StartChosenStage takes no argument and reads it from the
        // field.
        startWithGhost_ = result == ReadyStage::kStartWithGhost;
        ClosePanel();
        StartChosenStage();
      } else if (result == ReadyStage::kBackedOut) {
        ClosePanel();
      }
      break;
    }
    case kSystemMenu:
      OnSystemMenuUpdate();
      if (!systemMenu_->Update()) ClosePanel();
      break;
    case kStatusWindow:
      // The status window is the hero's, so its pointer becoming null is the sign that it has
      // closed. With no hero the map takes over again at once.
      if (hero_ == nullptr || hero_->statusWindow == nullptr) ClosePanel();
      break;
    default:
      // This ends the leaderboards without ClosePanel, matching the way they were opened.
      if (!scenes::LayerHolds(kOverlayLayer, kLeaderboardSceneId)) mode_ = kMapControl;
      break;
  }
}

void CDoriNewStageSelect::ClosePanel() {
  guide_->SetKind(kGuideKind, guide_->Mode());
  info_->Open();
  mode_ = kMapControl;
}

void CDoriNewStageSelect::StartChosenStage() {
  // The equipment is saved before the field is requested and the stage started.
  if (root_ != nullptr) root_->SaveEquipment();
  scenes::RequestSubScene(kFieldSceneId, 0, "");
  if (root_ != nullptr) root_->StartStageById(cursor_, 1, startWithGhost_ ? 1 : 0);
}

void CDoriNewStageSelect::UpdateCamera() {
  float lookX = 0.0f;
  float lookY = 0.0f;
  // The stick is ignored during a fade, so the view rests on the walker then.
  if (!CPostSeq::FadeRunning()) {
    const CWin32Input& input = CWin32Input::Instance();
    const float ax = input.GetRightX();
    const float ay = input.GetRightY();
    const float half = kStickRange / 2.0f;
    if (ax >= half || ax <= -half || ay >= half || ay <= -half) {
      lookX = LookShare(ax) * kStickLookX;
      lookY = LookShare(ay) * kStickLookY;
    }
  }
  // The offset is limited to the map size less the view, so near an edge the walker moves off his
  // usual screen place, and looking ahead stops at the border.
  camera_.x = std::clamp(walker_.x - kWalkerScreenX + lookX, 0.0f, worldmap::kMapSize - kViewWidth);
  camera_.y = std::clamp(walker_.y - kWalkerScreenY + lookY, 0.0f, worldmap::kMapSize - kViewHeight);
  if (CWin32Graphics* graphics = CWin32Graphics::Instance()) graphics->SetCameraOffset(camera_.x, camera_.y);
}

void CDoriNewStageSelect::KeepInfoAway() {
  const float screenX = walker_.x - camera_.x;
  // The box is crowded when the walker is on its half of the screen: at x 700 a box on the right
  // must turn and one on the left may stay. Exactly 640 counts as the left half.
  const bool crowded = info_->rightSide ? screenX > kScreenHalf : screenX <= kScreenHalf;
  // A turn already asked for is left to finish; asking again each frame would repeat the request
  // while the walker is still on that side.
  if (crowded && !info_->turnRequest) info_->Turn();
}
