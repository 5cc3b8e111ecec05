// The hero mode's ports as the world layer finds them: the root scene, its current map and label start, and the
// status-window factory.
#include "world/chars/DoriPorts.h"

#include "runtime/Global.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/CSeqSkeleton.h"

namespace {

// Connects the world layer to the hero mode without naming its concrete classes. The status window
// comes from a registered factory, and the quest root is found through the scene running on layer
// 1.
constexpr int kRootLayer = 1;
DoriStatusWindowFactory g_statusWindowFactory = nullptr;

}  // namespace

void SetDoriStatusWindowFactory(DoriStatusWindowFactory factory) { g_statusWindowFactory = factory; }

// Gives null until a factory has been registered, so callers must check the result.
DoriStatusWindowPort* MakeDoriStatusWindow() {
  return g_statusWindowFactory != nullptr ? g_statusWindowFactory() : nullptr;
}

DoriQuestRoot* DoriQuestRoot::Find() {
  const Global* global = Global::Existing();
  if (global == nullptr || global->seqManager == nullptr) return nullptr;
  CSeqManager& layer = global->seqManager->Layer(kRootLayer);
  if (layer.currentSceneId != kDoriRootSceneId) return nullptr;
  // The cast gives null when the layer has no scene or one of another type.
  return dynamic_cast<DoriQuestRoot*>(layer.scene);
}

CMapChip* DoriQuestRoot::CurrentMap() {
  const DoriRootState& state = State();
  // Taken from the array itself, so the range check follows its size.
  constexpr int kMaps = static_cast<int>(sizeof state.maps / sizeof state.maps[0]);
  return state.currentMap >= 0 && state.currentMap < kMaps ? state.maps[state.currentMap] : nullptr;
}

// Starts the label in every event table present, skipping empty entries.
void DoriQuestRoot::StartLabel(const char* name) {
  DoriRootState& state = State();
  state.skipCounter = 0;
  for (CUnrealTimeTable* table : state.events) {
    if (table != nullptr) table->StartLabel(name);
  }
}
