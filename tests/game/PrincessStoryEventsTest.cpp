// The princess story scenes on the sample data in the running game: after the first stage's goal the post-stage event plays the stage's own words and goes on through the autosave step, and the ending plays its closing words and leads to the total result with one more clear counted.
#include <gtest/gtest.h>

#include <string>

#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/events/CPrincessEnding.h"
#include "modes/princess/events/CPrincessPostEvent.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/ui/PrincessWindowNodes.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "steam/CGeneralAutoSave.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/game/PrincessPlayer.h"

namespace {

class PrincessStoryEvents : public princessplay::PrincessPlayer {
 protected:
  // The scene put on layer 2 in place of the one the battle asked for (the
  // stage result, another part of the mode), as that scene would ask for it.
  void Instead(int sceneId) {
    Game().State()->seqManager->Layer(2).SetNextSeq(0, sceneId, "");
    ASSERT_TRUE(Wait([&] { return SceneOn(2) == sceneId; }, 60));
  }
  template <class Scene>
  bool Waits() const {
    Scene* scene = SubScene<Scene>();
    return scene != nullptr && scene->Scripts().Control().keyWait && Idle();
  }
  // The first line message window 1 shows.
  static std::string FirstLine() {
    CBaseUI* window = FindUIWindow("PrincessMsgWin01");
    const auto* font =
        window != nullptr ? dynamic_cast<CUIFont*>(CBaseUI::FindChild(window, kPrincessMessageLineNodes[0])) : nullptr;
    return font != nullptr ? font->Text() : "";
  }
};

TEST_F(PrincessStoryEvents, AfterTheFirstStagesGoalThePostEventSpeaksThenTheAutosaveLeadsToTheStageSelect) {
  IntoTheStage(0);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Wait([&] { return !Asked(2).empty() && Asked(2).back() == CPrincessBattle::kResultSceneId; }, 9000))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  ASSERT_EQ(CPrincessZemra::GetCurrent()->result.goalReached, 1);
  Instead(CPrincessPostEvent::kSceneId);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Wait([&] { return Waits<CPrincessPostEvent>(); }, 300)) << "the stage's post-stage words wait";
  EXPECT_EQ(FirstLine(), "The first gate is behind her.");
  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == CPrincessPostEvent::kAutoSaveSceneId; }, 300))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  const CGeneralAutoSave* step = SubScene<CGeneralAutoSave>();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->LayerCode(), 1);
  EXPECT_EQ(step->NextScene(), CPrincessPostEvent::kStageSelectSceneId);
  EXPECT_EQ(step->NextParameter(), 0);
}

TEST_F(PrincessStoryEvents, TheEndingSpeaksItsClosingWordsLeadsToTheTotalResultAndCountsAClear) {
  ComeToTheOpening();
  if (HasFatalFailure()) return;
  const int32_t clears = Game().State()->Progress().princessClearCnt;
  Instead(CPrincessEnding::kSceneId);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Wait([&] { return FirstLine() == "Peace returns to the kingdom." && Idle(); }, 300))
      << "the closing words";
  Game().Frames(10);
  Picture("tests/data/princess_ending.png");
  ASSERT_TRUE(Wait([&] { return !Asked(2).empty() && Asked(2).back() == CPrincessEnding::kTotalResultSceneId; }, 600))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  Game().Frames(2);
  EXPECT_EQ(Game().State()->Progress().princessClearCnt, clears + 1);
}

}  // namespace
