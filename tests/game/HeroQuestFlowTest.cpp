// The hero quest's flow in the running game on the sample data: the first scene by save and mode, and a returning player's stage played until its time runs out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compat/d3d9/Device.h"
#include "compat/image/ImageCodec.h"
#include "compat/win32/FileRead.h"
#include "compat/win32/Random.h"
#include "compat/input/VirtualKeys.h"
#include "modes/dori/CDoriStatusWindow.h"
#include "modes/dori/battle/CDoriBattle.h"
#include "modes/dori/field/CDoriField.h"
#include "modes/dori/gameover/CDoriGameOver.h"
#include "modes/dori/root/CDoriZemra.h"
#include "modes/dori/town/CDoriTown.h"
#include "platform/input/KeyTable.h"
#include "platform/graphics/CWin32Graphics.h"
#include "runtime/FrontEndValues.h"
#include "runtime/Global.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/scene/SceneRequests.h"
#include "runtime/ui/design/CUITex.h"
#include "tests/game/HeroQuestRun.h"
#include "tests/support/DoriPlaceholderScenes.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SampleData.h"
#include "tests/support/SceneBindings.h"
#include "tests/support/SceneRecorder.h"
#include "tests/support/StoredPicture.h"

namespace {

class HeroQuestFlow : public heroquestrun::HeroQuestRunTest {
 protected:
  // The scenes layer 2 was asked for, in order.
  static std::vector<int> SubScenes(const hgtest::SceneRecorder& recorder) { return ScenesAsked(recorder, 2); }
  static CDoriZemra* Root() { return FindRoot(); }
};

TEST_F(HeroQuestFlow, TheQuestLoadsThenOpensTheNamingTheMapOrTheFieldBySaveAndMode) {
  struct Case {
    const char* what;
    bool returning;
    int gameMode;
    std::vector<int> scenes;
  };
  const Case cases[] = {
      {"a new save", false, Global::kModeHero, {CDoriZemra::kLoadSceneId, CDoriZemra::kNamingSceneId}},
      {"a returning player", true, Global::kModeHero,
       {CDoriZemra::kLoadSceneId, CDoriZemra::kWorldMapSceneId, kDoriFieldSceneId}},
      {"the long extra mode", false, CDoriZemra::kLongExtraMode, {CDoriZemra::kLoadSceneId, kDoriFieldSceneId}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hgtest::HeadlessGame game(Options(c.returning));
    std::unique_ptr<hgtest::SceneRecorder> recorder;
    ASSERT_TRUE(StartQuest(game, recorder, {.loadSave = c.returning, .gameMode = c.gameMode}));
    // Decide now and then takes the world map's stage through the ready panel.
    ASSERT_TRUE(RunPressing(game, [&] { return SubScenes(*recorder).size() >= c.scenes.size(); }, 600, 20));
    game.Frames(2);
    EXPECT_EQ(SubScenes(*recorder), c.scenes);
    ASSERT_NE(Root(), nullptr);
    EXPECT_GE(Root()->State().questState, CDoriZemra::kQuestPlay);
    recorder.reset();
    game.Shutdown();
    ForgetLoadedMode();
  }
}

// A returning player's stage 0, played with nothing pressed but decide for
// the talks: the 0-ms row runs, the time is up, the white fade and the game over.
TEST_F(HeroQuestFlow, AReturningPlayersStageRunsOutOfTimeIntoTheGameOver) {
  hgtest::HeadlessGame game(Options());
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {}));

  const auto timeUp = [&] {
    CDoriZemra* root = Root();
    return root != nullptr && root->State().questState >= CDoriZemra::kQuestTimeUp;
  };
  ASSERT_TRUE(RunPressing(game, timeUp, 4000, 30)) << "the 30-second stage ran out";
  CDoriZemra& root = *Root();
  EXPECT_EQ(root.QuestTimer().GetRemain(), 0);
  EXPECT_EQ(root.stageRecord.id, 0);
  bool logged = false;
  for (int i = 0; i <= root.NewestLogIndex(); ++i) {
    logged = logged || std::string(root.LogEntry(i).text) == "The last grain of sand has fallen.";
  }
  EXPECT_TRUE(logged) << "the time table's 0-ms row ran before the game over";
  EXPECT_EQ(game.SaveBlock()->stages[0].equipmentMarker, -1) << "the stage was opened";

