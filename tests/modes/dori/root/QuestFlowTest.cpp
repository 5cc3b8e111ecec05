// Tests of the quest flow: the root's quest states over scene layers, the pause, death and game-over sequences, the status window, the quest clear and the play step's timer, low-time warning, item key and pause key.
#include "modes/dori/root/CDoriZemra.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/input/ScriptedInput.h"
#include "modes/dori/DoriSceneClasses.h"
#include "modes/dori/menu/GamePauseMenu.h"
#include "modes/dori/menu/SelectYesNoMenu.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/GameContext.h"
#include "runtime/data/CscvDictionary.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/scene/SceneFactory.h"
#include "runtime/services/HostEffects.h"
#include "runtime/tables/SettingList.h"
#include "runtime/tables/TableRecords.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/support/DoriPlaceholderScenes.h"
#include "tests/support/SceneBindings.h"
#include "tools/writers/GalleryListWriter.h"
#include "world/chars/CCharDori.h"
#include "world/effect/EffectPool.h"

namespace {

using testkeys::kCancel;
using testkeys::kDecide;
using testkeys::kDown;
using testkeys::kItem;
using testkeys::kPause;
using testkeys::kUp;
// Hex escapes keep these two bytes independent of the encoding this source is read in. The
// empty-hand case of the item key test expects them in the current message line.
constexpr const char* kSeparator = "\x81\x40";

// Item rows: 0 a cure item of 30 HP, 1 one of 100 HP, 2 a battle item, 3 a key item.
enum SampleItem : int32_t { kSmallCure = 0, kLargeCure = 1, kBattleItem = 2, kKeyItem = 3 };

// The switch is set through a plain function pointer, which can carry no test object, so the calls
// are recorded in a global. They are kept in order, so {false, true} shows a freeze followed by a
// thaw.
std::vector<bool> g_hostEffects;
void RecordHostEffects(bool on) { g_hostEffects.push_back(on); }

// The root runs in layer 1 as the game runs it; layer 2 shows quiet scenes
// for the ids the flow looks for, and the stand-in field for 32.
class QuestFlowTest : public doritest::DoriFixture {
 protected:
  // The field's id is left out on purpose: the constructor gives it PlaceholderField, whose
  // fieldState and reason the tests read and set.
  static constexpr int kQuietScenes[] = {CDoriZemra::kLoadSceneId,  CDoriZemra::kNamingSceneId,
                                         CDoriZemra::kWorldMapSceneId, CDoriZemra::kTownSceneId,
                                         kDoriDungeonSceneId,         kDoriBattleSceneId,
                                         CDoriZemra::kGameOverSceneId, CDoriZemra::kResultSceneId,
                                         CDoriZemra::kCaravanSceneId, CDoriZemra::kStaffRollSceneId};

  // The order matters. Input, the effects recorder, labels, items and scene classes must all be in
  // place before the root scene is requested, because the frame that creates it may already use
  // them.
  QuestFlowTest() {
    compat::input::Scripted().ReleaseAllKeys();
    compat::input::Scripted().SetActive(true);
    CWin32Input::Instance().Reset();
    g_hostEffects.clear();
    // Set before the root exists, so the single "true" sent at the quest's start is recorded; the
    // first test expects exactly that call.
    SetHostEffectsSwitch(&RecordHostEffects);
    LoadLabels();
    AddLayers();
    global_->seqManager->SetFactory(&CreateSeqObject);
    RegisterDoriSceneClasses();
    // These ids are registered after the mode's own classes, so that showing one of them gives a
    // quiet scene instead of the real one.
    for (int id : kQuietScenes) RegisterSceneClass<servicestest::QuietScene>(id);
    RegisterSceneClass<hgtest::PlaceholderField>(kDoriFieldSceneId);
    LoadItems({Cure(kSmallCure, 30), Cure(kLargeCure, 100), doritest::Item(kBattleItem, CDoriZemra::kBattleItemKind, 5),
               doritest::Item(kKeyItem, 8, 5)});

    // SetNextSeq only leaves a request on the layer. The root can be found after the next frame
    // has carried it out, so these two steps cannot be swapped with the lookup.
    Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
    NextFrame();
    root_ = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
    DoriRootState& state = State();
    // Idle keeps the root from moving through its states until StartPlay or a test sets one.
    state.questState = CDoriZemra::kQuestIdle;
    state.itemTable = &items_;
    // ownHero and playerHeroes[0] must name the same object, so a hero made here is entered in
    // both. The fixture holds it as a plain pointer and does not delete it.
    if (state.ownHero == nullptr) {
      state.ownHero = new CCharDoriPlayer(&items_, 0);
      root_->playerHeroes[0] = state.ownHero;
    }
    hero_ = state.ownHero;
    hero_->itemTable = &items_;
    // The item key cases count on this maximum: from 10 HP the 30 HP cure gives 40, while the 100
    // HP cure stops at 50.
    hero_->maxHp = 50;
    *hero_->GetHpPtr() = 50;
    // The low-time event waits while the trump is held, so the tests start with it spent.
    hero_->SetTrump(false);
  }
  // This body runs before the base fixture is torn down, so global_ can still be used to free the
  // labels. The input devices, scene bindings and game context outlive a test and must be put back
  // here; the context reset also undoes the frame rate set by the death test.
  ~QuestFlowTest() override {
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
    hgtest::ForgetSceneBindings();
    CurrentGameContext() = GameContext{};
    FreeSettingList(global_->stringList);
    FreeCscvDictionary();
  }

