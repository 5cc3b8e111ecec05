// The running game on the sample data for tests that drive scenes by their ids through the real start-up: layers, frames until a condition, the decide key and the hero root.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "compat/win32/FileRead.h"
#include "modes/dori/root/CDoriZemra.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "tests/support/HeadlessGame.h"
#include "world/chars/DoriPorts.h"

namespace hgtest {

class InGameFixture : public ::testing::Test {
 protected:
  static constexpr int kDecideVk = 'C';
  static constexpr int kFrameLimit = 600;

  void SetUp() override {
    compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
    game_ = std::make_unique<HeadlessGame>(HeadlessOptions{.renderer = compat::d3d9::RendererKind::None});
    ASSERT_TRUE(game_->Start());
  }
  void TearDown() override {
    game_->Input().SetKey(kDecideVk, false);
    game_.reset();
    compat::SetOverlappedMode(compat::OverlappedMode::Worker);
  }
  CSeqManager& Layer(int n) { return game_->State()->seqManager->Layer(n); }
  template <class Scene>
  Scene* SceneOn(int layer) {
    return dynamic_cast<Scene*>(game_->State()->seqManager->SceneOf(layer));
  }
  // Frames until the predicate holds after a frame; false when it never did.
  template <class Done>
  bool RunUntil(Done done, int limit = kFrameLimit) {
    for (int i = 0; i < limit; ++i) {
      game_->Frame();
      if (done()) return true;
    }
    return false;
  }
  // The hero root requested on layer 1; the title and its boot give way to it.
  CDoriZemra* RequestHeroRoot() {
    Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
    CDoriZemra* root = nullptr;
    RunUntil([&] { return (root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find())) != nullptr; });
    return root;
  }
  // The hero root on layer 1, run until it plays.
  void StartHeroRoot() {
    Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
    ASSERT_TRUE(RunUntil([&] {
      auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
      return root != nullptr && root->State().questState == CDoriZemra::kQuestPlay;
    }));
  }
  // Decide held for one frame and let go on the next.
  void PressDecide() {
    game_->Input().SetKey(kDecideVk, true);
    game_->Frame();
    game_->Input().SetKey(kDecideVk, false);
    game_->Frame();
  }

  std::unique_ptr<HeadlessGame> game_;
};

}  // namespace hgtest
