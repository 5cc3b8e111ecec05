// The princess mode started from the mode select in the classic look on the sample data: its root, its loading scene, and the menu on layer 2 (a stand-in menu here), with no file missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "compat/input/VirtualKeys.h"
#include "modes/princess/PrincessSceneClasses.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "platform/file/DataPackSlots.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/game/PlayThroughRun.h"
#include "tests/support/SampleData.h"
#include "world/unit/CUnitTblReader.h"

namespace {

// The princess menu is not built: this stands in for it so that the root is
// bound and the run can see the menu asked for and shown.
class PrincessMenuPlaceholder : public CSeqSkeleton {
 public:
  int Update() override {
    ++frames;
    return 0;
  }
  int frames = 0;
};

class PrincessModeStart : public heroquestrun::PlayThroughRun {
 protected:
  static constexpr int kSceneModeSelect = 8;
  static constexpr int kPrincessRow = 2;

  bool Idle() const { return !CPostSeq::FadeRunning(); }
};

TEST_F(PrincessModeStart, TheModeSelectsSecondOtherRowStartsTheRootThroughItsLoadingSceneToTheMenu) {
  hgtest::HeadlessOptions options;
  options.cloudSave = hgtest::SampleSave(hgtest::SampleSaveKind::Returning);
  options.stats["GameTaste"] = 1;
  BeginRun(std::move(options), 4);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RegisterSceneClass<PrincessMenuPlaceholder>(CPrincessZemra::kMenuSceneId));
  RegisterPrincessSceneClasses();
  ASSERT_TRUE(IsSceneBound(CPrincessZemra::kSceneId));

  ASSERT_TRUE(Press([&] { return SceneOn(2) == kSceneModeSelect && Idle(); }, 4000, 20)) << "to the mode select";
  Game().Frames(20);
  for (int row = 0; row < kPrincessRow; ++row) Tap(compat::input::kVkDown);
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == CPrincessZemra::kMenuSceneId; }, 1500))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  EXPECT_EQ(SceneOn(1), CPrincessZemra::kSceneId);
  const std::vector<int> asked = Asked(2);
  const auto loading = std::find(asked.begin(), asked.end(), CPrincessZemra::kLoadingSceneId);
  ASSERT_NE(loading, asked.end()) << "the loading scene ran";
  EXPECT_EQ(std::vector<int>(loading, asked.end()),
            (std::vector<int>{CPrincessZemra::kLoadingSceneId, CPrincessZemra::kMenuSceneId}));

  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->startUpStep, CPrincessZemra::kRunning);
  ASSERT_NE(root->StageRow(1), nullptr) << "the sample's two stages";
  EXPECT_EQ(root->StageRow(2), nullptr);
  EXPECT_EQ(root->StageRow(0)->stage, 0);
  ASSERT_NE(root->unitTable, nullptr);
  for (int32_t id : {0, 1, 263, 264, 265, 266, 267, 276, 284, 285}) {
    EXPECT_NE(root->unitTable->FindUnit(id), nullptr) << "unit " << id;
  }
  ASSERT_NE(root->commonScript, nullptr);
  // The root's packs: the mode's own in slot 0 and the language sheet in slot 1.
  EXPECT_NE(FindPackEntry("oujo_hud.png"), nullptr) << "the mode's pack";
  EXPECT_NE(FindPackEntry("oujo_eng.png"), nullptr) << "the language sheet";
  Game().Frames(30);
  EXPECT_EQ(SceneOn(2), CPrincessZemra::kMenuSceneId) << "the menu stays";
  // TearDown: no file missing in the log and no placeholder text on screen.
}

}  // namespace
