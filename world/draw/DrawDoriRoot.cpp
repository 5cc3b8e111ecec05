// The hero quest root as the part drawers read it.
#include "world/draw/DrawDoriRoot.h"

#include "world/chars/CCharacterSkeleton.h"
#include "world/chars/DoriPorts.h"

// The own hero is held as the hero class; its height is the skeleton's. Until
// the hero class is part of the build the shadow stands on the ground.
#if __has_include("world/chars/CCharDori.h")
#include "world/chars/CCharDori.h"
#define HG_DRAW_HAS_HERO 1
#endif

const CMapChip* HeroCurrentMap() {
  DoriQuestRoot* root = DoriQuestRoot::Find();
  return root != nullptr ? root->CurrentMap() : nullptr;
}

float OwnHeroHeight() {
#ifdef HG_DRAW_HAS_HERO
  DoriQuestRoot* root = DoriQuestRoot::Find();
  if (root == nullptr || root->State().ownHero == nullptr) return 0.0f;
  CCharacterSkeleton* hero = root->State().ownHero;
  return hero->GetHeight();
#else
  return 0.0f;
#endif
}
