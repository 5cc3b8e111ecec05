// The evil-lord battle scene.
#include "modes/evillord/battle/CSatanBattle.h"

#include "modes/dori/root/CEventReserver.h"
#include "runtime/Global.h"
#include "runtime/progress/CGameTimer.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "world/action/CToviActionEngine.h"
#include "world/map/CMapChip.h"

CSatanBattle* CSatanBattle::Running() {
  const Global* global = Global::Existing();
  if (global == nullptr || global->seqManager == nullptr) return nullptr;
  CSeqManager& layer = global->seqManager->Layer(2);
  if (layer.currentSceneId != kSceneId) return nullptr;
  return dynamic_cast<CSatanBattle*>(layer.scene);
}

CSatanBattle::CSatanBattle() = default;
CSatanBattle::~CSatanBattle() = default;

int CSatanBattle::Init(int, const char*) { return 0; }
int CSatanBattle::Exit() { return 0; }
int CSatanBattle::PreUpdate() { return 0; }
int CSatanBattle::Update() { return 0; }
int CSatanBattle::PostUpdate() { return 0; }
int CSatanBattle::Draw() { return 0; }
int CSatanBattle::PostDraw() { return 0; }
void CSatanBattle::ClearChoice() {}
void CSatanBattle::UpdateMenuColumn() {}
