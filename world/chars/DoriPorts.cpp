// The world-side half of the hero mode's ports: finding the root, the label start and the status window factory.
#include "world/chars/DoriPorts.h"

#include "runtime/Global.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/CSeqSkeleton.h"

namespace {

DoriStatusWindowFactory g_statusWindowFactory = nullptr;

}  // namespace

DoriQuestRoot* DoriQuestRoot::Find() {
  const Global* global = Global::Existing();
  if (global == nullptr || global->seqManager == nullptr) return nullptr;
  CSeqManager& layer = global->seqManager->Layer(1);
  if (layer.currentSceneId != kDoriRootSceneId) return nullptr;
  return dynamic_cast<DoriQuestRoot*>(layer.scene);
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
