// Tests of the hero mode's root: the texture bank's lifetime, the message log, the special stages' heroes and its place in the running game.
#include "modes/dori/root/CDoriZemra.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "compat/win32/FileRead.h"
#include "modes/dori/CDoriStatusWindow.h"
#include "modes/dori/DoriSceneClasses.h"
#include "runtime/FrontEndValues.h"
#include "runtime/draw/CDrawTex.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/text/CFontDevice.h"
#include "tests/modes/dori/DoriTestSupport.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/SceneBindings.h"
#include "world/chars/CCharDori.h"
#include "world/draw/CTextureBank.h"

namespace {

// The cases drive the hero mode's root at three depths: alone, over scene layers with do-nothing
// scenes, and inside a headless game. The first group calls the root directly and reads its log,
// heroes and texture bank. The second steps Init and Update and hands layer requests on by
// NextFrame, following the quest state from loading to play. The last lets the game's own frames
// do this with the sample data. Scene bindings, the loaded mode and the entry option outlive a
// single root, so fixtures and cases put them back.
constexpr const char* kBlank = "\x81\x40";

class RootTest : public doritest::DoriFixture {
 protected:
  RootTest() : root_(new CDoriZemra()) {}
  ~RootTest() override {
    // The root goes first, while the base fixture's drawing and layers still exist.
    delete root_;
    hgtest::ForgetSceneBindings();  // some cases bind the mode's scenes
  }

