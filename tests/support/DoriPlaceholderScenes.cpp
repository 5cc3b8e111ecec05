// The hero mode's stand-in field.
#include "tests/support/DoriPlaceholderScenes.h"

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/scene/SceneFactory.h"
#include "world/chars/CCharDori.h"

namespace hgtest {
namespace {

CDoriZemra* Root() { return dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find()); }

bool Online() {
  const Global* global = Global::Existing();
  return global != nullptr && global->IsNetPlay();
}

}  // namespace

int PlaceholderField::Init(int enterReason, const char*) {
  reason = enterReason;
  CDoriZemra* root = Root();
  if (root == nullptr) return 0;
  CGameTimer& timer = root->QuestTimer();
  constexpr int32_t kPlayFlags = CDoriZemra::kFieldActive | CDoriZemra::kPauseAllowed;
  switch (enterReason) {
    case 0:
    case 1:
      root->PrepareWindows();
      timer.running2 = 1;
      // Online, `running` stays 0 and SetQuestFlags gets false, though `running2` starts either
      // way; reason 8 makes no such distinction.
      timer.running = Online() ? 0 : 1;
      root->SetQuestFlags(kPlayFlags, !Online());
      break;
    case CDoriZemra::kFieldRespawn:
      root->PlayStageMusic();
      if (CCharDori* hero = root->State().ownHero) *hero->GetHpPtr() = kRespawnHp;
      break;
    case 8:
      timer.running = 1;
      root->SetQuestFlags(kPlayFlags, true);
      break;
    default:
      break;
  }
  return 0;
}

void RegisterDoriPlaceholderScenes() { RegisterSceneClass<PlaceholderField>(PlaceholderField::kSceneId); }

}  // namespace hgtest
