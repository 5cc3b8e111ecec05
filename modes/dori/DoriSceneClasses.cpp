// The hero mode's scene bindings.
#include "modes/dori/DoriSceneClasses.h"

#include "modes/dori/CDoriZemra.h"
#include "runtime/scene/SceneFactory.h"

namespace {

// The root comes from the counting heap, whose allocation yields null on failure.
CSeqSkeleton* MakeDoriZemra() { return new CDoriZemra(); }

}  // namespace

void RegisterDoriSceneClasses() { RegisterSceneClass(kSceneDoriZemra, &MakeDoriZemra); }
