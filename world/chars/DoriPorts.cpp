// The world-side half of the hero mode's ports: finding the root, the label start and the status window factory.
#include "world/chars/DoriPorts.h"

#include "runtime/Global.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/CSeqSkeleton.h"

namespace {

DoriStatusWindowFactory g_statusWindowFactory = nullptr;

}  // namespace

bool DoriLayerRuns(int layer, int sceneId) {
  Global* global = Global::Existing();
  if (global == nullptr || global->seqManager == nullptr || layer < 0 || layer >= CSeqManagerMeta::kLayers) {
    return false;
  }
  return global->seqManager->Layer(layer).currentSceneId == sceneId;
}

DoriQuestRoot* DoriQuestRoot::Find() {
  if (!DoriLayerRuns(1, kDoriRootSceneId)) {
    return nullptr;
  }
  return dynamic_cast<DoriQuestRoot*>(Global::Existing()->seqManager->SceneOf(1));
}

CMapChip* DoriQuestRoot::CurrentMap() {
  const DoriRootState& state = State();
  if (state.currentMap < 0 || state.currentMap >= 4) {
    return nullptr;
  }
  return state.maps[state.currentMap];
}

void DoriQuestRoot::StartLabel(const char* name) {
  DoriRootState& state = State();
  state.currentLabel = -1;
  for (CUnrealTimeTable* table : state.events) {
    if (table != nullptr) {
      table->StartLabel(name);
    }
  }
}

void SetDoriStatusWindowFactory(DoriStatusWindowFactory factory) { g_statusWindowFactory = factory; }

DoriStatusWindowPort* MakeDoriStatusWindow() {
  return g_statusWindowFactory != nullptr ? g_statusWindowFactory() : nullptr;
}
