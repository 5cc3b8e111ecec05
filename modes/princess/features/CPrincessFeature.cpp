// The princess stage feature base: its registration and its request.
#include "modes/princess/features/CPrincessFeature.h"

#include "modes/princess/root/CPrincessZemra.h"

// Links a feature to the running root through its registry, where the free functions look it up on
// each call. Setup only stores a request, which a derived feature acts on later.
CPrincessFeature::CPrincessFeature() {
  EnterPrincessRegistry(&PrincessRegistry::feature, this);
}

CPrincessFeature::~CPrincessFeature() {
  LeavePrincessRegistry(&PrincessRegistry::feature, this);
}

void CPrincessFeature::Setup(const Vec2& position, int32_t mode, float a, float b, float c) {
  requestPos = position;
  requestMode = mode;
  requestA = a;
  requestB = b;
  requestC = c;
  // There is one slot and no queue: a second Setup before the first is consumed overwrites it.
  requested = true;
}

CPrincessFeature* GetPrincessFeature() {
  CPrincessZemra* root = CPrincessZemra::GetCurrent();
  return root != nullptr ? root->registry.feature : nullptr;
}

bool IsPrincessFeatureMoving() {
  const CPrincessFeature* feature = GetPrincessFeature();
  return feature != nullptr && feature->IsMoving();
}
