// The princess mode's scene bindings.
#include "modes/princess/PrincessSceneClasses.h"

#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/entry/CPrincessEntry.h"
#include "modes/princess/entry/CPrincessMenu.h"
#include "modes/princess/entry/CPrincessOpening.h"
#include "modes/princess/events/CPrincessEnding.h"
#include "modes/princess/events/CPrincessPostEvent.h"
#include "modes/princess/events/CPrincessPreEvent.h"
#include "modes/princess/gameover/CPrincessGameOver.h"
#include "modes/princess/result/CPrincessResult.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/select/CPrincessStageSelect.h"
#include "modes/princess/total/CPrincessTotalResult.h"
#include "runtime/scene/SceneFactory.h"

// Ties the princess mode's scene classes to their scene ids in the scene factory. The bindings are
// made unconditionally in one call, with the root first, and each takes its id from the class's
// own kSceneId, so the number is not repeated here. A scene added to the mode needs its header
// above and a line of its own below.
void RegisterPrincessSceneClasses() {
  RegisterSceneClass<CPrincessZemra>(CPrincessZemra::kSceneId);
  RegisterSceneClass<CPrincessMenu>(CPrincessMenu::kSceneId);
  RegisterSceneClass<CPrincessEntry>(CPrincessEntry::kSceneId);
  RegisterSceneClass<CPrincessOpening>(CPrincessOpening::kSceneId);
  RegisterSceneClass<CPrincessStageSelect>(CPrincessStageSelect::kSceneId);
  // The battle is bound like the menu and story scenes; nothing here tests whether another scene
  // was bound before it.
  RegisterSceneClass<CPrincessBattle>(CPrincessBattle::kSceneId);
  RegisterSceneClass<CPrincessResult>(CPrincessResult::kSceneId);
  RegisterSceneClass<CPrincessPreEvent>(CPrincessPreEvent::kSceneId);
  RegisterSceneClass<CPrincessPostEvent>(CPrincessPostEvent::kSceneId);
  RegisterSceneClass<CPrincessEnding>(CPrincessEnding::kSceneId);
  RegisterSceneClass<CPrincessGameOver>(CPrincessGameOver::kSceneId);
  RegisterSceneClass<CPrincessTotalResult>(CPrincessTotalResult::kSceneId);
}