  static DoriItemRow Cure(int32_t id, int32_t hp) {
    DoriItemRow row = doritest::Item(id, CDoriZemra::kCureItemKind, 10);
    row.look = hp;  // a cure item's value
    return row;
  }

  // The play step's labels; "UseItem" carries conversions that must never be
  // taken as a format.
  void LoadLabels() {
    // If "UseItem" reached a printf-style call as the format, its %n would write through an
    // argument and the second %s would read one that was not passed. The tests therefore expect
    // both to come out unchanged in the log.
    SettingTexts({{"UseItem", "%n%d used %s (%s)"},
                  {"CureItem", "HP restored"},
                  {"InvalidItem", "Cannot use that now"},
                  {"NoItem", "Nothing in hand"}});
  }

  CSeqManager& Layer(int layer) { return global_->seqManager->Layer(layer); }
  DoriRootState& State() { return root_->State(); }
  // One frame of the scene layers: requests carried out, then the update passes.
  void NextFrame() { global_->seqManager->Update(); }
  // The frame's input, then the frame; the key is let go after it.
  void FrameWithKey(int logicalKey) {
    // The key must go down and the input be updated before the frame, or the scenes would not see
    // it. The second input update after the release lets the next call count as a new press, which
    // AnswerYes needs when it steps down several rows.
    compat::input::Scripted().SetKey(KeyTable()[logicalKey].key, true);
    CWin32Input::Instance().Update();
    NextFrame();
    compat::input::Scripted().SetKey(KeyTable()[logicalKey].key, false);
    CWin32Input::Instance().Update();
  }
  // Shows the scene on the layer without letting the quest move meanwhile.
  void Show(int layer, int sceneId) {
    // A whole frame runs here to carry out the request, and the other layers update in it too.
    // With the quest parked in idle, a dead hero or a pending pause cannot change the state before
    // it is put back.
    const int32_t state = State().questState;
    State().questState = CDoriZemra::kQuestIdle;
    Layer(layer).SetNextSeq(0, sceneId, "");
    NextFrame();
    State().questState = state;
  }
  void SetFieldState(int32_t fieldState) {
    auto* field = dynamic_cast<hgtest::PlaceholderField*>(global_->seqManager->SceneOf(2));
    ASSERT_NE(field, nullptr);
    field->fieldState = fieldState;
  }
  // Playing on the given sub-scene with the pause allowed and the timer
  // frozen (hidden), so only what a test changes moves.
  void StartPlay(int subScene = kDoriFieldSceneId) {
    // The scene is shown first and the playing state set last, so no play step runs before the
    // flags and the timer are ready. HP, the trump, layer 3 and the low-time state are left as
    // they were, so looped cases must set those they depend on.
    Show(2, subScene);
    State().hud = 1;
    State().control = 1;
    root_->SetQuestFlags(CDoriZemra::kPauseAllowed, true);
    root_->QuestTimer().running = 1;
    root_->QuestTimer().running2 = 0;
    State().questState = CDoriZemra::kQuestPlaying;
  }
  bool UpdateBit(int layer) { return (Layer(layer).enableBits & kSeqUpdate) != 0; }
  // Frames until the pause menu rests (its ninth update), or false after 20.
  bool MenuAtRest() {
    // The state is tested before each step, so a menu already at rest costs no frame. While a
    // question is up, its own slide decides, not the menu's. A menu that has gone away also gives
    // false.
    for (int frame = 0; frame < 20 && root_->pauseMenu != nullptr; ++frame) {
      if (root_->pauseMenu->slideState == SlideInfoBase::kOpen && root_->pauseMenu->Question() == nullptr) return true;
      if (root_->pauseMenu->Question() != nullptr &&
          root_->pauseMenu->Question()->slideState == SlideInfoBase::kOpen) {
        return true;
      }
      NextFrame();
    }
    return false;
  }
  // Cancel at rest, then frames until the pause has closed.
  void CloseMenuByCancel() {
    ASSERT_TRUE(MenuAtRest());
    FrameWithKey(kCancel);
    // Stops on kQuestPlay, which lasts a single frame before the play step turns it into
    // kQuestPlaying. Callers can thus check the sub-scenes while they are still stopped.
    for (int frame = 0; frame < 20 && State().questState != CDoriZemra::kQuestPlay; ++frame) NextFrame();
    ASSERT_EQ(root_->pauseMenu, nullptr);
  }
  std::string NewestLog() { return root_->LogEntry(root_->NewestLogIndex()).text; }

