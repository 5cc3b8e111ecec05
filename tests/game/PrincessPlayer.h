// The princess mode's key-driven test fixture: a returning player in the classic look picks the mode's row and comes to its menu (the stand-in that plays the opening).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "compat/win32/Random.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/game/PlayThroughRun.h"
#include "tests/support/PrincessPlaceholderMenu.h"
#include "tests/support/SampleData.h"

namespace princessplay {

class PrincessPlayer : public heroquestrun::PlayThroughRun {
 protected:
  static constexpr int kSceneModeSelect = 8;
  static constexpr int kPrincessRow = 2;

  bool Idle() const { return !CPostSeq::FadeRunning(); }

  // Ends when layer 2 runs the menu; the texts are scanned every fourth
  // frame. The save is the returning player's unless a test brings its own.
  void ComeToTheMenu(std::vector<uint8_t> save = hgtest::SampleSave(hgtest::SampleSaveKind::Returning)) {
    ComeToTheMode(std::move(save), &hgtest::RegisterPrincessPlaceholderScenes,
                  [&] { return SceneOn(2) == CPrincessZemra::kMenuSceneId; });
  }
  // From the start on that save, with the mode's scenes bound by bindScenes,
  // to the mode's row of the mode select and on until arrived holds.
  void ComeToTheMode(std::vector<uint8_t> save, void (*bindScenes)(), const std::function<bool()>& arrived) {
    hgtest::HeadlessOptions options;
    options.cloudSave = std::move(save);
    options.stats["GameTaste"] = 1;
    BeginRun(std::move(options), 4);
    if (HasFatalFailure()) return;
    bindScenes();
    ASSERT_TRUE(IsSceneBound(CPrincessZemra::kSceneId));
    // The battle's knights, yells and enemies draw on the game's random numbers.
    compat::srand(1);

    ASSERT_TRUE(Press([&] { return SceneOn(2) == kSceneModeSelect && Idle(); }, 4000, 20)) << "to the mode select";
    Game().Frames(20);
    for (int row = 0; row < kPrincessRow; ++row) Tap(compat::input::kVkDown);
    Tap(kDecide);
    ASSERT_TRUE(Wait(arrived, 1500)) << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  }
  hgtest::PrincessPlaceholderMenu* Menu() const { return SubScene<hgtest::PrincessPlaceholderMenu>(); }
};

}  // namespace princessplay
