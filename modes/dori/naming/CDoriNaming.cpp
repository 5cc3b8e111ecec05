// The naming screen: the keyboard with the hero's picture, the save after the name is entered, and the way into the first stage.
#include "modes/dori/naming/CDoriNaming.h"

#include "modes/dori/DoriColours.h"
#include "modes/dori/DoriLayers.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/text/CFontDevice.h"
#include "runtime/ui/system/CNameEntry.h"
#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"
#include "world/draw/CDrawDori.h"

namespace {

using dori::kOverlayLayer;
using dori::kMessageLayer;
constexpr int kHeroNameTag = 0;
constexpr int kFirstStage = 0;
using dori::kBlack;
constexpr int kNamingFadeFrames = 15;
// The hero's figure as the first render target holds it.
constexpr int kPictureGroup = 4;
constexpr int32_t kFirstRenderTarget = -256;
// The look the keyboard shows, facing up.
constexpr int kPictureFacing = 0;
constexpr int32_t kPictureHead = 4;
constexpr int32_t kPictureBody = 2;

// Null when the root, its hero or the hero's drawer is absent, so callers test one pointer.
CDrawDori* HeroDrawer(CDoriZemra* root) {
  CCharDori* hero = root != nullptr ? root->State().ownHero : nullptr;
  return hero != nullptr ? hero->GetDrawDori() : nullptr;
}

CFontDevice* TextDevice() {
  Global* global = Global::Existing();
  return global != nullptr ? global->fontDevice : nullptr;
}

}  // namespace

// The cast gives null when the running root is not a CDoriZemra; the methods check root_ before
// using it, and the keyboard works without it.
CDoriNaming::CDoriNaming()
    : root_(dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find())), keyboard_(std::make_unique<CNameEntry>(false)) {
  if (root_ != nullptr) {
    // No pause and no HUD over the keyboard.
    root_->SetQuestFlags(CDoriZemra::kPauseAllowed, false);
    root_->State().hud = 0;
  }
}

// Restores the pause right and HUD taken away by the constructor. The keyboard was given the
// picture in Init, so it is released before the picture's owner id is.
CDoriNaming::~CDoriNaming() {
  keyboard_->Release();
  if (root_ != nullptr) {
    root_->SetQuestFlags(CDoriZemra::kPauseAllowed, true);
    root_->State().hud = 1;
  }
  heroPicture_ = nullptr;
  ReleaseDrawTex(kPictureOwner);
}

int CDoriNaming::Init(int, const char*) {
  if (CCharDori* hero = root_ != nullptr ? root_->State().ownHero : nullptr) {
    if (CDrawDori* drawer = hero->GetDrawDori()) {
      // The hero is dressed for the portrait first and then redrawn, so that the picture made
      // below shows this look.
      drawer->SetEquipAll(kPictureHead, kPictureFacing, kPictureBody, 0, 0, 0, 0);
    }
    hero->RefreshDraw();
  }
  heroPicture_ = CreateDrawTexEx(kPictureGroup, kPictureOwner, kFirstRenderTarget);
  if (heroPicture_ != nullptr) {
    // Source and destination have the same size, 128 by 160, so the figure is shown unscaled.
    heroPicture_->SetSrcRect(0.0f, 320.0f, 128.0f, 160.0f);
    heroPicture_->SetDestRect(0.0f, 0.0f, 128.0f, 160.0f);
  }
  CFontDevice* device = TextDevice();
  keyboard_->Init(heroPicture_, device != nullptr ? device->GetTagName(kHeroNameTag) : "");
  step_ = kEntering;
  CPostSeq::SetFade(kBlack, CPostSeq::kFadeIn, CPostSeq::Current(), kNamingFadeFrames);
  return 0;
}

int CDoriNaming::Exit() {
  // Clearing the pointer after the delete makes a second Exit harmless.
  delete heroPicture_;
  heroPicture_ = nullptr;
  return 0;
}

// Runs kEntering, kSaving and kLeaving in turn. Nothing happens during a fade, so typing waits for
// the fade-in and the field is requested only after the fade-out.
int CDoriNaming::Update() {
  if (CPostSeq::FadeRunning()) return 0;
  switch (step_) {
    case kEntering:
      if (keyboard_->Update() == CNameEntry::kFinished) {
        NameEntered();
      } else if (CDrawDori* drawer = HeroDrawer(root_)) {
        drawer->Update();
      }
      break;
    case kSaving:
      // The save counts as finished once its scene is gone from the overlay layer.
      if (!scenes::LayerHolds(kOverlayLayer, kAutoSaveSceneId)) {
        CPostSeq::SetFade(kBlack, CPostSeq::kFadeOut, CPostSeq::Current(), kNamingFadeFrames);
        step_ = kLeaving;
      }
      break;
    default:
      // Asked every frame until the field replaces the scene.
      if (root_ != nullptr) root_->QuestTimer().SetRemain(savedLimit_);
      scenes::RequestSubScene(kFieldSceneId, 0, "");
      break;
  }
  return 0;
}

// The order matters: the played mark and name are set and the stage is started before the save
// scene is requested, and the timer's limit is read only after StartStageById.
void CDoriNaming::NameEntered() {
  if (Global* global = Global::Existing()) global->Progress().doriPlayed = 1;
  if (CFontDevice* device = TextDevice()) device->SetTagName(kHeroNameTag, keyboard_->Name());
  if (root_ != nullptr) {
    root_->StartStageById(kFirstStage, 0, 0);
    root_->SaveEquipment();
    // The save is written with the whole limit left, so the time shows unused.
    savedLimit_ = root_->QuestTimer().limit;
    // One above the limit for the duration of the save; the leaving step in Update sets the plain
    // limit again.
    root_->QuestTimer().SetRemain(savedLimit_ + 1);
  }
  scenes::EmptyLayer(kMessageLayer);
  scenes::RequestScene(kOverlayLayer, kAutoSaveSceneId);
  // Moves Update on to watching the save scene, so this method runs once per entered name.
  step_ = kSaving;
}

int CDoriNaming::Draw() {
  keyboard_->Draw();
  return 0;
}
