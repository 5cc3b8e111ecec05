// The online developer scenes' test helpers: a headless game with a scene requested in a layer, keys pressed by their logical names, and a scene read back from its layer.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/input/KeyTable.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/support/HeadlessGame.h"

namespace onlinescenekit {

// A started game (no pixels unless asked) that shows the scene in the layer.
class SceneGame {
 public:
  explicit SceneGame(hgtest::HeadlessOptions options) : game_(std::move(options)) {}

  bool Open(int layer, int sceneId, int frames = 3) {
    if (!game_.Start()) return false;
    game_.Frames(2);
    Layers().Layer(layer).SetNextSeq(0, sceneId, "");
    game_.Frames(frames);
    return Layers().Layer(layer).currentSceneId == sceneId;
  }
  CSeqManagerMeta& Layers() { return *game_.State()->seqManager; }
  template <class Scene>
  Scene* SceneIn(int layer) {
    return dynamic_cast<Scene*>(Layers().Layer(layer).scene);
  }
  // The logical key held for one frame, then a frame without it.
  void Press(int logicalKey) { game_.PressKey(KeyTable()[logicalKey].key); }
  hgtest::HeadlessGame& Game() { return game_; }

 private:
  hgtest::HeadlessGame game_;
};

inline hgtest::HeadlessOptions Headless(bool pixels = false) {
  hgtest::HeadlessOptions options;
  options.pixels = pixels;
  return options;
}

}  // namespace onlinescenekit
