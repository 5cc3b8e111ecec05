// A stand-in for the princess mode's menu (scene 66): it plays the mode's opening script and, once the opening has set its flag, asks for the battle.
#pragma once

#include <memory>

#include "modes/princess/battle/PrincessScriptStage.h"
#include "runtime/scene/CSeqSkeleton.h"

namespace hgtest {

class PrincessPlaceholderMenu : public CSeqSkeleton {
 public:
  static constexpr int kSceneId = 66;
  static constexpr const char* kOpeningLabel = "Opening";
  // The flag the sample opening sets once decide closes its message.
  static constexpr int kOpenedFlag = 10;
  static constexpr int kFadeInFrames = 10;
  // The stage the opening leads to (the first unless a test picks another).
  static inline int stageToStart = 0;

  int Init(int requestInt, const char* requestText) override;
  int Exit() override;
  int Update() override;
  int Draw() override;

  PrincessScriptStage* Scripts() const { return scripts_.get(); }
  bool openingStarted = false;
  bool battleAsked = false;

 private:
  void StartTheModeOnce();

  std::unique_ptr<PrincessScriptStage> scripts_;
};

// Binds the stand-in to the menu's id, then the mode's own scenes (which wait
// for the menu); ForgetSceneBindings undoes it.
void RegisterPrincessPlaceholderScenes();

}  // namespace hgtest
