// The princess name entry scene: its naming made, stepped and drawn, and the way on to the opening.
#include "modes/princess/entry/CPrincessEntry.h"

#include "modes/princess/entry/CPrincessNaming.h"
#include "modes/princess/root/PrincessSceneFlow.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/ui/system/CNameEntry.h"

// Owns one naming between Init and Exit and polls it each frame. When the naming's Update returns
// true, the mode is marked as played and the opening scene is requested.
CPrincessEntry::CPrincessEntry() { princessflow::FadeIn(); }

CPrincessEntry::~CPrincessEntry() = default;

int CPrincessEntry::Init(int, const char*) {
  naming_ = std::make_unique<CPrincessNaming>();
  princessflow::FadeIn();
  return 0;
}

int CPrincessEntry::Exit() {
  naming_.reset();
  return 0;
}

int CPrincessEntry::Update() {
  if (naming_ == nullptr || !naming_->Update()) return 0;
  // Only a mark of 0 is changed, so any other stored value stays; without a Global the opening is
  // still requested.
  if (Global* global = Global::Existing(); global != nullptr && global->Progress().princessPlayed == 0) {
    global->Progress().princessPlayed = 1;
  }
  princessflow::LeaveFor(kOpeningSceneId);
  return 0;
}

int CPrincessEntry::Draw() {
  if (naming_ != nullptr) naming_->Keyboard().Draw();
  return 0;
}
