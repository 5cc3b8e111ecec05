// The princess's name entry: the keyboard and her picture, the name stored, the autosave waited for, the fade-out.
#include "modes/princess/entry/CPrincessNaming.h"

#include <string>

#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessSceneFlow.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/services/ServiceWrappers.h"
#include "runtime/ui/system/CNameEntry.h"
#include "runtime/ui/system/NameEntryPicture.h"

// Runs the name entry as steps held in step_: Update drives the keyboard until it finishes,
// NameConfirmed then stores the name and requests the autosave, and StartQuickFadeOut gets the
// address of step_ so that it can move it past kSaving. The picture is made here, handed to the
// keyboard, and deleted by the destructor.
CPrincessNaming::CPrincessNaming() : keyboard_(std::make_unique<CNameEntry>(true)) {
  EnterPrincessRegistry(&PrincessRegistry::naming, this);
  picture_ = nameentrypicture::Create(CPrincessZemra::kOwnerId, kPictureTexture);
  Global* global = Global::Existing();
  const std::string name = global != nullptr ? nameentrypicture::StoredName(global->Progress().princessName) : "";
  keyboard_->Init(picture_, name.c_str());
  princessflow::FadeIn();
}

CPrincessNaming::~CPrincessNaming() {
  // The keyboard was given picture_ in Init, so it is released before the picture is deleted.
  keyboard_->Release();
  DeleteDrawTex(picture_);
  LeavePrincessRegistry(&PrincessRegistry::naming, this);
}

bool CPrincessNaming::Update() {
  // This also holds back the final true, so a caller never leaves in the middle of a fade.
  if (CPostSeq::FadeRunning()) return false;
  switch (step_) {
    case kEntering:
      if (keyboard_->Update() == CNameEntry::kFinished) NameConfirmed();
      return false;
    case kSaving:
      // Waits while the autosave dialog runs, then fades out and moves on.
      StartQuickFadeOut(&step_);
      return false;
    default:
      return true;
  }
}

void CPrincessNaming::NameConfirmed() {
  // The name goes into the progress before the autosave is requested, so the save can include it.
  if (Global* global = Global::Existing()) nameentrypicture::StoreName(global->Progress().princessName, keyboard_->Name());
  scenes::EmptyLayer(kMessageLayer);
  scenes::RequestScene(kAutoSaveLayer, kAutoSaveSceneId);
  step_ = kSaving;
}
