// A scripted battle whose encounter picks no monster team, in a returning player's stage on the sample data: it counts as won, so the script waiting on its label goes on.
#include <gtest/gtest.h>

#include <memory>

#include "modes/dori/field/CDoriField.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/root/DoriEventCommand.h"
#include "runtime/Global.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "tests/game/HeroQuestRun.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SceneRecorder.h"

namespace {

class ScriptedBattleRun : public heroquestrun::HeroQuestRunTest {};

TEST_F(ScriptedBattleRun, ABattleWithoutMonstersStartsItsLabelAndLeavesTheFieldRunning) {
  hgtest::HeadlessGame game(Options());
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {.realField = true}));
  const auto playing = [&] {
    CDoriZemra* root = FindRoot();
    return root != nullptr && game.Layers()[2].currentSceneId == kDoriFieldSceneId &&
           root->State().questState == CDoriZemra::kQuestPlaying && !root->IsEventRunning();
  };
  ASSERT_TRUE(RunPressing(game, playing, 3000, 30)) << "stage 0's opening talk ends";
  CDoriZemra& root = *FindRoot();
  ASSERT_EQ(root.stageScript.RunningCount(), 0);

  // Terrain 3, encounter 99 (the stage has no such row), then the label a win starts.
  DoriEventCommand battle;
  battle.kind = 20;
  battle.sub = 1;
  battle.texts[0] = "3";
  battle.texts[1] = "99";
  battle.texts[2] = "TOWN_VISITED";
  root.ExecEventCommand(battle);
  EXPECT_EQ(root.stageScript.RunningCount(), 1) << "the label runs as after a won battle";
  game.Frames(2);
  EXPECT_NE(game.Layers()[3].currentSceneId, kDoriBattleSceneId) << "no battle";
  EXPECT_EQ(game.Layers()[2].currentSceneId, kDoriFieldSceneId);
  EXPECT_EQ(game.LogCount("encounter 99 picks no monster team"), 1u);
  EXPECT_TRUE(RunPressing(game, playing, 600, 30)) << "the label's message ends and the field plays on";
}

}  // namespace
