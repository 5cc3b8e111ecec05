// The evil-lord naming scene: the keyboard with the evil lord's picture, the save after the name is entered, and the way into the first battle.
#include "modes/evillord/naming/CSatanNaming.h"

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
#include "runtime/ui/system/NameEntryPicture.h"

// The root is taken after the shared constructor has run and may be null; ResetRoot and Leave both
// test for that.
CSatanNaming::CSatanNaming() : CSatanNaming(CSatanZemra::kOwnerId, kPictureTexture, true) {
  root_ = CSatanZemra::Running();
}

// Only notes the owner and texture here; the picture itself is created in Init.
CSatanNaming::CSatanNaming(uint32_t pictureOwner, int32_t pictureTexture, bool smallLayout)
    : pictureOwner_(pictureOwner), pictureTexture_(pictureTexture), keyboard_(std::make_unique<CNameEntry>(true)) {
  if (Global* global = Global::Existing(); global != nullptr && smallLayout) global->SetSmallLayout();
}

CSatanNaming::~CSatanNaming() {
  keyboard_->Release();
  DeleteDrawTex(picture_);
}

int CSatanNaming::Init(int, const char*) {
  picture_ = nameentrypicture::Create(pictureOwner_, pictureTexture_);
  Global* global = Global::Existing();
  // The name stored earlier is offered for editing, or an empty one when there is no Global.
  const std::string name = global != nullptr ? nameentrypicture::StoredName(NameField(global->Progress())) : "";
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
  // Nothing advances during a fade. This is what makes kLeaving wait: the fade to black starts as
  // that state is set, and Leave runs once it is over.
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

// Runs once the keyboard reports it is finished. The start mark, the name and the stage are all
// set before the autosave scene is requested, so the save comes after the changes it has to hold.
void CSatanNaming::NameEntered() {
  if (Global* global = Global::Existing()) {
    SaveData& save = global->Progress();
    FirstStart(save);
    nameentrypicture::StoreName(NameField(save), keyboard_->Name());
  }
  ResetRoot();
  scenes::EmptyLayer(satanflow::kMessageLayer);
  scenes::RequestScene(satanflow::kOverlayLayer, satanflow::kAutoSaveSceneId);
  state_ = kSaving;
}

// Init reads the name and NameEntered writes it through this one function, so both use the same
// field.
char* CSatanNaming::NameField(SaveData& save) { return save.satanName; }

void CSatanNaming::FirstStart(SaveData& save) {
  // Changes only a 0; a value already there is kept.
  if (save.satanPlayed == 0) save.satanPlayed = 1;
}

void CSatanNaming::ResetRoot() {
  // Goes back to the first stage row, which Leave then checks before it starts the battle.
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
