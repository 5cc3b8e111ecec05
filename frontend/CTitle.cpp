// The press-start title: a fresh game state, the logo and the blinking prompt, then the save dialog and the start menu.
#include "frontend/CTitle.h"

#include <cstring>

#include "frontend/CStartMenu.h"
#include "frontend/CTitleControl.h"
#include "frontend/DoriZemraLoadData.h"
#include "frontend/TitleMenuParts.h"
#include "platform/input/CWin32Input.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/PendingAchievements.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/text/TextTable.h"

namespace {

constexpr int kSaveDialogScene = 99;
constexpr int kDialogLayer = 3;

// The first five key-wait updates look at no key, so a key still held from
// the boot sequence does not skip the title.
constexpr int kKeyWaitUpdates = 5;
constexpr int kPromptPeriod = 80;
constexpr int kPromptShown = 60;
constexpr float kPromptY = 512.0f;
constexpr int kTitleFadeFrames = 180;
constexpr int kWhiteFadeFrames = 30;
constexpr int kDecideSound = 0;
// "＞" in the game's text encoding.
constexpr const char* kMark = "\x81\x84";

enum TextSlotUse : int { kPromptSlot = 0, kText1Slot = 1, kText2Slot = 2, kMarkSlot = 3 };

// A layer without a scene yet, or emptied; also before the game has layers.
bool LayerIdle(int layer) {
  return scenes::Layers() == nullptr || scenes::LayerHolds(layer, 0) || scenes::LayerHolds(layer, kSceneEmpty);
}

}  // namespace

CTitle::CTitle() : titleControl_(titlemenu::TakeTitleHost()) {}

int CTitle::Init(int, const char*) {
  ClearPendingAchievements();

  SetTextSlot(0, GetTextById(0), kPromptSlot, 0, 0.0f, 0);
  SetTextSlotF(GetTextById(1), 0, kText1Slot, 0.0f, 0);
  SetTextSlotF(GetTextById(2), 0, kText2Slot, 0.0f, 0);
  SetTextSlotF(kMark, 0, kMarkSlot, 0.0f, 0);

  // A fresh game: the save dialog loads the stored one into the empty block.
  Global* global = Global::GetInstance();
  SaveData& save = global->Progress();
  std::memset(save.Bytes(), 0, SaveData::kSize);
  global->SetBGMVolume(Global::kDefaultVolume);
  global->SetSEVolume(Global::kDefaultVolume);
  if (global->fontDevice != nullptr) global->fontDevice->InitDefaultNames();
  CWin32Input::Instance().ResetKeyLayout();
  global->save.StoreKeyConfig(Global::LiveKeyConfig());

  g_loadedMode = kLoadedNone;
  scenes::FadeFromBlack(kTitleFadeFrames);
  PlayBGM("BGM_TITLE");
  return 0;
}

int CTitle::Exit() { return 0; }

int CTitle::Update() {
  if (CPostSeq::FadeRunning()) return 0;
  switch (state_) {
    case kShowLogo:
      logoShown_ = true;
      CPostSeq::SetFade(0xFFFFFFFFu, CPostSeq::kFadeIn, CPostSeq::Current(), kWhiteFadeFrames);
      state_ = kStartKeyWait;
      break;
    case kStartKeyWait:
      keyWait_ = 0;
      state_ = kKeyWait;
      [[fallthrough]];
    case kKeyWait:
      CheckStartKey();
      break;
    case kKeyPressed:
      state_ = kOpenDialog;
      break;
    case kOpenDialog:
      scenes::EmptyLayer(titlemenu::kMessageLayer);
      scenes::RequestScene(kDialogLayer, kSaveDialogScene);
      state_ = kDialogOpen;
      break;
    case kDialogOpen:
      if (!scenes::LayerHolds(kDialogLayer, kSaveDialogScene)) RequestNextScene();
      break;
    case kOverlayWait:
      // The save dialog follows the overlay without a key press.
      if (LayerIdle(kDialogLayer)) state_ = kKeyPressed;
      break;
    default:
      break;
  }
  return 0;
}

void CTitle::CheckStartKey() {
  if (keyWait_ < kKeyWaitUpdates) {
    ++keyWait_;
    // An overlay such as the log-on notice is up: wait for it to close.
    if (!LayerIdle(kDialogLayer)) state_ = kOverlayWait;
    return;
  }
  CWin32Input& input = CWin32Input::Instance();
  if (input.AnyKey() || input.AnyPad()) {
    PlaySE(kDecideSound);
    state_ = kKeyPressed;
  }
}

void CTitle::RequestNextScene() {
  if (CPostSeq::FadeRunning()) return;
  scenes::EmptyLayer(kDialogLayer);
  scenes::EmptyLayer(titlemenu::kMessageLayer);
  // The first pass goes through the hero loading scene, so the common packs
  // are resident before any menu runs; it then opens the start menu itself.
  if (g_modeDataLoadedOnce) {
    scenes::RequestScene(2, CStartMenu::kSceneId);
  } else {
    scenes::RequestScene(2, DoriZemraLoadData::kSceneId, CStartMenu::kSceneId);
  }
}

int CTitle::Draw() {
  // Layer 1 may get a new host while the title stays: look it up again.
  titleControl_ = titlemenu::CurrentTitleHost();
  if (logoShown_ && titleControl_ != nullptr) {
    titleControl_->DrawLogo();
    titleControl_->DrawBottomLine();
  }
  if (CPostSeq::FadeRunning()) return 0;
  const bool prompting = state_ == kShowLogo || state_ == kKeyWait || state_ == kKeyPressed;
  if (prompting && frameCount % kPromptPeriod < kPromptShown) {
    const float x = (1280.0f - static_cast<float>(GetTextSlotWidth(kPromptSlot))) / 2.0f;
    DrawTextSlot2D(kPromptSlot, x, kPromptY, 1.0f, 0xFFFFFFFFu);
  }
  return 0;
}