  int fadeFrames = 0;
  const auto gameOverAsked = [&] {
    const std::vector<int> scenes = SubScenes(*recorder);
    return !scenes.empty() && scenes.back() == CDoriZemra::kGameOverSceneId;
  };
  while (!gameOverAsked() && fadeFrames < 300 && game.Frame()) ++fadeFrames;
  EXPECT_TRUE(gameOverAsked());
  EXPECT_GE(fadeFrames, 121) << "the game over waits for the whole white fade";
  EXPECT_LE(fadeFrames, 124);
  EXPECT_EQ(SubScenes(*recorder), (std::vector<int>{CDoriZemra::kLoadSceneId, CDoriZemra::kWorldMapSceneId,
                                                   kDoriFieldSceneId, CDoriZemra::kGameOverSceneId}));
}

// The same run on to the game over of the sample packs, whose retry starts
// the stage again in the field with the restart entry and a reset quest.
TEST_F(HeroQuestFlow, TheGameOverAfterTimeUpRetriesTheStageInTheField) {
  hgtest::HeadlessGame game(DrawnOptions(compat::d3d9::RendererKind::None));
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {}));
  const auto gameOver = [&]() -> CDoriGameOver* {
    CSeqManager& layer = game.State()->seqManager->Layer(2);
    return layer.currentSceneId == CDoriGameOver::kSceneId ? dynamic_cast<CDoriGameOver*>(layer.scene) : nullptr;
  };
  const auto timeUp = [&] { return Root() != nullptr && Root()->State().questState >= CDoriZemra::kQuestTimeUp; };
  ASSERT_TRUE(RunPressing(game, timeUp, 4000, 30));
  ASSERT_NE(CWin32Graphics::Instance(), nullptr);
  const CWin32Graphics& graphics = *CWin32Graphics::Instance();
  EXPECT_EQ(graphics.Slot(CDoriGameOver::kPictureSlot).name[0], '\0') << "no other part holds the picture's slot";
  ASSERT_TRUE(game.RunUntil([&] { return gameOver() != nullptr; }, 300)) << "time-up leads to the game over";
  EXPECT_NE(std::string(graphics.Slot(CDoriGameOver::kPictureSlot).name).find("y_gameover"), std::string::npos)
      << "the hero quest's pack";
  EXPECT_EQ(std::string(graphics.Slot(CDoriZemra::kFirstEventPictureSlot).name).find("gameover"), std::string::npos)
      << "the event pictures' slot is left alone";

  ASSERT_TRUE(game.RunUntil([&] { return gameOver()->CurrentStep() == CDoriGameOver::kMenu; }, 60));
  EXPECT_EQ(gameOver()->Cursor(), 0);
  const auto retried = [&] {
    const std::vector<int> scenes = SubScenes(*recorder);
    return scenes.size() >= 2 && scenes[scenes.size() - 2] == CDoriGameOver::kSceneId && scenes.back() == kDoriFieldSceneId;
  };
  ASSERT_TRUE(RunPressing(game, retried, 120, 5)) << "decide on the first row retries";
  game.Frames(2);
  auto* field = dynamic_cast<hgtest::PlaceholderField*>(game.State()->seqManager->Layer(2).scene);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->reason, CDoriGameOver::kFieldRetry);
  EXPECT_EQ(Root()->State().questState, CDoriZemra::kQuestPlaying);
  EXPECT_EQ(Root()->QuestTimer().running, 1) << "the stage runs again";
  EXPECT_GT(Root()->QuestTimer().GetRemain(), 0) << "on a full timer";
  EXPECT_EQ(graphics.Slot(CDoriGameOver::kPictureSlot).name[0], '\0') << "the game over let its picture go";
}

