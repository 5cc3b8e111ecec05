// The hero quest root as the part drawers read it.
#include "world/draw/DrawDoriRoot.h"

#include "world/chars/CCharDori.h"
#include "world/chars/DoriPorts.h"

const CMapChip* HeroCurrentMap() {
  DoriQuestRoot* root = DoriQuestRoot::Find();
  return root != nullptr ? root->CurrentMap() : nullptr;
}

float OwnHeroHeight() {
  DoriQuestRoot* root = DoriQuestRoot::Find();
  if (root == nullptr || root->State().ownHero == nullptr) return 0.0f;
  return root->State().ownHero->GetHeight();
}
