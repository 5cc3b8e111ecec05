// The evil-lord naming scene: the keyboard with the evil lord's picture, the save after the name is entered, and the way into the first battle.
#include "modes/evillord/naming/CSatanNaming.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "modes/evillord/root/CSatanZemra.h"
#include "modes/evillord/root/SatanSceneFlow.h"
#include "runtime/Global.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/CNameEntry.h"

CSatanNaming::CSatanNaming() : CSatanNaming(CSatanZemra::kOwnerId, kPictureTexture, true) {
  root_ = CSatanZemra::Running();
}

CSatanNaming::CSatanNaming(uint32_t pictureOwner, int32_t pictureTexture, bool smallLayout)
    : pictureOwner_(pictureOwner), pictureTexture_(pictureTexture), keyboard_(std::make_unique<CNameEntry>(true)) {
  if (Global* global = Global::Existing(); global != nullptr && smallLayout) global->SetSmallLayout();
}

CSatanNaming::~CSatanNaming() {
  keyboard_->Release();
  DeleteDrawTex(picture_);
}

int CSatanNaming::Init(int, const char*) {
  picture_ = CreateDrawTexEx(kPictureGroup, pictureOwner_, pictureTexture_);
  if (picture_ != nullptr) {
    picture_->SetSrcRect(kPictureU, kPictureV, kPictureSize, kPictureSize);
    picture_->SetDestRect(0.0f, 0.0f, kPictureSize, kPictureSize);
    picture_->packet.scaleX = kPictureScale;
    picture_->packet.scaleY = kPictureScale;
  }
  // The stored name may fill its field without an end.
  std::string name;
  if (Global* global = Global::Existing()) {
    const char* stored = NameField(global->Progress());
    name.assign(stored, strnlen(stored, SaveData::kNameSize));
  }
  keyboard_->Init(picture_, name.c_str());
  state_ = kEntering;
  scenes::FadeFromBlack(kFadeFrames);
  return 0;
}

int CSatanNaming::Exit() {
  DeleteDrawTex(picture_);
  return 0;
}

int CSatanNaming::Update() {
  if (CPostSeq::FadeRunning()) return 0;
  switch (state_) {
    case kEntering:
      if (keyboard_->Update() == CNameEntry::kFinished) NameEntered();
      break;
    case kSaving:
      // The autosave dialog holds the battle back until it has left.
      if (scenes::LayerHolds(satanflow::kOverlayLayer, satanflow::kAutoSaveSceneId)) break;
      scenes::FadeToBlack(kFadeFrames);
      state_ = kLeaving;
      break;
    default:
      Leave();
      break;
  }
  return 0;
}

void CSatanNaming::NameEntered() {
  if (Global* global = Global::Existing()) {
    SaveData& save = global->Progress();
    FirstStart(save);
    // A name too long for the field leaves the stored one as it was.
    const char* name = keyboard_->Name();
    if (strnlen(name, SaveData::kNameSize) < SaveData::kNameSize) {
      std::snprintf(NameField(save), SaveData::kNameSize, "%s", name);
    }
  }
  ResetRoot();
  scenes::EmptyLayer(satanflow::kMessageLayer);
  scenes::RequestScene(satanflow::kOverlayLayer, satanflow::kAutoSaveSceneId);
  state_ = kSaving;
}

char* CSatanNaming::NameField(SaveData& save) { return save.satanName; }

void CSatanNaming::FirstStart(SaveData& save) {
  if (save.satanPlayed == 0) save.satanPlayed = 1;
}

void CSatanNaming::ResetRoot() {
  if (root_ != nullptr) root_->currentStage = root_->StageRow(0);
}

void CSatanNaming::Leave() {
  // Without a stage there is no battle to start: the player goes back to the mode select.
  if (root_ == nullptr || root_->currentStage == nullptr) {
    satanflow::ReturnToModeSelect();
    return;
  }
  scenes::RequestSubScene(satanflow::kBattleSceneId, 0, "");
}

int CSatanNaming::Draw() {
  keyboard_->Draw();
  return 0;
}
