// The princess mode's scene bindings.
#include "modes/princess/PrincessSceneClasses.h"

#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/gameover/CPrincessGameOver.h"
#include "modes/princess/result/CPrincessResult.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/select/CPrincessStageSelect.h"
#include "modes/princess/total/CPrincessTotalResult.h"
#include "runtime/scene/SceneFactory.h"

// The mode is entered through its menu: until the menu is bound nothing of it is.
void RegisterPrincessSceneClasses() {
  if (!IsSceneBound(CPrincessZemra::kMenuSceneId)) return;
  RegisterSceneClass<CPrincessZemra>(CPrincessZemra::kSceneId);
  RegisterSceneClass<CPrincessStageSelect>(CPrincessStageSelect::kSceneId);
  RegisterSceneClass<CPrincessBattle>(CPrincessBattle::kSceneId);
  RegisterSceneClass<CPrincessGameOver>(CPrincessGameOver::kSceneId);
  RegisterSceneClass<CPrincessTotalResult>(CPrincessTotalResult::kSceneId);
  RegisterSceneClass<CPrincessResult>(CPrincessResult::kSceneId);
}