// Starting a stage loads the pictures of its monster teams ahead of play:
// the sample's slime and bat, and the action patterns they take.
TEST_F(HeroQuestFlow, AStageStartLoadsItsMonstersPicturesAheadOfPlay) {
  // A device that builds textures, so the sheets' cells can be built.
  hgtest::HeadlessGame game(DrawnOptions(compat::d3d9::RendererKind::None));
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {}));
  const auto started = [&] {
    CDoriZemra* root = Root();
    return root != nullptr && root->State().questState >= CDoriZemra::kQuestPlay && !root->loadedObjects.empty();
  };
  ASSERT_TRUE(RunPressing(game, started, 2000, 30)) << "the world map started stage 0";
  CDoriZemra& root = *Root();
  EXPECT_EQ(root.loadedObjects, (std::vector<int32_t>{1, 2})) << "the slime and the bat of the monster teams";
  EXPECT_FALSE(root.loadedPatterns.empty());
  int32_t count = 0;
  const OBJECT_TBL* slime = ObjectRows(root.Table(CDoriZemra::kObjectSlot), &count);
  ASSERT_NE(slime, nullptr);
  const ObjectFrameCells cells = FrameCellsOf(*slime);
  ASSERT_NE(CWin32Graphics::Instance(), nullptr);
  const CatEntry* cell = CWin32Graphics::Instance()->FindCatEntry(slime->textureSlot, cells.first);
  ASSERT_NE(cell, nullptr) << "the sample's monster sheet holds the slime's cell " << cells.first;
  EXPECT_NE(cell->texture, nullptr) << "built before any battle drew it";
}

// A returning player's stage 0 on the real field: three steps down off the
// path meet the sample's encounter, the battle is fought to its end by the
// hero walking on, and the field takes the hero back after the win.
TEST_F(HeroQuestFlow, ThreeStepsOffThePathLeadIntoABattleAndBackToTheField) {
  hgtest::HeadlessGame game(DrawnOptions(compat::d3d9::RendererKind::OpenGL));
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {.realField = true}));
  compat::srand(1);
  auto battle = [&] { return dynamic_cast<CDoriBattle*>(game.State()->seqManager->SceneOf(2)); };

  // Decide now and then for the opening talk, down held from the start: the
  // hero leaves the path below the start tile and counts its steps in zone 0.
  ASSERT_TRUE(RunPressing(game, [&] { return battle() != nullptr; }, 3000, 30, {compat::input::kVkDown}))
      << "the third step in zone 0 meets the encounter";
  CDoriZemra& root = *Root();
  EXPECT_EQ(root.State().fieldY, 7 * 64.0f) << "three steps below the start tile (4, 4)";

  // The first frame the hero touches a monster: the monster falls or both are knocked back.
  bool touched = false;
  for (int i = 0; i < 600 && !touched; ++i) {
    ASSERT_TRUE(game.Frame());
    CDoriBattle* scene = battle();
    ASSERT_NE(scene, nullptr) << "the battle ended before the hero met its monsters";
    touched = scene->Hero().state == kActorKnockedBack;
    for (int k = 1; k < CDoriBattle::kObjects && !touched; ++k) {
      const BattleActor& actor = scene->Actor(k);
      touched = actor.inUse && actor.status[kStatSide] == 2 && actor.state != kActorWalking;
    }
  }
  ASSERT_TRUE(touched);
  compat::image::Image picture;
  ASSERT_TRUE(game.PixelDevice().Direct3DDevice()->CaptureBackBuffer(picture));
  hgtest::ExpectNearStoredPicture(picture, "tests/data/hero_battle_touch.png", 20000);

  // A win hands the field reason 3 (after a won battle).
  int result = CDoriBattle::kUndecided;
  const auto backOnTheField = [&] {
    if (CDoriBattle* scene = battle()) result = scene->Result();
    return SubScenes(*recorder).size() >= 5;
  };
  ASSERT_TRUE(game.RunUntil(backOnTheField, 3000)) << "the battle ends and the field comes back";
  game.Frames(2);
  EXPECT_EQ(SubScenes(*recorder), (std::vector<int>{CDoriZemra::kLoadSceneId, CDoriZemra::kWorldMapSceneId,
                                                   kDoriFieldSceneId, kDoriBattleSceneId, kDoriFieldSceneId}));
  EXPECT_EQ(result, CDoriBattle::kWon);
  const auto* field = dynamic_cast<const CDoriField*>(game.State()->seqManager->SceneOf(2));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->requestInt, CDoriField::kBattleWon);
  EXPECT_EQ(game.State()->seqManager->Layer(2).requestInt, CDoriField::kBattleWon);
  bool won = false;
  for (int i = 0; i <= root.NewestLogIndex(); ++i) {
    won = won || std::string(root.LogEntry(i).text) == "You won the battle!";
  }
  EXPECT_TRUE(won) << "the log holds the sample's \"WinBattle\" text";
}

