// The classic battles as their tests, benchmarks and fuzz targets hold them: the mode's root seated on layer 1 with its tables, and frames run by hand with scripted keys.
#pragma once

#include <initializer_list>
#include <memory>

#include "compat/input/ScriptedInput.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/Global.h"
#include "runtime/data/CCscvTable.h"
#include "runtime/events/CUnrealTimeTable.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/CSeqSkeleton.h"
#include "runtime/ui/design/UIByName.h"

namespace hgtest {

// A new root of the mode on layer 1 of the running game (the layers delete it
// with the game state), with empty tables, real-time list and stage script,
// and layer 2 marked as running the battle scene.
template <class Root>
Root* SeatClassicRoot(int battleSceneId) {
  CSeqManagerMeta& layers = *Global::Existing()->seqManager;
  auto* root = new Root();
  CSeqManager& rootLayer = layers.Layer(1);
  rootLayer.scene = root;
  rootLayer.currentSceneId = Root::kSceneId;
  layers.Layer(2).currentSceneId = battleSceneId;
  root->tables = std::make_unique<CCscvTable[]>(Root::kTableCount);
  root->rtt = std::make_unique<typename Root::RttHolder>();
  root->stageUtt = std::make_unique<CUnrealTimeTable>();
  return root;
}

// Scripted keys, all let go, read from the next input read on.
inline void ResetScriptedKeys() {
  compat::input::Scripted().ReleaseAllKeys();
  compat::input::Scripted().SetActive(true);
  CWin32Input::Instance().Reset();
}

// Logical keys held down (or let go) from the next input read on.
inline void HoldKeys(std::initializer_list<int> keys, bool down = true) {
  for (int key : keys) compat::input::Scripted().SetKey(KeyTable()[key].key, down);
}

// One frame of a scene run by hand: the input read, its update and the designs' callbacks.
inline void SceneFrame(CSeqSkeleton& scene) {
  CWin32Input::Instance().Update();
  scene.Update();
  UpdateUIManagers();
}

// A frame with the keys pressed; they are let go for the next frame's read.
inline void PressKeys(CSeqSkeleton& scene, std::initializer_list<int> keys) {
  HoldKeys(keys);
  SceneFrame(scene);
  HoldKeys(keys, false);
  CWin32Input::Instance().Update();
}

}  // namespace hgtest
