// The princess mode started from the mode select in the classic look on the sample data: its root, its loading scene, the menu, the name entry with the autosave, the opening and the battle it asks for, with no file missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "modes/princess/battle/CPrincessBattle.h"
#include "modes/princess/control/CPrincessCtrlSet.h"
#include "modes/princess/map/CPrincessMapCtr.h"
#include "modes/princess/root/CPrincessZemra.h"
#include "modes/princess/root/PrincessServices.h"
#include "modes/princess/sets/CPrincessEffectSet.h"
#include "modes/princess/entry/CPrincessEntry.h"
#include "modes/princess/entry/CPrincessMenu.h"
#include "modes/princess/ui/PrincessWindowNodes.h"
#include "platform/file/DataPackSlots.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/tables/TextureFiles.h"
#include "runtime/ui/design/CBaseUI.h"
#include "runtime/ui/design/CUIFont.h"
#include "runtime/ui/design/UIByName.h"
#include "tests/game/PrincessPlayer.h"
#include "tools/sample/SamplePrincess.h"
#include "world/unit/CUnitTblReader.h"

namespace {

constexpr const char* kOpeningPicture = "tests/data/princess_opening.png";
constexpr const char* kHostedBattlePicture = "tests/data/princess_battle_hosted.png";

using PrincessModeStart = princessplay::PrincessPlayer;

TEST_F(PrincessModeStart, TheModeSelectsSecondOtherRowStartsTheRootThroughItsLoadingSceneAndMenuToTheNaming) {
  ComeToTheNaming();
  if (HasFatalFailure()) return;
  EXPECT_EQ(SceneOn(1), CPrincessZemra::kSceneId);
  const std::vector<int> asked = Asked(2);
  const auto loading = std::find(asked.begin(), asked.end(), CPrincessZemra::kLoadingSceneId);
  ASSERT_NE(loading, asked.end()) << "the loading scene ran";
  EXPECT_EQ(std::vector<int>(loading, asked.end()),
            (std::vector<int>{CPrincessZemra::kLoadingSceneId, CPrincessMenu::kSceneId, CPrincessEntry::kSceneId}));

  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->startUpStep, CPrincessZemra::kRunning);
  ASSERT_NE(root->StageRow(hgtools::kSamplePrincessStageCount - 1), nullptr) << "every sample stage";
  EXPECT_EQ(root->StageRow(hgtools::kSamplePrincessStageCount), nullptr);
  EXPECT_EQ(root->StageRow(0)->stage, 0);
  ASSERT_NE(root->unitTable, nullptr);
  for (int32_t id : {0, 1, 263, 264, 265, 266, 267, 276, 284, 285}) {
    EXPECT_NE(root->unitTable->FindUnit(id), nullptr) << "unit " << id;
  }
  ASSERT_NE(root->commonScript, nullptr);
  // The root's packs: the mode's own in slot 0 and the language sheet in slot 1.
  EXPECT_NE(FindPackEntry("oujo_hud.png"), nullptr) << "the mode's pack";
  EXPECT_NE(FindPackEntry("oujo_eng.png"), nullptr) << "the language sheet";
  EXPECT_EQ(root->registry.naming, Naming()) << "the naming is the root's name entry";
  Game().Frames(30);
  EXPECT_EQ(SceneOn(2), CPrincessEntry::kSceneId) << "the naming waits for its name";
  // TearDown: no file missing in the log and no placeholder text on screen.
}

// The opening writes three lines into message window 1, shows picture 1 and
// waits; decide lets it go on, and once its script is over it starts the
// first stage's battle.
TEST_F(PrincessModeStart, TheOpeningWaitsWithItsMessageAndPictureAndDecideLeadsToTheBattle) {
  ComeToTheOpening();
  if (HasFatalFailure()) return;
  CPrincessCtrlSet& control = Opening()->Scripts().Control();
  ASSERT_NE(control.MessageWindow(1), nullptr) << "message window 1 is open";
  CBaseUI* window = FindUIWindow("PrincessMsgWin01");
  ASSERT_EQ(static_cast<void*>(window), control.MessageWindow(1));
  for (int line = 0; line < 3; ++line) {
    const auto* font = dynamic_cast<CUIFont*>(CBaseUI::FindChild(window, kPrincessMessageLineNodes[line]));
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->Text(), hgtools::kSamplePrincessOpeningLines[line]);
  }
  PrincessEffect* picture = control.EventObject(1);
  ASSERT_NE(picture, nullptr) << "picture 1 is shown";
  EXPECT_EQ(picture->textureId, GetTextureIdByFile(hgtools::kSamplePrincessOpeningPicture));
  EXPECT_GE(picture->textureId, 0) << "its texture was found";
  EXPECT_FALSE(TestPrincessFlag(hgtools::kSamplePrincessOpeningFlag));
  Game().Frames(12);
  EXPECT_TRUE(control.keyWait) << "it waits for decide";
  Picture(kOpeningPicture);

  Tap(kDecide);
  ASSERT_TRUE(Wait([&] { return SceneOn(2) == CPrincessBattle::kSceneId; }, 300))
      << "layer 2 was asked for " << testing::PrintToString(Asked(2));
  EXPECT_TRUE(TestPrincessFlag(hgtools::kSamplePrincessOpeningFlag)) << "the opening's script ran to its end";
  EXPECT_EQ(Asked(2).back(), CPrincessBattle::kSceneId);
  EXPECT_TRUE(IsUIWindowClosed("PrincessMsgWin01")) << "the opening closed its window";
  const CPrincessZemra* root = CPrincessZemra::GetCurrent();
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->registry.controlSet, nullptr) << "the battle's scripts";
  EXPECT_NE(root->registry.effects, nullptr);
  EXPECT_NE(root->registry.treasures, nullptr);
  EXPECT_NE(root->registry.groups, nullptr);
  EXPECT_NE(root->registry.hud, nullptr);
  ASSERT_EQ(root->currentStage, root->StageRow(0)) << "the first stage";
  ASSERT_NE(root->registry.map, nullptr);
  EXPECT_TRUE(root->registry.map->Map().Loaded()) << "its map";
  Game().Frames(30);
  EXPECT_EQ(SceneOn(2), CPrincessBattle::kSceneId) << "the battle runs";
  Picture(kHostedBattlePicture);
}

}  // namespace