  hgtools::ScratchGameFolder folder_;
  CDoriZemra* root_ = nullptr;
  CCharDori* hero_ = nullptr;
};

TEST_F(QuestFlowTest, StateFourPlaysAtOnceAndAPauseClosesAgainWithoutAMenu) {
  StartPlay();
  EXPECT_EQ(g_hostEffects, (std::vector<bool>{true})) << "the quest's start lets the host step the effects";
  g_hostEffects.clear();
  // Starting from kQuestPlay instead of kQuestPlaying shows that the change to playing and the
  // play step share one frame, so a pause key pressed in that frame is not lost.
  State().questState = CDoriZemra::kQuestPlay;
  // Nine lines are enough for a pause menu to scroll the log, as a later test shows. A scroll
  // still at 0 afterwards therefore proves that no menu was opened.
  for (int i = 0; i < 9; ++i) root_->AddMessage(("line " + std::to_string(i)).c_str(), 1);

  FrameWithKey(kPause);
  EXPECT_EQ(State().questState, CDoriZemra::kQuestPauseOpen) << "the play step ran and asked for the pause";
  EXPECT_TRUE(UpdateBit(2)) << "the menu comes only with the next frame";
  EXPECT_TRUE(g_hostEffects.empty());

  // Over the caravan no pause menu is made: opened, stepped and closed in one frame.
  Show(2, CDoriZemra::kCaravanSceneId);
  // The caravan was put in after the pause had been asked for, since the pause key itself is
  // refused there. One frame has to take the state from kQuestPauseOpen through to kQuestPlay.
  NextFrame();
  EXPECT_EQ(root_->pauseMenu, nullptr);
  EXPECT_EQ(State().questState, CDoriZemra::kQuestPlay);
  EXPECT_EQ(g_hostEffects, (std::vector<bool>{false, true})) << "effects froze and thawed";
  EXPECT_FALSE(UpdateBit(2));
  EXPECT_FALSE(UpdateBit(3));
  EXPECT_EQ(root_->logScroll, 0) << "without a menu the log is not scrolled";
  // The sub-scenes run again from the next frame, as the play step does.
  NextFrame();
  EXPECT_TRUE(UpdateBit(2));
  EXPECT_TRUE(UpdateBit(3));
  EXPECT_EQ(State().questState, CDoriZemra::kQuestPlaying);
}

TEST_F(QuestFlowTest, APauseInABattleOverTheFieldLeavesTheFieldStopped) {
  StartPlay();
  Show(3, kDoriBattleSceneId);
  // Layer 2 is stopped before the pause opens. Closing the pause must then restart layer 3 alone,
  // unlike the test above, where both layers run again.
  Layer(2).enableBits &= ~kSeqUpdate;  // the battle froze the field
  // Set directly, so this test does not depend on whether the pause key is taken during a battle.
  State().questState = CDoriZemra::kQuestPauseOpen;
  NextFrame();
  ASSERT_NE(root_->pauseMenu, nullptr);
  CloseMenuByCancel();
  EXPECT_EQ(State().questState, CDoriZemra::kQuestPlay);
  NextFrame();
  EXPECT_FALSE(UpdateBit(2));
  EXPECT_TRUE(UpdateBit(3));
}

TEST_F(QuestFlowTest, ThePauseMenuIsMadeTheFrameAfterThePauseKeyAndClosesBackToPlay) {
  StartPlay();
  for (int i = 0; i < 9; ++i) root_->AddMessage(("line " + std::to_string(i)).c_str(), 1);
  FrameWithKey(kPause);
  ASSERT_EQ(State().questState, CDoriZemra::kQuestPauseOpen);
  EXPECT_EQ(root_->pauseMenu, nullptr);

  NextFrame();
  ASSERT_NE(root_->pauseMenu, nullptr);
  EXPECT_EQ(State().questState, CDoriZemra::kQuestPaused);
  EXPECT_EQ(root_->pauseMenu->frameCounter, 1) << "the menu's first update ran in the frame it was made";
  EXPECT_EQ(root_->pauseMenu->EntryCount(), 7);
  EXPECT_EQ(root_->logScroll, root_->NewestLogIndex() - 5) << "the log page opens on the last lines";
  EXPECT_FALSE(UpdateBit(2));
  // The frame that made the menu counted as update 1, so these seven frames are updates 2 to 8 and
  // the next one is the ninth.
  for (int update = 2; update <= 8; ++update) {
    NextFrame();
    ASSERT_EQ(root_->pauseMenu->slideState, SlideInfoBase::kOpening) << update;
  }
  NextFrame();
  EXPECT_EQ(root_->pauseMenu->slideState, SlideInfoBase::kOpen) << "at rest on its ninth update";

  // The pause key closes it again; play goes on the frame after it has closed.
  FrameWithKey(kPause);
  EXPECT_EQ(root_->pauseMenu->slideState, SlideInfoBase::kClosing);
  // The key's own frame starts the closing. After eight more frames the menu still exists, and the
  // ninth deletes it.
  for (int frame = 0; frame < 8; ++frame) NextFrame();
  ASSERT_NE(root_->pauseMenu, nullptr);
  NextFrame();
  EXPECT_EQ(root_->pauseMenu, nullptr);
  EXPECT_EQ(State().questState, CDoriZemra::kQuestPlay);
  NextFrame();
  EXPECT_TRUE(UpdateBit(2));
  EXPECT_EQ(State().questState, CDoriZemra::kQuestPlaying);
}

TEST_F(QuestFlowTest, TheFixedStageModesPauseWithoutTheWorldMapRow) {
  for (int mode : {1, 5}) {
    // The mode is set before the pause opens, because the menu's rows depend on it: six in these
    // modes against seven in mode 0.
    global_->gameMode = mode;
    StartPlay();
    FrameWithKey(kPause);
    NextFrame();
    ASSERT_NE(root_->pauseMenu, nullptr);
    EXPECT_TRUE(root_->pauseMenu->OtherMode());
    EXPECT_EQ(root_->pauseMenu->EntryCount(), 6);
    CloseMenuByCancel();
  }
  global_->gameMode = 0;
}

// The pause menu's row of an action, and a yes to its question; returns once
// the fade after the yes has ended (the root's next frame acts on it).
class PauseAnswerTest : public QuestFlowTest {
 protected:
  // Rows count from 0: 4 is retry, 5 the world map and 6 the title. Each ASSERT ends this helper
  // alone, so after a failure the calling test still runs on.
  void AnswerYes(int row) {
    StartPlay();
    FrameWithKey(kPause);
    NextFrame();
    ASSERT_TRUE(MenuAtRest());
    for (int i = 0; i < row; ++i) FrameWithKey(kDown);
    ASSERT_EQ(root_->pauseMenu->cursor, row);
    FrameWithKey(kDecide);
    ASSERT_NE(root_->pauseMenu->Question(), nullptr);
    // The question slides in as the menu does, so the answer waits for it to rest. kUp then moves
    // to yes before kDecide takes it.
    ASSERT_TRUE(MenuAtRest());
    FrameWithKey(kUp);
    FrameWithKey(kDecide);
    ASSERT_TRUE(root_->pauseMenu->Question()->confirmed);
    EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeOut);
    EXPECT_EQ(FadeLayer()->targetColour, 0xFF000000u);
    // One frame with the fade still running shows that the yes is held back until the fade ends.
    NextFrame();
    EXPECT_NE(root_->pauseMenu, nullptr) << "nothing happens while the fade runs";
    // Ends the fade by hand instead of stepping through its length. The action follows in the next
    // frame, which is left to the calling test.
    FadeLayer()->fadeType = CPostSeq::kFadeNone;
  }
};