  // Owned by the fixture. A case may delete and remake it, but must leave it valid or null, as the
  // destructor deletes it again.
  CDoriZemra* root_;
};

TEST_F(RootTest, TheRootHoldsTheTextureBankAndItsHeroesDrawables) {
  EXPECT_TRUE(CTextureBank::Exists());
  CDrawMgr& manager = *global_->drawMgr;
  delete root_;
  // Counted while no root exists, so the new root's own drawables are not in the baseline. Of
  // everything made after this, only the drawable of owner kHeroOwnerId + 1 may remain, hence
  // before + 1.
  const int before = manager.LiveDrawTexCount();
  root_ = new CDoriZemra();  // its own hero's drawables go with it too
  manager.CreateDrawTex(3, CDoriZemra::kHeroOwnerId);
  manager.CreateDrawTex(3, CDoriZemra::kHeroOwnerId + 1);
  delete root_;
  root_ = nullptr;
  EXPECT_FALSE(CTextureBank::Exists());
  EXPECT_EQ(manager.LiveDrawTexCount(), before + 1);  // another player's drawer keeps its own

  // A bank made before the root is kept by it (and still goes with it).
  CTextureBank::Create();
  // Kept for the comparison below: a root that made its own bank would change the instance.
  CTextureBank* bank = CTextureBank::Instance();
  root_ = new CDoriZemra();
  EXPECT_EQ(CTextureBank::Instance(), bank);
}

TEST_F(RootTest, MessagesAreShownLoggedOrBothByKind) {
  root_->AddMessage("first", 0);    // 0 is taken as 1: shown and logged
  root_->AddMessage("damage", 10);  // shown only
  root_->AddMessage("quiet", 3);    // logged only
  root_->AddMessage("dropped", -1);
  // Two of the four calls are logged, and the index moves on before each write: "first" lands in
  // entry 1 and "quiet" in entry 2. Entry 0 therefore stays blank with index -1.
  EXPECT_EQ(root_->NewestLogIndex(), 2);
  EXPECT_STREQ(root_->LogEntry(0).text, "");
  EXPECT_EQ(root_->LogEntry(0).index, -1);
  EXPECT_STREQ(root_->LogEntry(1).text, "first");
  EXPECT_EQ(root_->LogEntry(1).kind, 1);
  EXPECT_STREQ(root_->LogEntry(2).text, "quiet");
  EXPECT_EQ(root_->LogEntry(2).index, 2);
  // Every call moves the shown line down; only kinds 1 and 10 put a new one up.
  EXPECT_STREQ(root_->CurrentLine(0).text, "damage");
  EXPECT_STREQ(root_->CurrentLine(1).text, "damage");
  EXPECT_EQ(root_->MessageCountdown(), CDoriZemra::kMessageFrames);

  // An empty line shows as a full-width space and is never logged; a repeat is logged once.
  root_->AddMessage("", 1);
  EXPECT_STREQ(root_->CurrentLine(0).text, kBlank);
  root_->AddMessage("again", 1);
  root_->AddMessage("again", 1);
  // The index was 2; the empty line adds nothing and the two equal lines add one entry, which
  // makes 3.
  EXPECT_EQ(root_->NewestLogIndex(), 3);
  // Texts are kept as they stand.
  root_->AddMessage("100%s %n done", 1);
  // The text holds conversion marks, so passing it on as a format string would read arguments that
  // were never given.
  EXPECT_STREQ(root_->LogEntry(4).text, "100%s %n done");
}

TEST_F(RootTest, AFullLogDropsItsOldestLineAndLongLinesAreCut) {
  // The numbered texts all differ, because a repeated line would be logged only once and the count
  // would be off.
  for (int i = 1; i <= CDoriZemra::kLogLines + 2; ++i) root_->AddMessage(("line " + std::to_string(i)).c_str(), 3);
  EXPECT_EQ(root_->NewestLogIndex(), CDoriZemra::kLogLines - 1);
  EXPECT_STREQ(root_->LogEntry(0).text, "line 3");
  EXPECT_EQ(root_->LogEntry(0).index, 0);
  EXPECT_STREQ(root_->LogEntry(CDoriZemra::kLogLines - 1).text, "line 514");

  const std::string longLine(400, 'x');
  root_->AddMessage(longLine.c_str(), 1);
  // One byte of the buffer is kept for the terminator.
  EXPECT_EQ(std::strlen(root_->CurrentLine(0).text), size_t(CDoriZemra::kLogTextSize - 1));
}

TEST_F(RootTest, TheMessageWindowClearsItsTwoSlotsOnly) {
  root_->AddMessage("older", 1);
  root_->AddMessage("newer", 1);
  CFontDevice& font = *global_->fontDevice;
  // A width above 0 shows that AddMessage itself has set the text in the font slots, with no
  // Update needed.
  EXPECT_GT(font.TextWidth(CDoriZemra::kMessageTextSlot), 0);
  EXPECT_GT(font.TextWidth(CDoriZemra::kMessageTextSlot + 1), 0);
  root_->ClearMessageWindow();
  EXPECT_EQ(font.TextWidth(CDoriZemra::kMessageTextSlot), 0);
  EXPECT_EQ(font.TextWidth(CDoriZemra::kMessageTextSlot + 1), 0);
  EXPECT_EQ(root_->MessageCountdown(), 0);
  // Clearing empties the drawn slots and the countdown only; the stored lines and the log must
  // outlast it.
  EXPECT_STREQ(root_->CurrentLine(0).text, "newer");
  EXPECT_EQ(root_->NewestLogIndex(), 2);
}

TEST_F(RootTest, SpecialStagesHandTheQuestToAnotherHero) {
  LoadItems({doritest::Item(0, 1, 0)});
  DoriRootState& state = root_->State();
  state.itemTable = &items_;
  // A number other than 0, so the check on playerIndex below shows that a replacement hero takes
  // it over.
  state.playerNumber = 2;
  CCharDori* quester = new CCharDoriPlayer(&items_, 0);
  state.ownHero = quester;

  // A plain stage first: it must leave the quest's hero in place.
  root_->StartStageById(3, 0, 0);
  EXPECT_EQ(state.ownHero, quester);
  struct Case {
    int32_t stage;
    int32_t kind;
    const char* name;
  } cases[] = {{58, CCharDori::kEvilLord, "<MAO_NAME__>"},
               {59, CCharDori::kPrincess, "<OUJO_NAME_>"},
               {60, CCharDori::kKnight, "<KISI_NAME_>"}};
  // The special stages follow each other with no plain stage between them. At 59 the hero being
  // replaced is the one from 58, and the kept hero must still be the quest's own, not that one.
  for (const Case& c : cases) {
    root_->StartStageById(c.stage, 0, 0);
    ASSERT_NE(state.ownHero, quester);
    EXPECT_EQ(state.ownHero->Kind(), c.kind);
    EXPECT_STREQ(state.ownHero->GetName(), c.name);
    EXPECT_EQ(state.ownHero->playerIndex, 2);
    EXPECT_TRUE(root_->IsOwnHero(state.ownHero));
    EXPECT_EQ(root_->KeptHero(), quester);  // the quest's hero waits through every special stage
  }
}

TEST_F(RootTest, ItemsAndStatusWindowsGoThroughTheModesRules) {
  LoadItems({doritest::Item(0, 8, 5)});
  int32_t gold = 10;
  EXPECT_EQ(root_->ObtainItem(&gold, &items_, 0, nullptr), 0);
  EXPECT_EQ(gold, 5);

  // The bindings made here are undone by the fixture's destructor.
  RegisterDoriSceneClasses();
  // port owns the window; window is only a typed view of the same object.
  std::unique_ptr<DoriStatusWindowPort> port(MakeDoriStatusWindow());
  auto* window = dynamic_cast<CDoriStatusWindow*>(port.get());
  ASSERT_NE(window, nullptr);
  CCharDoriPlayer hero(&items_, 0);
  window->Open(&hero, 4, &items_);
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(window->Hero(), &hero);
  EXPECT_EQ(window->Stage(), 4);
  window->Close();
  EXPECT_FALSE(window->IsOpen());
  // Close must let go of the hero: the hero is declared after port, so it is destroyed first and
  // the window would otherwise hold a dangling pointer.
  EXPECT_EQ(window->Hero(), nullptr);
}

// The root's start-up over scene layers whose scenes do nothing; the
// scenes it asks for are bound to a class that does nothing either.
class RootStartTest : public RootTest {
 protected:
  // The scenes the root may ask for in these cases. The constructor binds and the destructor
  // unbinds from this one list, so a further scene needs adding only here.
  static constexpr int kAskedScenes[] = {CDoriZemra::kLoadSceneId, CDoriZemra::kNamingSceneId,
                                         CDoriZemra::kWorldMapSceneId, kDoriFieldSceneId};

