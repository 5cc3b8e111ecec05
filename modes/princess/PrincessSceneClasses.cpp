// The princess mode's scene bindings.
#include "modes/princess/PrincessSceneClasses.h"

#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/entry/CPrincessEntry.h"
#include "modes/princess/entry/CPrincessMenu.h"
#include "modes/princess/entry/CPrincessOpening.h"
#include "modes/princess/events/CPrincessEnding.h"
#include "modes/princess/events/CPrincessPostEvent.h"
#include "modes/princess/events/CPrincessPreEvent.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/scene/SceneFactory.h"

// The mode is entered through its menu: until the menu is bound nothing of it is.
void RegisterPrincessSceneClasses() {
  RegisterSceneClass<CPrincessMenu>(CPrincessMenu::kSceneId);
  RegisterSceneClass<CPrincessEntry>(CPrincessEntry::kSceneId);
  RegisterSceneClass<CPrincessOpening>(CPrincessOpening::kSceneId);
  RegisterSceneClass<CPrincessPreEvent>(CPrincessPreEvent::kSceneId);
  RegisterSceneClass<CPrincessPostEvent>(CPrincessPostEvent::kSceneId);
  RegisterSceneClass<CPrincessEnding>(CPrincessEnding::kSceneId);
  if (!IsSceneBound(CPrincessZemra::kMenuSceneId)) return;
  RegisterSceneClass<CPrincessZemra>(CPrincessZemra::kSceneId);
  RegisterSceneClass<CPrincessBattle>(CPrincessBattle::kSceneId);
}