TEST_F(PauseAnswerTest, RetryYesResetsTheQuestAfterTheMenuUpdateAndRestartsTheField) {
  AnswerYes(4);
  // Values a reset must overwrite: gold goes from 777 back to 100, and the cleared flags return to
  // their starting set. Without them a reset that did nothing could pass.
  hero_->SetGold(777);
  root_->questFlags = 0;
  NextFrame();
  EXPECT_EQ(root_->pauseMenu, nullptr) << "the reset deleted the menu once its update had returned";
  EXPECT_EQ(hero_->GetGold(), 100) << "the quest was reset";
  EXPECT_EQ(root_->questFlags, CDoriZemra::kQuestFlagsAtStart);
  EXPECT_EQ(State().questState, CDoriZemra::kQuestPlay);
  // These are still requests. The field itself is made in the next frame, where the 8 given here
  // arrives as its reason.
  EXPECT_EQ(Layer(2).requestedSceneId, kDoriFieldSceneId);
  EXPECT_EQ(Layer(2).requestInt, 8);
  EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
  EXPECT_EQ(root_->DeferredPauseAction(), CDoriZemra::PauseAction::kNone);

  NextFrame();
  auto* field = dynamic_cast<hgtest::PlaceholderField*>(global_->seqManager->SceneOf(2));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->reason, 8);
  EXPECT_TRUE(UpdateBit(2)) << "the field runs again";
  // If the deferred action were not cleared after running, the next frame would reset the quest
  // again and bring 555 back to 100.
  hero_->SetGold(555);
  NextFrame();
  EXPECT_EQ(hero_->GetGold(), 555) << "the reset ran once";
}

TEST_F(PauseAnswerTest, WorldMapYesLeavesTheStageAfterTheMenuUpdate) {
  AnswerYes(5);
  NextFrame();
  EXPECT_EQ(root_->pauseMenu, nullptr);
  // As with retry, the menu is already gone while the world map is still a request on layer 2.
  EXPECT_EQ(Layer(2).requestedSceneId, CDoriZemra::kWorldMapSceneId);
  EXPECT_EQ(Layer(2).requestInt, 1);
  EXPECT_STREQ(Layer(2).requestText, CDoriZemra::kWorldMapControl);
  EXPECT_EQ(State().questState, CDoriZemra::kQuestPlay);
}

TEST_F(PauseAnswerTest, TitleYesAsksForTheTitleOnceAndTheMenuWaitsFrozen) {
  AnswerYes(6);
  NextFrame();
  // Layer 1 holds the root itself. The test ends before the frame that would carry this request
  // out, because root_ points to the scene being replaced.
  EXPECT_EQ(Layer(1).requestedSceneId, 10);
  EXPECT_EQ(Layer(1).requestInt, 7);
  EXPECT_EQ(Layer(2).requestedSceneId, kSceneEmpty);
}