TEST_F(HeroQuestFlow, TheTownTileOpensTheSampleTownWhoseLeaveEntryReturnsToTheField) {
  hgtest::HeadlessGame game(Options());
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {.realField = true}));
  auto town = [&] { return dynamic_cast<CDoriTown*>(game.State()->seqManager->SceneOf(2)); };

  // The town tile lies six tiles right of the start tile.
  ASSERT_TRUE(RunPressing(game, [&] { return town() != nullptr; }, 3000, 30, {compat::input::kVkRight}))
      << "the field's town tile requests the town";
  game.Input().SetKey(compat::input::kVkRight, true);  // still walking right, into the street
  game.Frames(30);
  ASSERT_NE(town(), nullptr);
  EXPECT_EQ(town()->ObjectCount(), 4);
  EXPECT_EQ(Root()->QuestTimer().running, 0) << "town00 stops the timer while the trump is held";

  // The inn stands at layout x 300; its second entry leaves.
  const auto atInn = [&] { return town()->CurrentObject() == 2 || town()->CurrentObject() == 3; };
  ASSERT_TRUE(game.RunUntil(atInn, 600));
  game.Input().SetKey(compat::input::kVkRight, false);
  game.Frames(20);
  ASSERT_TRUE(atInn());
  const bool leaveAtHand = town()->View(1).kind == CDoriTown::kEntryLeave;
  ASSERT_TRUE(leaveAtHand || game.RunUntil([&] {
    game.Input().SetKey(compat::input::kVkRight, true);
    return town() != nullptr && town()->View(1).kind == CDoriTown::kEntryLeave;
  }, 600));
  game.Input().SetKey(compat::input::kVkRight, false);
  game.Frames(20);
  game.Input().SetKey(KeyTable()[CDoriTown::kEntryKeys[1]].key, true);
  ASSERT_TRUE(game.RunUntil([&] { return town() == nullptr; }, 120));
  game.Input().SetKey(KeyTable()[CDoriTown::kEntryKeys[1]].key, false);
  game.Frames(2);
  // The town gives way to the field (a new field then finds the hero on the town tile).
  const std::vector<int> scenes = SubScenes(*recorder);
  const std::vector<int> opening = {CDoriZemra::kLoadSceneId, CDoriZemra::kWorldMapSceneId, kDoriFieldSceneId,
                                    CDoriZemra::kTownSceneId, kDoriFieldSceneId};
  ASSERT_GE(scenes.size(), opening.size());
  EXPECT_EQ(std::vector<int>(scenes.begin(), scenes.begin() + 5), opening) << testing::PrintToString(scenes);
}