  RootStartTest() {
    AddLayers();
    LoadItems({doritest::Item(0, 1, 0)});
    // The binding is needed for more than running the scene: the root makes no request for a first
    // scene whose class is not registered.
    for (int id : kAskedScenes) RegisterSceneClass<servicestest::QuietScene>(id);
  }
  ~RootStartTest() override {
    // Undoes what the cases changed before the base destructor deletes the root.
    for (int id : kAskedScenes) UnregisterSceneClass(id);
    g_stageEntryOption = 0;
    global_->gameMode = Global::kModeHero;
  }

  CSeqManager& Layer(int layer) { return global_->seqManager->Layer(layer); }
  // Carries out the layers' requests, as the next frame's start does.
  void NextFrame() { global_->seqManager->Update(); }
};

TEST_F(RootStartTest, TheRootLoadsFirstThenOpensTheFirstSceneOfItsMode) {
  struct Case {
    int gameMode;
    uint16_t heroPlayed;
    int scene;
    int integer;
    const char* text;
    int32_t heroKind;  // -1: the quest's own hero stays
  };
  // In mode 0 the played count decides: 0 leads to naming, 3 to the world map. Modes 1 to 3 go to
  // the field with a special hero in place of the quest's, while 4 and 5 go there with the quest's
  // hero.
  const Case cases[] = {
      {0, 0, CDoriZemra::kNamingSceneId, 0, "", -1},
      {0, 3, CDoriZemra::kWorldMapSceneId, 1, "DoriStageSelect_Control", -1},
      {1, 0, kDoriFieldSceneId, 0, "", CCharDori::kEvilLord},
      {2, 0, kDoriFieldSceneId, 0, "", CCharDori::kPrincess},
      {3, 0, kDoriFieldSceneId, 0, "", CCharDori::kKnight},
      {4, 0, kDoriFieldSceneId, 0, "", -1},
      {5, 0, kDoriFieldSceneId, 0, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameMode);
    delete root_;
    // Each pass ends in the play state, so the next needs a new root to start from loading again.
    root_ = new CDoriZemra();
    root_->State().itemTable = &items_;
    CCharDori* quester = new CCharDoriPlayer(&items_, 0);
    root_->State().ownHero = quester;
    global_->gameMode = c.gameMode;
    global_->Progress().doriPlayed = c.heroPlayed;
    // Switched on for one mode only, so the check at the end of the pass sees both values.
    g_stageEntryOption = c.gameMode == 2 ? 1 : 0;

    root_->Init(0, "");
    root_->Update();
    EXPECT_EQ(Layer(2).requestedSceneId, CDoriZemra::kLoadSceneId);
    EXPECT_EQ(Layer(2).requestInt, 0);
    EXPECT_EQ(Layer(3).requestedSceneId, kSceneEmpty);
    EXPECT_EQ(Layer(4).requestedSceneId, kSceneEmpty);
    NextFrame();
    // Layer 2 now holds the loading scene, and repeated updates must not move the state on.
    root_->Update();
    root_->Update();
    EXPECT_EQ(root_->State().questState, CDoriZemra::kQuestWaitLoad) << "waits while the loading scene runs";

    // The loading scene ends by emptying layer 2; a fade still running holds the choice.
    Layer(2).SetNextSeq(0, kSceneEmpty, "");
    NextFrame();
    // The running fade splits the step in two: this Update sees the empty layer and moves to stage
    // entry, but asks for nothing. Only the Update after the fade has ended makes the request.
    FadeLayer()->fadeType = CPostSeq::kFadeOut;
    root_->Update();
    EXPECT_EQ(root_->State().questState, CDoriZemra::kQuestStageEntry);
    EXPECT_EQ(Layer(2).requestedSceneId, 0);
    FadeLayer()->fadeType = CPostSeq::kFadeNone;
    root_->Update();
    EXPECT_EQ(root_->State().questState, CDoriZemra::kQuestPlay);
    EXPECT_EQ(Layer(2).requestedSceneId, c.scene);
    EXPECT_EQ(Layer(2).requestInt, c.integer);
    EXPECT_STREQ(Layer(2).requestText, c.text);
    if (c.heroKind < 0) {
      EXPECT_EQ(root_->State().ownHero, quester);
    } else {
      EXPECT_EQ(root_->State().ownHero->Kind(), c.heroKind);
    }
    EXPECT_EQ(root_->EntryOptionOn(), c.gameMode == 2);
    // Carries out the last request, so none is pending when the next pass checks layer 2.
    NextFrame();
  }
}

TEST_F(RootStartTest, AFirstSceneWithoutItsClassYetLeavesLayerTwoAsItIs) {
  UnregisterSceneClass(CDoriZemra::kNamingSceneId);
  Layer(2).SetNextSeq(0, kSceneEmpty, "");
  NextFrame();
  // Set by hand to skip loading and go straight to the choice of the first scene.
  root_->State().questState = CDoriZemra::kQuestStageEntry;
  root_->Update();
  // The state moves on even without a request, so the choice is not tried again on later frames.
  EXPECT_EQ(root_->State().questState, CDoriZemra::kQuestPlay);
  EXPECT_EQ(Layer(2).requestedSceneId, 0);
  EXPECT_EQ(Layer(3).requestedSceneId, 0);
}

TEST(DoriRootInGame, TheRootRunsTheHerosLoadingSceneThenItsModesStage) {
  // File reads finish within the call, so loading does not depend on a worker thread's timing. The
  // mode is process-wide and is set back at the end.
  compat::SetOverlappedMode(compat::OverlappedMode::Synchronous);
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.renderer = compat::d3d9::RendererKind::None});
  ASSERT_TRUE(game.Start());
  // An earlier test may have left a loaded mode behind; the check for kLoadedHero below means
  // something only from a cleared start.
  g_loadedMode = kLoadedNone;
  game.State()->gameMode = 1;
  game.State()->seqManager->Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
  game.Frames(2);
  EXPECT_EQ(game.Layers()[2].currentSceneId, CDoriZemra::kLoadSceneId);
  auto* root = dynamic_cast<CDoriZemra*>(DoriQuestRoot::Find());
  ASSERT_NE(root, nullptr);
  // Loading takes a varying number of frames, so the loop runs until play begins. The limit keeps
  // a stuck load from hanging the test, and the check after it reports that case.
  for (int frame = 0; frame < 600 && root->State().questState != CDoriZemra::kQuestPlay; ++frame) game.Frame();
  EXPECT_EQ(root->State().questState, CDoriZemra::kQuestPlay);
  EXPECT_EQ(g_loadedMode, kLoadedHero);
  EXPECT_TRUE(g_modeDataLoadedOnce);
  ASSERT_NE(root->State().ownHero, nullptr);
  EXPECT_EQ(root->State().ownHero->Kind(), CCharDori::kEvilLord);
  game.Shutdown();
  compat::SetOverlappedMode(compat::OverlappedMode::Worker);
  g_loadedMode = kLoadedNone;
  g_modeDataLoadedOnce = false;
}