TEST_F(QuestFlowTest, ThePauseKeyOpensThePauseOnlyWhereAndWhenItMay) {
  struct Case {
    const char* what;
    int subScene;
    int32_t fieldState;
    uint8_t hud;
    uint8_t control;
    bool pauseAllowed;
    int32_t hp;
    int32_t expected;
  };
  // Each refused row changes one condition of a case that is allowed. The two dead rows show the
  // order inside the step: with field state 0 the pause key wins over the death check, and with
  // state 3 neither happens.
  const Case cases[] = {
      {"field", kDoriFieldSceneId, 2, 1, 1, true, 50, CDoriZemra::kQuestPauseOpen},
      {"town", CDoriZemra::kTownSceneId, 0, 1, 1, true, 50, CDoriZemra::kQuestPauseOpen},
      {"world map", CDoriZemra::kWorldMapSceneId, 0, 1, 1, true, 50, CDoriZemra::kQuestPlaying},
      {"caravan", CDoriZemra::kCaravanSceneId, 0, 1, 1, true, 50, CDoriZemra::kQuestPlaying},
      {"no scene", CDoriZemra::kNoPauseSceneId, 0, 1, 1, true, 50, CDoriZemra::kQuestPlaying},
      {"HUD off", kDoriFieldSceneId, 0, 0, 1, true, 50, CDoriZemra::kQuestPlaying},
      {"control off", kDoriFieldSceneId, 0, 1, 0, true, 50, CDoriZemra::kQuestPlaying},
      {"pause not allowed", kDoriFieldSceneId, 0, 1, 1, false, 50, CDoriZemra::kQuestPlaying},
      {"field landing", kDoriFieldSceneId, 3, 1, 1, true, 50, CDoriZemra::kQuestPlaying},
      // The field's refusal ends the step before its death check.
      {"field landing, dead", kDoriFieldSceneId, 3, 1, 1, true, 0, CDoriZemra::kQuestPlaying},
      {"field, dead", kDoriFieldSceneId, 0, 1, 1, true, 0, CDoriZemra::kQuestPauseOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // StartPlay allows everything, so the case's own values have to come after it. It also
    // overwrites a pause asked for by the previous case before any menu is made.
    StartPlay(c.subScene);
    if (c.subScene == kDoriFieldSceneId) SetFieldState(c.fieldState);
    State().hud = c.hud;
    State().control = c.control;
    root_->SetQuestFlags(CDoriZemra::kPauseAllowed, c.pauseAllowed);
    *hero_->GetHpPtr() = c.hp;
    FrameWithKey(kPause);
    EXPECT_EQ(State().questState, c.expected);
    *hero_->GetHpPtr() = 50;
  }
}

TEST_F(QuestFlowTest, TheHeroDiesInTheFieldOrATownButNotUnderABattle) {
  struct Case {
    int layer2;
    int layer3;
    int32_t hp;
    int32_t expected;
  };
  // Death needs 0 HP or less, the field or a town on layer 2 and an empty layer 3. At 1 HP the
  // hero lives, and a battle or a dungeon over the field holds the death back.
  const Case cases[] = {
      {kDoriFieldSceneId, kSceneEmpty, 0, CDoriZemra::kQuestDeath},
      {CDoriZemra::kTownSceneId, kSceneEmpty, -3, CDoriZemra::kQuestDeath},
      {kDoriFieldSceneId, kSceneEmpty, 1, CDoriZemra::kQuestPlaying},
      {kDoriFieldSceneId, kDoriBattleSceneId, 0, CDoriZemra::kQuestPlaying},
      {kDoriFieldSceneId, kDoriDungeonSceneId, 0, CDoriZemra::kQuestPlaying},
      {kDoriBattleSceneId, kSceneEmpty, 0, CDoriZemra::kQuestPlaying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layer2 << "/" << c.layer3 << " hp " << c.hp);
    StartPlay(c.layer2);
    // A dead hero left by the previous case does no harm here, since Show keeps the quest idle
    // while its frame runs.
    Show(3, c.layer3);
    *hero_->GetHpPtr() = c.hp;
    NextFrame();
    EXPECT_EQ(State().questState, c.expected);
  }
}

TEST_F(QuestFlowTest, DeathFadesToRedThenTheFieldTakesTheHeroBack) {
  struct Case {
    int frameRate;
    int fadeFrames;
  };
  // The fade lasts 61 frames at a rate of 60 but 50 at a rate of 50, so neither the rate nor the
  // rate plus one gives the length for both.
  for (const Case c : {Case{60, 61}, Case{50, 50}}) {
    SCOPED_TRACE(c.frameRate);
    CurrentGameContext().frameRate = c.frameRate;
    StartPlay();
    // The two values differ so that the respawn can be seen to refill the countdown from the
    // interval: 3 becomes 12.
    root_->encounterInterval = 12;
    root_->encounterCountdown = 3;
    *hero_->GetHpPtr() = 0;
    NextFrame();
    ASSERT_EQ(State().questState, CDoriZemra::kQuestDeath);

    // The frame before only noticed the death. This one starts the fade and stops both sub-scene
    // layers.
    NextFrame();
    const CPostSeq& fade = *FadeLayer();
    EXPECT_EQ(State().questState, CDoriZemra::kQuestRespawn);
    EXPECT_EQ(fade.fadeType, CPostSeq::kFadeOut);
    EXPECT_EQ(fade.fadeLength, c.fadeFrames);
    // Start and target share the same red and differ in the top byte alone, 00 against FF, so the
    // colour comes in without a jump in hue.
    EXPECT_EQ(fade.currentColour, 0x00FF0000u);
    EXPECT_EQ(fade.targetColour, 0xFFFF0000u);
    EXPECT_FALSE(UpdateBit(2));
    EXPECT_FALSE(UpdateBit(3));
    NextFrame();
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "the field waits for the fade";

    FadeLayer()->fadeType = CPostSeq::kFadeNone;
    NextFrame();
    EXPECT_EQ(Layer(2).requestedSceneId, kDoriFieldSceneId);
    EXPECT_EQ(Layer(2).requestInt, CDoriZemra::kFieldRespawn);
    EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(State().questState, CDoriZemra::kQuestRespawned);

    // Stopped by hand so that the 1 found after the next frame must come from the respawn.
    root_->QuestTimer().running = 0;
    NextFrame();
    EXPECT_EQ(State().questState, CDoriZemra::kQuestPlaying);
    // This HP comes from the field scene, so the root must not run its death check before the
    // field has revived the hero.
    EXPECT_EQ(*hero_->GetHpPtr(), hgtest::PlaceholderField::kRespawnHp);
    EXPECT_TRUE(UpdateBit(2));
    EXPECT_TRUE(UpdateBit(3));
    EXPECT_EQ(root_->QuestTimer().running, 1);
    EXPECT_EQ(root_->encounterCountdown, 12);
  }
}

TEST_F(QuestFlowTest, AGameOverFadesToWhiteThenAsksForTheGameOverScene) {
  StartPlay();
  // Puts an effect in the pool beforehand. Afterwards slot 0 must hold the game over's effect and
  // slot 1 must be free, so the clearing has to come before the new entry.
  EffectEntry(0, 3, 0.0f, 0.0f, 0.0f, 5, 0, 0.0f, 0.0f);
  State().questState = CDoriZemra::kQuestTimeUp;
  NextFrame();
  EXPECT_EQ(State().questState, CDoriZemra::kQuestGameOver);
  const CPostSeq& fade = *FadeLayer();
  EXPECT_EQ(fade.fadeLength, 121);
  EXPECT_EQ(fade.targetColour, 0xFFFFFFFFu);
  EXPECT_EQ(fade.currentColour, 0x00FFFFFFu);
  EXPECT_FALSE(UpdateBit(2));
  EXPECT_FALSE(UpdateBit(3));
  EXPECT_EQ(EffectSlotAt(0).type, CDoriZemra::kGameOverEffect) << "the pool was cleared for the game over's own";
  EXPECT_FALSE(EffectSlotAt(1).active);

  // The fade is still running, so this frame must not ask for the scene yet.
  NextFrame();
  EXPECT_EQ(Layer(2).requestedSceneId, 0);
  FadeLayer()->fadeType = CPostSeq::kFadeNone;
  NextFrame();
  EXPECT_EQ(Layer(2).requestedSceneId, CDoriZemra::kGameOverSceneId);
  EXPECT_EQ(Layer(2).requestInt, 0);
  EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
  EXPECT_EQ(State().questState, CDoriZemra::kQuestGameOverShown);
  // The request is carried out in this frame. The layers have to run again, or the game-over scene
  // would stand still.
  NextFrame();
  EXPECT_EQ(State().questState, CDoriZemra::kQuestIdle);
  EXPECT_TRUE(UpdateBit(2));
  EXPECT_TRUE(UpdateBit(3));
}

TEST_F(QuestFlowTest, TheTimeRunsOutOnlyWhileTheTimerIsShownAndTheQuestNotCleared) {
  struct Case {
    const char* what;
    uint8_t shown;
    bool cleared;
    int32_t expected;
  };
  const Case cases[] = {
      {"shown", 1, false, CDoriZemra::kQuestTimeUp},
      {"hidden", 0, false, CDoriZemra::kQuestPlaying},
      {"after the clear", 1, true, CDoriZemra::kQuestPlaying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartPlay();
    CGameTimer& timer = root_->QuestTimer();
    timer.SetRemain(50);
    // Set after StartPlay, which hides the timer.
    timer.running2 = c.shown;
    root_->questCleared = c.cleared ? 1 : 0;
    // At 60 frames a second 50 ms last about three frames, so the limit leaves ample room. The
    // loop stops at the first change of state, before kQuestTimeUp can move on to the game over.
    for (int frame = 0; frame < 60 && State().questState == CDoriZemra::kQuestPlaying; ++frame) NextFrame();
    EXPECT_EQ(State().questState, c.expected);
    if (c.shown != 0) {
      // This holds after the clear as well: the clock still runs down to zero, but the quest takes
      // no notice.
      EXPECT_LE(timer.GetRemain(), 0);
    } else {
      EXPECT_EQ(timer.GetRemain(), 50) << "a hidden timer stands still";
    }
  }
}

TEST_F(QuestFlowTest, TheLowTimeEventWaitsForTenSecondsOnTheClockAndASpentTrump) {
  struct Case {
    const char* what;
    int startMs;
    bool trump;
    bool eventRunning;  // at the moment the time falls below the mark
    int32_t expected;
  };
  // The clock must first be seen at 10000 ms or more. 10000 arms the event and 9990 then sets it
  // off, while a start at 9990 never arms it.
  const Case cases[] = {
      {"armed, then below", 10000, false, false, CDoriZemra::kLowTimeDone},
      {"trump still held", 30000, true, false, CDoriZemra::kLowTimeWaiting},
      {"started below the mark", 9990, false, false, CDoriZemra::kLowTimeWaiting},
      {"an event runs", 30000, false, true, CDoriZemra::kLowTimeDue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartPlay();
    // All cases share one root, so the outcome of the last one has to be wiped.
    root_->lowTimeWarning = CDoriZemra::kLowTimeWaiting;
    hero_->SetTrump(c.trump);
    // The timer is hidden and stands still, so the two values set here are exactly what the two
    // frames see.
    root_->QuestTimer().SetRemain(c.startMs);
    NextFrame();
    root_->QuestTimer().SetRemain(9990);
    // An open choice window counts as a running event. The warning then stays at kLowTimeDue until
    // the frame after the window has closed.
    root_->choiceWindowOpen = c.eventRunning ? 1 : 0;
    NextFrame();
    EXPECT_EQ(root_->lowTimeWarning, c.expected);
    root_->choiceWindowOpen = 0;
    NextFrame();
    if (c.eventRunning) {
      EXPECT_EQ(root_->lowTimeWarning, CDoriZemra::kLowTimeDone) << "it runs once the event ends";
    }
  }
}

TEST_F(QuestFlowTest, TheItemKeyUsesTheHandItemInTheSubScenesThatTakeIt) {
  struct Case {
    const char* what;
    int subScene;
    int32_t item;  // -1: an empty hand
    int32_t hp;
    int32_t hpAfter;
    bool kept;
    const char* lastLog;  // null: nothing logged
  };
  // A cure that heals leaves the hand; one refused at full HP stays. A battle item stays in hand
  // even where it is accepted, and its use line is then the last one logged.
  const Case cases[] = {
      {"a cure", kDoriFieldSceneId, kSmallCure, 10, 40, false, "HP restored"},
      {"an overheal stops at the maximum", CDoriZemra::kTownSceneId, kLargeCure, 10, 50, false, "HP restored"},
      {"a cure at full HP", kDoriFieldSceneId, kSmallCure, 50, 50, true, "Cannot use that now"},
      {"a battle item in a battle", kDoriBattleSceneId, kBattleItem, 10, 10, true, "%n%d used item2 (%s)"},
      {"a battle item in a dungeon", kDoriDungeonSceneId, kBattleItem, 10, 10, true, "%n%d used item2 (%s)"},
      {"a battle item on the field", kDoriFieldSceneId, kBattleItem, 10, 10, true, "Cannot use that now"},
      {"a key item", kDoriFieldSceneId, kKeyItem, 10, 10, true, "Cannot use that now"},
      {"an empty hand", kDoriFieldSceneId, -1, 10, 10, false, "Nothing in hand"},
      {"on the world map", CDoriZemra::kWorldMapSceneId, kSmallCure, 10, 10, true, nullptr},
      {"in the caravan", CDoriZemra::kCaravanSceneId, kSmallCure, 10, 10, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartPlay(c.subScene);
    // Clearing the log and setting its index to 0 makes the first new line entry 1, which the
    // check of the use line below relies on.
    root_->ResetMessages(true);
    root_->newestLogIndex = 0;
    root_->noCureItem = 1;
    // Empties the hand of what the previous case left. With item -1 it stays empty.
    hero_->TakeHeldItem(0);
    if (c.item >= 0) hero_->SetHeldItemByIndex(0, c.item);
    *hero_->GetHpPtr() = c.hp;
    FrameWithKey(kItem);
    EXPECT_EQ(*hero_->GetHpPtr(), c.hpAfter);
    const DoriItemRow* held = hero_->GetHeldItem(0);
    EXPECT_EQ(held != nullptr && held->id == c.item, c.kept);
    // The flag starts at 1 and drops to 0 when HP really rose, so a refused cure must leave it
    // alone.
    EXPECT_EQ(root_->noCureItem, c.hpAfter > c.hp ? 0 : 1);
    if (c.lastLog == nullptr) {
      EXPECT_EQ(root_->NewestLogIndex(), 0);
    } else {
      EXPECT_EQ(NewestLog(), c.lastLog);
    }
    // The use line is logged even when the item is then refused: a cure at full HP gives the use
    // line first and "Cannot use that now" after it.
    if (c.item >= 0 && c.lastLog != nullptr) {
      // The label's own conversions are copied as they stand; only its first %s takes the name.
      EXPECT_STREQ(root_->LogEntry(1).text, (std::string("%n%d used item") + std::to_string(c.item) + " (%s)").c_str());
    }
    if (c.item < 0) {
      EXPECT_STREQ(root_->CurrentLine(0).text, kSeparator);
    }
    EXPECT_EQ(State().questState, CDoriZemra::kQuestPlaying);
  }
}

TEST_F(QuestFlowTest, TheStatusWindowStopsTheSubSceneUntilTheHeroClosesIt) {
  StartPlay(CDoriZemra::kTownSceneId);
  // The state is set without opening a window, so the root must cope with there being none yet and
  // simply stay.
  State().questState = CDoriZemra::kQuestStatus;
  NextFrame();
  EXPECT_EQ(State().questState, CDoriZemra::kQuestStatus) << "waits for a window to exist";

  State().questState = CDoriZemra::kQuestPlaying;
  // Opening the window changes the quest state and takes control away at once. Stopping the layer
  // and hiding the HUD are left to the next frame.
  hero_->OpenStatusWindow(0);
  ASSERT_EQ(State().questState, CDoriZemra::kQuestStatusOpen);
  EXPECT_EQ(State().control, 0);
  NextFrame();
  EXPECT_EQ(State().questState, CDoriZemra::kQuestStatus);
  EXPECT_EQ(State().hud, 0);
  EXPECT_FALSE(UpdateBit(2));
  NextFrame();
  NextFrame();
  EXPECT_EQ(State().questState, CDoriZemra::kQuestStatus) << "open while the window is";

  // Closing sets only the state here; the next frame gives back the HUD, control and the layer,
  // and by then the window pointer is null.
  hero_->CloseStatusWindow();
  EXPECT_EQ(State().questState, CDoriZemra::kQuestStatusClose);
  NextFrame();
  EXPECT_EQ(State().questState, CDoriZemra::kQuestPlaying);
  EXPECT_EQ(State().hud, 1);
  EXPECT_EQ(State().control, 1);
  EXPECT_TRUE(UpdateBit(2));
  EXPECT_EQ(hero_->statusWindow, nullptr);
}

TEST_F(QuestFlowTest, TheQuestClearEndsTheStageAndAsksForTheStaffRollOrTheResult) {
  struct Case {
    int gameMode;
    int scene;
  };
  for (const Case c : {Case{0, CDoriZemra::kStaffRollSceneId}, Case{CDoriZemra::kLongExtraMode, CDoriZemra::kResultSceneId},
                       Case{Global::kModeKnight, CDoriZemra::kStaffRollSceneId}}) {
    SCOPED_TRACE(c.gameMode);
    global_->gameMode = c.gameMode;
    StartPlay();
    // The previous case left this at 1, so it is reset before the clear is tried again.
    root_->questCleared = 0;
    // The flash, the shake and the shown timer are set going so that the checks below prove the
    // clear stops them.
    hero_->hitFlash = 7;
    global_->StartShake(4, 30, 2);
    root_->QuestTimer().running2 = 1;

    // Called directly and not through a frame, so the scene requests are still pending when they
    // are checked.
    root_->QuestClear();
    EXPECT_EQ(root_->questCleared, 1);
    EXPECT_EQ(root_->QuestTimer().running, 0);
    EXPECT_EQ(hero_->GetEquipRecord(kPartRide)->item, -1);
    EXPECT_EQ(hero_->hitFlash, 0);
    EXPECT_EQ(global_->shake.active, 0);
    EXPECT_EQ(Layer(2).requestedSceneId, c.scene);
    EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);

    // A time-up after the clear changes nothing.
    root_->TimeUp();
    EXPECT_EQ(State().questState, CDoriZemra::kQuestPlaying);
    // Carries out the pending requests, so that the next mode does not start with them on the
    // layers.
    NextFrame();
  }
}

TEST_F(QuestFlowTest, TheSavedHeroComesBackInPlaceOfTheSpecialCharacter) {
  // With no saved hero the call must leave the current one in place and not free it.
  root_->RestoreSavedDori();
  EXPECT_EQ(State().ownHero, hero_) << "nothing to give back";

  CCharDori* special = new CCharDoriPlayer(&items_, 0);
  // The swap takes all three pointers: the real hero is kept in savedHero while the special one
  // fills both playerHeroes[0] and ownHero.
  root_->savedHero = hero_;
  root_->playerHeroes[0] = special;
  State().ownHero = special;
  root_->RestoreSavedDori();  // the special character is freed (the sanitizer build sees a leak)
  // From here special points to freed memory and must not be used. savedHero has to be null, or a
  // second call would take the hero for one still waiting to return.
  EXPECT_EQ(State().ownHero, hero_);
  EXPECT_EQ(root_->playerHeroes[0], hero_);
  EXPECT_EQ(root_->savedHero, nullptr);
}

}  // namespace