// The sample town's townsfolk offer the status window as their second entry:
// it stops the town, takes the window's keys and gives the town back on cancel.
TEST_F(HeroQuestFlow, TheSampleTownsStatusEntryOpensTheStatusWindowUntilCancel) {
  hgtest::HeadlessGame game(Options());
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {.realField = true}));
  auto town = [&] { return dynamic_cast<CDoriTown*>(game.State()->seqManager->SceneOf(2)); };
  ASSERT_TRUE(RunPressing(game, [&] { return town() != nullptr; }, 3000, 30, {compat::input::kVkRight}));
  ASSERT_TRUE(game.RunUntil([&] {
    game.Input().SetKey(compat::input::kVkRight, true);
    return town() != nullptr && town()->View(1).kind == CDoriTown::kEntryStatus;
  }, 900)) << "the townsfolk stand on the street";
  game.Input().SetKey(compat::input::kVkRight, false);
  game.Frames(2);
  ASSERT_EQ(town()->View(1).kind, CDoriTown::kEntryStatus);

  const auto press = [&](int key) {
    game.Input().SetKey(key, true);
    game.Frames(1);
    game.Input().SetKey(key, false);
    game.Frames(2);
  };
  press(KeyTable()[CDoriTown::kEntryKeys[1]].key);
  CCharDori* hero = Root()->State().ownHero;
  auto* window = dynamic_cast<CDoriStatusWindow*>(hero->statusWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Root()->State().questState, CDoriZemra::kQuestStatus);
  EXPECT_EQ(window->CurrentState(), CDoriStatusWindow::kChoosingPart);
  EXPECT_EQ(window->ListItem(kPartBody, window->Cursor(kPartBody)), hero->GetEquipRecord(kPartBody)->item)
      << "the worn clothes of the returning player are offered and chosen";
  press(KeyTable()[CDoriTown::kEntryKeys[1]].key);
  EXPECT_EQ(window->CurrentState(), CDoriStatusWindow::kChoosingItem) << "the window, not the town, took decide";

  constexpr int kCancel = 'X';
  press(kCancel);
  press(kCancel);
  game.Frames(2);
  EXPECT_EQ(hero->statusWindow, nullptr);
  EXPECT_EQ(Root()->State().questState, CDoriZemra::kQuestPlaying);
  ASSERT_NE(town(), nullptr) << "the town goes on";
  EXPECT_EQ(town()->TownState(), CDoriTown::kMain);
}

}  // namespace

namespace {

TEST_F(HeroQuestFlow, TheStageClearShowsItsEventPictureThenEndsTheQuest) {
  // The picture is read from the sample's event folder into a real texture slot.
  hgtest::HeadlessGame game(DrawnOptions(compat::d3d9::RendererKind::OpenGL));
  std::unique_ptr<hgtest::SceneRecorder> recorder;
  ASSERT_TRUE(StartQuest(game, recorder, {.realField = true}));
  const auto fieldQuiet = [&] {
    CDoriZemra* root = Root();
    return root != nullptr && game.State()->seqManager->SceneOf(2) != nullptr &&
           scenes::LayerHolds(2, kDoriFieldSceneId) && !root->IsEventRunning();
  };
  ASSERT_TRUE(RunPressing(game, fieldQuiet, 3000, 30)) << "the field runs with the opening talk over";
  CDoriZemra& root = *Root();
  const int slot = CDoriZemra::kFirstEventPictureSlot + root.eventPictureSlot;
  CWin32Graphics* graphics = CWin32Graphics::Instance();
  ASSERT_NE(graphics, nullptr);
  ASSERT_TRUE(root.StartEventLabel("CLEAR"));
  // The clear puts the windows back and frees the pictures; the picture shows until then.
  bool shown = false;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        const auto* picture = dynamic_cast<const CUITex*>(root.FindPicture(1));
        shown = shown || (picture != nullptr && picture->IsActive() && picture->TextureId() == slot &&
                          std::string(graphics->ImageName(slot)) == "stage_clear.png" &&
                          graphics->GetTexture(slot) != nullptr);
        return root.questCleared != 0;
      },
      120));
  EXPECT_TRUE(shown);
}

}  // namespace
