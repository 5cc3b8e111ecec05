// The hero mode's stand-in world map and field.
#include "tests/support/DoriPlaceholderScenes.h"

#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "world/chars/CCharDori.h"

namespace hgtest {
namespace {

CDoriZemra* Root() { return dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find()); }

bool Online() {
  const Global* global = Global::Existing();
  return global != nullptr && global->IsNetPlay();
}

}  // namespace

int PlaceholderWorldMap::Update() {
  CDoriZemra* root = Root();
  if (chosen_ || root == nullptr) return 0;
  chosen_ = true;
  root->StartStageById(kStage, 1, 0);
  scenes::RequestSubScene(PlaceholderField::kSceneId, 0, "");
  return 0;
}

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

void RegisterPlaceholderWorldMap() { RegisterSceneClass<PlaceholderWorldMap>(PlaceholderWorldMap::kSceneId); }

void RegisterDoriPlaceholderScenes() {
  RegisterPlaceholderWorldMap();
  RegisterSceneClass<PlaceholderField>(PlaceholderField::kSceneId);
}

}  // namespace hgtest
