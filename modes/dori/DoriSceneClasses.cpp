// The hero mode's scene bindings, and the services it gives the characters.
#include "modes/dori/DoriSceneClasses.h"

#include "modes/dori/CDoriStatusWindow.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/battle/CDoriDungeon.h"
#include "modes/dori/caravan/CDoriCaravan.h"
#include "modes/dori/ending/CDoriEnding.h"
#include "modes/dori/ending/CDoriTotalResult.h"
#include "modes/dori/field/CDoriField.h"
#include "modes/dori/naming/CDoriNaming.h"
#include "modes/dori/naming/CDoriStageSelect.h"
#include "modes/dori/gameover/CDoriGameOver.h"
#include "modes/dori/map/CDoriNewStageSelect.h"
#include "modes/dori/result/CDoriResult.h"
#include "modes/dori/result/CDoriStats.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/telop/CTelop.h"
#include "modes/dori/town/CDoriTown.h"
#include "runtime/scene/SceneFactory.h"
#include "world/chars/DoriPorts.h"

namespace {

// The root comes from the counting heap, whose allocation yields null on failure.
CSeqSkeleton* MakeDoriZemra() { return new CDoriZemra(); }
// Each maker returns a newly built scene as a CSeqSkeleton pointer, which gives them all one
// signature whatever the scene class is.
CSeqSkeleton* MakeDoriField() { return new CDoriField(); }
CSeqSkeleton* MakeDoriBattle() { return new CDoriBattle(); }
CSeqSkeleton* MakeDoriDungeon() { return new CDoriDungeon(); }
CSeqSkeleton* MakeDoriCaravan() { return new CDoriCaravan(); }
CSeqSkeleton* MakeDoriTown() { return new CDoriTown(); }
CSeqSkeleton* MakeDoriResult() { return new CDoriResult(); }
CSeqSkeleton* MakeDoriStats() { return new CDoriStats(); }
CSeqSkeleton* MakeDoriNaming() { return new CDoriNaming(); }
CSeqSkeleton* MakeDoriStageSelect() { return new CDoriStageSelect(); }
CSeqSkeleton* MakeDoriEnding() { return new CDoriEnding(); }
CSeqSkeleton* MakeDoriTotalResult() { return new CDoriTotalResult(); }
CSeqSkeleton* MakeDoriGameOver() { return new CDoriGameOver(); }
// The world map is the class CDoriNewStageSelect; CDoriStageSelect above is a separate scene with
// its own maker and id.
CSeqSkeleton* MakeDoriWorldMap() { return new CDoriNewStageSelect(); }

}  // namespace

// Only function addresses are handed over here, so no scene is constructed until its maker is
// called. A new scene needs both a maker above and a line here that pairs it with its own id; the
// compiler cannot notice a wrong pairing, since all makers have the same type.
void RegisterDoriSceneClasses() {
  RegisterSceneClass(kSceneDoriZemra, &MakeDoriZemra);
  RegisterSceneClass(kDoriFieldSceneId, &MakeDoriField);
  RegisterSceneClass(kDoriBattleSceneId, &MakeDoriBattle);
  RegisterSceneClass(kDoriDungeonSceneId, &MakeDoriDungeon);
  RegisterSceneClass(CDoriCaravan::kSceneId, &MakeDoriCaravan);
  RegisterSceneClass(CDoriTown::kSceneId, &MakeDoriTown);
  RegisterSceneClass(CDoriResult::kSceneId, &MakeDoriResult);
  RegisterSceneClass(CDoriStats::kSceneId, &MakeDoriStats);
  RegisterSceneClass(CDoriNaming::kSceneId, &MakeDoriNaming);
  RegisterSceneClass(CDoriStageSelect::kSceneId, &MakeDoriStageSelect);
  RegisterSceneClass(CDoriEnding::kSceneId, &MakeDoriEnding);
  RegisterSceneClass(CDoriTotalResult::kSceneId, &MakeDoriTotalResult);
  RegisterSceneClass(CDoriGameOver::kSceneId, &MakeDoriGameOver);
  RegisterSceneClass(CDoriNewStageSelect::kSceneId, &MakeDoriWorldMap);
  // The template form takes the class itself, which is why this scene has no maker function above.
  RegisterSceneClass<CTelop>(CTelop::kSceneId);
  // This one is a window, not a scene. The characters' side sees it as a DoriStatusWindowPort, so
  // the concrete class is named only here, on the mode's side.
  SetDoriStatusWindowFactory(&CDoriStatusWindow::Make);
}