TEST(DoriRootInGame, TheRunningGameReachesTheRootAndItsBank) {
  hgtest::HeadlessGame game(hgtest::HeadlessOptions{.pixels = false});
  ASSERT_TRUE(game.Start());
  game.State()->seqManager->Layer(1).SetNextSeq(0, kDoriRootSceneId, "");
  game.Frames(2);
  DoriQuestRoot* root = DoriQuestRoot::Find();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(CTextureBank::Exists());
  // Called through the base class, as other scenes reach the root, and read back through the
  // derived one.
  root->AddMessage("hello", 1);
  EXPECT_STREQ(dynamic_cast<CDoriZemra*>(root)->CurrentLine(0).text, "hello");
  // The sample data's shared tables are the root's from its start, its hero the first player's.
  auto* zemra = dynamic_cast<CDoriZemra*>(root);
  for (int slot : {CDoriZemra::kItemSlot, CDoriZemra::kObjectSlot, CDoriZemra::kActionPatternSlot,
                   CDoriZemra::kStageListSlot}) {
    EXPECT_GT(zemra->Table(slot)->GetNum(), 0u) << slot;
  }
  ASSERT_NE(zemra->State().ownHero, nullptr);
  // Both must point to the same hero object, not to two equal ones.
  EXPECT_EQ(zemra->State().ownHero, zemra->playerHeroes[0]);

  // Replacing layer 1's scene deletes the root, so root and zemra must not be used after the next
  // frames.
  game.State()->seqManager->Layer(1).SetNextSeq(0, kSceneTitleControl, "");
  game.Frames(2);
  EXPECT_EQ(DoriQuestRoot::Find(), nullptr);
  EXPECT_FALSE(CTextureBank::Exists());
  game.Shutdown();
}

}  // namespace
