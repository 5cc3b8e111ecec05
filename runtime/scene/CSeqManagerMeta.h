// CSeqManagerMeta: the six scene layers and the per-frame phases that end, create, update and draw their scenes.
#pragma once

#include <functional>

#include "runtime/scene/CSeqManager.h"

class CSeqManagerMeta {
 public:
  static constexpr int kLayers = 6;

  // Phases, readable while a pass runs.
  enum Phase : int {
    kIdle = 0,
    kConstructed = 10,
    kCreating = 11,
    kPreUpdating = 20,
    kUpdating = 21,
    kPostUpdating = 22,
    kPreDrawing = 30,
    kDrawing = 31,
    kPostDrawing = 32,
    kEnding = 40,
    kDestroyExit = 41,
    kDestroyDelete = 42,
  };

  using PreUpdateHook = std::function<void(CSeqManagerMeta&)>;

  CSeqManagerMeta();
  CSeqManagerMeta(const CSeqManagerMeta&) = delete;
  CSeqManagerMeta& operator=(const CSeqManagerMeta&) = delete;
  // Ends every scene top layer first, then deletes the layers.
  virtual ~CSeqManagerMeta();

  // Installs the factory in all six layers.
  void SetFactory(SeqFactory factory);
  CSeqManager& Layer(int index) { return *layers[index]; }
  // The scene of a layer, or null (also for an index outside 0..5).
  CSeqSkeleton* SceneOf(int index) const;

  // Once per frame: the hook, pending enable-bit changes and the ending of
  // requesting layers (5 down to 0), creation (0 up to 5), three update passes.
  void Update();
  // Once per frame inside the frame's drawing: three draw passes.
  void Draw();

  CSeqManager* layers[kLayers] = {};
  int currentLayer = -1;
  int phase = kConstructed;
  PreUpdateHook preUpdateHook;

 private:
  // Runs op on every layer's scene, 0 up to 5, when the layer's bit allows.
  void RunPass(int passPhase, uint32_t bit, int (CSeqSkeleton::*op)());
};
