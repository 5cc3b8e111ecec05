// The evil-lord mode's scene bindings.
#include "modes/evillord/EvilLordSceneClasses.h"

#include "modes/evillord/result/CSatanResult.h"
#include "modes/evillord/result/CSatanTotalResult.h"
#include "modes/evillord/select/CSatanStageSelect.h"
#include "runtime/scene/SceneFactory.h"

void RegisterEvilLordSceneClasses() {
  RegisterSceneClass<CSatanResult>(CSatanResult::kSceneId);
  RegisterSceneClass<CSatanStageSelect>(CSatanStageSelect::kSceneId);
  RegisterSceneClass<CSatanTotalResult>(CSatanTotalResult::kSceneId);
}
