// The evil-lord mode's scene bindings.
#include "modes/evillord/EvilLordSceneClasses.h"

#include "modes/evillord/battle/CSatanBattle.h"
#include "modes/evillord/debug/CSatanDebugStageSelect.h"
#include "modes/evillord/gameover/CSatanGameOver.h"
#include "modes/evillord/naming/CSatanNaming.h"
#include "modes/evillord/result/CSatanResult.h"
#include "modes/evillord/result/CSatanTotalResult.h"
#include "modes/evillord/retry/CSatanRetry.h"
#include "modes/evillord/root/CSatanZemra.h"
#include "modes/evillord/select/CSatanStageSelect.h"
#include "modes/evillord/stageevent/CSatanStageEvent.h"
#include "runtime/scene/SceneFactory.h"

// Pairs each scene class of the mode with the kSceneId the class itself declares, so a changed id
// needs no edit here, while a new scene class needs its own include and its own line. The calls
// share no state in this function and pass nothing to one another.
void RegisterEvilLordSceneClasses() {
  RegisterSceneClass<CSatanZemra>(CSatanZemra::kSceneId);
  RegisterSceneClass<CSatanNaming>(CSatanNaming::kSceneId);
  RegisterSceneClass<CSatanDebugStageSelect>(CSatanDebugStageSelect::kSceneId);
  RegisterSceneClass<CSatanStageEvent>(CSatanStageEvent::kSceneId);
  // The id bound here is 51, the same constant CSatanBattle::Running compares with layer 2's
  // current scene, so both follow if it changes.
  RegisterSceneClass<CSatanBattle>(CSatanBattle::kSceneId);
  RegisterSceneClass<CSatanResult>(CSatanResult::kSceneId);
  RegisterSceneClass<CSatanGameOver>(CSatanGameOver::kSceneId);
  RegisterSceneClass<CSatanRetry>(CSatanRetry::kSceneId);
  RegisterSceneClass<CSatanStageSelect>(CSatanStageSelect::kSceneId);
  RegisterSceneClass<CSatanTotalResult>(CSatanTotalResult::kSceneId);
}
