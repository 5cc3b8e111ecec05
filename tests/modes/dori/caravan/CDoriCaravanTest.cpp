// The caravan scene: its arrival phases and keys, the epilogue row it picks, and where its leave entry leads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "compat/input/ScriptedInput.h"
#include "modes/dori/caravan/CDoriCaravan.h"
#include "modes/dori/root/CDoriZemra.h"
#include "platform/input/CWin32Input.h"
#include "platform/input/KeyTable.h"
#include "runtime/GameContext.h"
#include "runtime/draw/CDrawMgr.h"
#include "runtime/progress/FlagSet.h"
#include "runtime/scene/CPostSeq.h"
#include "runtime/util/cMovableNode.h"
#include "world/chars/CCharDori.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tools/writers/EpilogueWriter.h"
#include "tools/writers/MapSettingWriter.h"
#include "tools/writers/TownTableWriter.h"

namespace {

using hgtools::TownTableWriter;

// Drives a CDoriCaravan scene frame by frame with scripted keys, over small town, stage and
// epilogue tables built in memory. Seat comes first and puts a root on stage 0; Start then creates
// the scene on that root and runs it to the arrival's first frame, and Hold, Tap and Frame move it
// on from there. Results are read from the scene's public fields, the root's state and the scene
// requests left on layers 2 and 3. A test that seats again drops its scene before the next Seat,
// because the root under it is replaced.
constexpr int32_t kStandable = 1;

class CaravanTest : public roottest::RootFixture {
 protected:
  // The scripted keys and the input instance outlive a single test, so both are cleared here and
  // again in the destructor; a key left down would otherwise count as held in the next test.
  CaravanTest() {
    compat::input::Scripted().ReleaseAllKeys();
    compat::input::Scripted().SetActive(true);
    CWin32Input::Instance().Reset();
  }
  ~CaravanTest() override {
    caravan_.reset();
    compat::input::Scripted().ReleaseAllKeys();
    CWin32Input::Instance().Reset();
  }

  // A town with a wagon, two goods stalls and a leave entry to `destination`.
  static std::vector<uint8_t> Town(const char* destination = CDoriCaravan::kNextStageDestination) {
    // The order of the objects is relied on: the wagon is object 0, and the tests address the
    // goods as objects 1 and 2. The leave entry sits in entry slot 1 of the last one, the slot
    // StandAtLeave searches.
    TownTableWriter town;
    town.Setting("");
    town.Object(CDoriCaravan::kWagonKind, 0, 60);
    town.Object(kStandable, 3, 200);
    TownTableWriter::SetEntry(town.Object(kStandable, 2, 300), 1, CDoriCaravan::kLeaveEntry, "Depart", destination);
    return town.Bytes();
  }
  static std::vector<uint8_t> Stages(int32_t nextStage = 1) {
    hgtools::MapSettingWriter stages;
    // Only stages 0 and 1 are listed, so a next stage of 7 or -1 names no record.
    stages.Add(0, "first", 0).nextStageA = nextStage;
    stages.Add(1, "second", 1);
    return stages.Bytes();
  }
  // The root seated under the caravan, on stage 0 whose caravan town is "cara00".
  CDoriZemra& Seat(std::vector<uint8_t> town = Town(), std::vector<uint8_t> epilogue = {},
                   std::vector<uint8_t> stages = Stages(), const char* caravanTown = "cara00") {
    // An empty vector stands for the default rows, so a test that wants no matching line has to
    // pass a table of its own. The default's empty middle line is what shows that blank lines are
    // skipped.
    if (epilogue.empty()) {
      hgtools::EpilogueWriter rows;
      rows.Add(0, tagEpilogueMess::kAlways, {"one", "", "two"});
      epilogue = rows.Bytes();
    }
    // A root seated before goes first: it frees the stage's tables as it goes.
    AddLayers();
    GlobalTables({{"Epilogue", epilogue}, {"mapsetting", stages}});
    StageTables({{"cara00", town}});
    root_ = SeatRoot(CDoriCaravan::kSceneId);
    root_->ReloadTables();
    // The record is filled by hand after the reload, without starting a stage, so CurrentStage
    // stays 0 until an Exit moves it.
    root_->stageRecord = BareMapSetting(0);
    root_->stageRecord.nextStageA = 1;
    // The booked choice is separate from the route in the record above, and the scene follows this
    // one. A test with another target overwrites it after Seat.
    root_->nextStageChosen = 1;
    std::snprintf(root_->stageRecord.caravanTown, sizeof root_->stageRecord.caravanTown, "%s", caravanTown);
    return *root_;
  }
  // The caravan started with the request and run until the hero has walked
  // in, so that the next frame is the arrival's first.
  CDoriCaravan& Start(int request) {
    // On a second Start the assignment destroys the previous scene before the new one's Init runs.
    caravan_ = std::make_unique<CDoriCaravan>();
    caravan_->Init(request, "");
    // The cap of 100 frames turns a hero who never arrives into a failed expectation instead of a
    // hang. A scene without a caravan town has no walk-in to wait for and leaves the loop through
    // noCaravan.
    for (int i = 0; i < 100 && caravan_->noCaravan == 0 && caravan_->TownState() < CDoriTown::kStartMain; ++i) Frame();
    return *caravan_;
  }
  static void Hold(int key, bool down = true) { compat::input::Scripted().SetKey(KeyTable()[key].key, down); }
  // One frame: input read, then the scene.
  void Frame() {
    // Input is read first so that a key set by Hold reaches the scene within the same frame.
    CWin32Input::Instance().Update();
    caravan_->Update();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Presses the key for one frame and lets it go on the next.
  void Tap(int key) {
    // A tap costs two frames, which matters wherever a test counts them. The second frame
    // registers the release, so a later Hold of the same key is a fresh press.
    Hold(key);
    Frame();
    Hold(key, false);
    Frame();
  }
  CSeqManager& Layer(int i) { return global_->seqManager->Layer(i); }
  // The fade layer is not drawn here, so its fade never ends by itself.
  static void EndFade() {
    if (CPostSeq* fade = CPostSeq::Current()) fade->fadeType = CPostSeq::kFadeNone;
  }
  // Stands the hero at the object with the leave entry.
  void StandAtLeave() {
    for (int i = 0; i < caravan_->ObjectCount(); ++i) {
      const CDoriTown::TownObject& object = caravan_->Object(i);
      if (object.row->entries[1].kind != CDoriCaravan::kLeaveEntry) continue;
      cMovableNode* node = root_->State().ownHero->GetNode();
      // The node's position lies kHeroCentre to the left of the hero's middle, so that offset is
      // taken off the object's midpoint. The frame that follows lets the scene see the hero there
      // before a key is pressed.
      node->SetPos(static_cast<float>(object.left + object.right) / 2.0f - CDoriTown::kHeroCentre, node->y);
      Frame();
      return;
    }
  }
  // Takes the leave entry and waits out its fade-out.
  void Leave() {
    StandAtLeave();
    Tap(CDoriCaravan::kDecideKey);
    // With the tap's two frames, five frames pass while the fade is still running, and no request
    // may appear in them. Once the fade is ended, a single frame is enough to issue it.
    Frames(3);
    EXPECT_EQ(Layer(2).requestedSceneId, 0) << "the scene waits for the fade";
    EndFade();
    Frame();
  }

  CDoriZemra* root_ = nullptr;
  std::unique_ptr<CDoriCaravan> caravan_;
};

TEST_F(CaravanTest, ArrivalStartsOnTheStreetWithTheWagonAloneShown) {
  Seat();
  CDoriCaravan& caravan = Start(1);
  EXPECT_EQ(caravan.phase, CDoriCaravan::kArrive);
  ASSERT_EQ(caravan.ObjectCount(), 3);
  EXPECT_EQ(caravan.wagon, 0);
  EXPECT_EQ(caravan.Object(0).shown, 1);
  EXPECT_EQ(caravan.Object(1).shown, 0);
  EXPECT_EQ(caravan.Object(2).shown, 0);
  EXPECT_FLOAT_EQ(caravan.StreetScroll(), -500.0f);
  // The street covers its 500 units in the 300 frames of the arrival, about 1.667 a frame, and so
  // reaches 0 on frame 300.
  EXPECT_NEAR(caravan.scrollSpeed, 500.0f / 300.0f, 1e-5f);
  EXPECT_EQ(root_->State().control, 0);
  // Empty lines are skipped.
  ASSERT_EQ(caravan.lineCount, 2);
  EXPECT_STREQ(caravan.lines[0], "one");
  EXPECT_STREQ(caravan.lines[1], "two");
}

TEST_F(CaravanTest, DecideIsIgnoredForTheFirst299FramesAndTakenFromThe300th) {
  Seat();
  CDoriCaravan& caravan = Start(1);
  Hold(CDoriCaravan::kDecideKey);
  // Held down from the first frame: pressed only then, on a frame below the limit.
  Frame();
  Hold(CDoriCaravan::kDecideKey, false);
  Frames(297);
  EXPECT_EQ(caravan.counter, 298);
  Tap(CDoriCaravan::kDecideKey);  // frames 299 and 300: pressed on frame 299
  EXPECT_EQ(caravan.phase, CDoriCaravan::kArrive);
  EXPECT_FLOAT_EQ(caravan.StreetScroll(), 0.0f);
  // The tap let the key go on frame 300, so this is a new press. A key merely held since frame 299
  // would not count.
  Hold(CDoriCaravan::kDecideKey);
  Frame();  // frame 301, past the limit
  EXPECT_EQ(caravan.phase, CDoriCaravan::kUnload);
  // The phases share one counter and limit; entering the unloading restarts the first and replaces
  // the second.
  EXPECT_EQ(caravan.counter, 0);
  EXPECT_EQ(caravan.limit, CDoriCaravan::kUnloadFrames);
}

TEST_F(CaravanTest, EightLinesComeToRestNearTheCentreAndTheStreetStopsAtZero) {
  hgtools::EpilogueWriter rows;
  rows.Add(0, tagEpilogueMess::kAlways, {"1", "2", "3", "4", "5", "6", "7", "8"});
  Seat(Town(), rows.Bytes());
  CDoriCaravan& caravan = Start(1);
  ASSERT_EQ(caravan.lineCount, 8);
  Frames(299);
  EXPECT_NEAR(caravan.textY, 122.0f, 0.01f);
  // After 299 steps the street has moved 498.33 of its 500 units and has one step left, while the
  // text is already at rest and must not move on the last frame.
  EXPECT_NEAR(caravan.StreetScroll(), -500.0f / 300.0f, 0.01f);
  Frame();
  EXPECT_NEAR(caravan.textY, 122.0f, 0.01f);
  EXPECT_FLOAT_EQ(caravan.StreetScroll(), 0.0f);
}

TEST_F(CaravanTest, UnloadingThrowsEachObjectUpAndLandsItWhereItStands) {
  Seat();
  global_->bounceWall[1] = 3.0f;
  CDoriCaravan& caravan = Start(1);
  Frames(300);
  Tap(CDoriCaravan::kDecideKey);
  ASSERT_EQ(caravan.phase, CDoriCaravan::kUnload);
  Frames(CDoriCaravan::kUnloadFrames);
  // The counter reached the limit: the first goods jump straight up.
  const CDoriTown::TownObject& goods = caravan.Object(1);
  EXPECT_EQ(goods.shown, 1);
  // Up is negative y. The launch speed has already lost 2.0 to the fall when it is read here.
  EXPECT_FLOAT_EQ(goods.velocityY, -CDoriCaravan::kLaunchSpeed + 2.0f);
  EXPECT_EQ(caravan.Object(2).shown, 0);
  float highest = goods.y;
  int frames = 0;
  // The exact comparison works because landing sets y to LandingY itself; a landing that only came
  // close would run into the cap. The goods are held by reference, so each pass reads their
  // current position.
  while (goods.y != caravan.LandingY(1) && frames < 100) {
    Frame();
    highest = std::min(highest, goods.y);
    ++frames;
  }
  EXPECT_LT(frames, 100);
  EXPECT_LT(highest, caravan.LandingY(1) - 300.0f);
  EXPECT_EQ(goods.velocityY, 0.0f);
  EXPECT_GT(goods.z, caravan.Object(0).z) << "falls in front of the wagon";
  frames = 0;
  while (caravan.phase != CDoriCaravan::kTown && frames < 400) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(caravan.phase, CDoriCaravan::kTown);
  for (int i = 0; i < caravan.ObjectCount(); ++i) {
    EXPECT_EQ(caravan.Object(i).shown, 1) << i;
    EXPECT_FLOAT_EQ(caravan.Object(i).y, caravan.LandingY(i)) << i;
  }
  // The overlay clears by trunc(255 / 120) a frame.
  EXPECT_LT(caravan.overlayAlpha, 255);
  // The parity holds however many frames the town has run, as long as the overlay has not reached
  // 0: steps of 2 give 255, 253, 251, always an even distance from 255.
  EXPECT_EQ((255 - caravan.overlayAlpha) % 2, 0);
}

TEST_F(CaravanTest, GoodsStillOnTheWagonAreNotDrawn) {
  Seat();
  CDoriCaravan& caravan = Start(1);
  const CDoriTown::TownObject& goods = caravan.Object(1);
  // Packets are matched to the goods by depth, read anew on each call because the goods are a
  // reference. The flush before drawing keeps earlier packets out of the count.
  auto drawnAtItsDepth = [&] {
    global_->drawMgr->Flush();
    caravan.Draw();
    int count = 0;
    for (int i = 0; i < global_->drawMgr->PacketCount(); ++i) {
      count += global_->drawMgr->OrderedPacket(i).depth == goods.z ? 1 : 0;
    }
    global_->drawMgr->Flush();
    return count;
  };
  EXPECT_EQ(drawnAtItsDepth(), 0);
  Tap(CDoriCaravan::kSkipKey);
  EXPECT_GT(drawnAtItsDepth(), 0);
}

TEST_F(CaravanTest, SkipKeyFinishesTheArrivalFromEitherPhase) {
  for (bool afterDecide : {false, true}) {
    SCOPED_TRACE(afterDecide);
    Seat();
    CDoriCaravan& caravan = Start(1);
    // Ten frames leave the scene in the arrival; 300 frames and a decide press bring it to the
    // unloading. The skip must give the same end state from both.
    Frames(afterDecide ? 300 : 10);
    if (afterDecide) Tap(CDoriCaravan::kDecideKey);
    Tap(CDoriCaravan::kSkipKey);
    Frame();
    EXPECT_EQ(caravan.phase, CDoriCaravan::kTown);
    for (int i = 0; i < caravan.ObjectCount(); ++i) {
      EXPECT_EQ(caravan.Object(i).shown, 1);
      EXPECT_FLOAT_EQ(caravan.Object(i).y, caravan.LandingY(i));
    }
    EXPECT_FLOAT_EQ(caravan.StreetScroll(), 0.0f);
    EXPECT_EQ(root_->State().control, 1);
    EXPECT_EQ(root_->State().hud, 1);
    EXPECT_TRUE(root_->QuestFlagOn(CDoriZemra::kPauseAllowed));
    // The next pass seats a new root, so the scene using the present one has to go first.
    caravan_.reset();
  }
}

TEST_F(CaravanTest, ARequestWithAZeroLowWordOpensTheTownAtOnce) {
  Seat();
  CDoriCaravan& caravan = Start(0x10000);
  // The request holds two values: a low word of 0 skips the arrival, and the high word, 1 in
  // 0x10000, asks for the equipment to be restored. A request of 1 is the reverse, an arrival with
  // nothing restored.
  EXPECT_EQ(caravan.phase, CDoriCaravan::kTown);
  EXPECT_EQ(caravan.restoreEquipment, 1);
  EXPECT_EQ(Start(1).restoreEquipment, 0);
}

// Fades are authored at 60 frames per second: at 50 the quick entry, the
// arrival and the leave fade last 9, 75 and 13 frames.
TEST_F(CaravanTest, FadeLengthsFollowTheFrameRate) {
  // The lengths are scaled by frameRate / 60 and cut, not rounded: at 50, 11 gives 9.17 and so 9,
  // 91 gives 75.83 and so 75, and 16 gives 13.33 and so 13.
  struct Case {
    int frameRate;
    int request;
    int enterFrames;
    int leaveFrames;
  } cases[] = {{60, 0, 11, 16}, {60, 1, 91, 16}, {50, 0, 9, 13}, {50, 1, 75, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frameRate) + " fps, request " + std::to_string(c.request));
    CurrentGameContext().frameRate = c.frameRate;
    Seat();
    // Init is called directly because the fade's length is settled there, from the frame rate set
    // above; Start would also run frames.
    caravan_ = std::make_unique<CDoriCaravan>();
    caravan_->Init(c.request, "");
    ASSERT_NE(CPostSeq::Current(), nullptr);
    EXPECT_EQ(CPostSeq::Current()->fadeLength, c.enterFrames);
    caravan_->LeaveTown("Depart", CDoriCaravan::kNextStageDestination);
    EXPECT_EQ(CPostSeq::Current()->fadeLength, c.leaveFrames);
    caravan_.reset();
  }
  CurrentGameContext().frameRate = 60;
}

// One way of leaving: the entry's destination and the booked next stage go in, and the scene,
// integer and text requested on layer 2 come out.
struct DestinationCase {
  const char* destination;
  int32_t nextStage;  // the next stage of stage 0
  int scene;
  int integer;
  const char* text;
};

TEST_F(CaravanTest, LeaveLeadsToTheNextFieldOnlyForNextStageOfAListedStage) {
  // The destination is compared exactly, case included; an empty or different text leads to the
  // world map.
  const DestinationCase cases[] = {
      {"NEXT_STAGE", 1, kDoriFieldSceneId, 1, ""},
      {"", 1, CDoriZemra::kWorldMapSceneId, 1, CDoriZemra::kWorldMapControl},
      {"next_stage", 1, CDoriZemra::kWorldMapSceneId, 1, CDoriZemra::kWorldMapControl},
      {"WORLD", 1, CDoriZemra::kWorldMapSceneId, 1, CDoriZemra::kWorldMapControl},
      // A next stage the list lacks, or none at all: never an unfilled record.
      {"NEXT_STAGE", 7, CDoriZemra::kWorldMapSceneId, 1, CDoriZemra::kWorldMapControl},
      {"NEXT_STAGE", -1, CDoriZemra::kWorldMapSceneId, 1, CDoriZemra::kWorldMapControl},
  };
  for (const DestinationCase& c : cases) {
    SCOPED_TRACE(std::string(c.destination) + " -> " + std::to_string(c.nextStage));
    Seat(Town(c.destination), {}, Stages(c.nextStage));
    // Seat has just booked stage 1, so the case's stage must replace it here, or the rows with 7
    // and -1 would lead to the field.
    root_->nextStageChosen = c.nextStage;
    CDoriCaravan& caravan = Start(0);
    Leave();
    EXPECT_EQ(caravan.leaving, 1);
    EXPECT_STREQ(caravan.destination, c.destination);
    EXPECT_EQ(Layer(2).requestedSceneId, c.scene);
    EXPECT_EQ(Layer(2).requestInt, c.integer);
    EXPECT_STREQ(Layer(2).requestText, c.text);
    // Layer 3 gets the same request whichever way the leave leads.
    EXPECT_EQ(Layer(3).requestedSceneId, 1);
    caravan_.reset();
  }
}

TEST_F(CaravanTest, LeavingForTheNextStageStartsItsRecordOnExit) {
  Seat();
  CDoriCaravan& caravan = Start(0);
  Leave();
  ASSERT_EQ(caravan.leaveResult, CDoriCaravan::kNextStage);
  // Leaving only requests the field scene; the next stage becomes current in Exit.
  caravan.Exit();
  EXPECT_EQ(root_->CurrentStage(), 1);
  EXPECT_STREQ(root_->stageRecord.name, "second");
}

TEST_F(CaravanTest, TheStageStartedIsTheOneTheResultChoseNotTheRouteOfTheMoment) {
  Seat();
  // The stage's own next stage changed after the result booked its choice.
  root_->stageRecord.nextStageA = 7;
  root_->nextStageChosen = 1;
  CDoriCaravan& caravan = Start(0);
  Leave();
  ASSERT_EQ(caravan.leaveResult, CDoriCaravan::kNextStage);
  caravan.Exit();
  EXPECT_EQ(root_->CurrentStage(), 1);
}

TEST_F(CaravanTest, TheStreetIsTheTownsObjectsAndTheHeroWalksItOnceArrived) {
  Seat();
  CDoriCaravan& caravan = Start(0);
  EXPECT_EQ(caravan.TownIndex(), 0);
  EXPECT_STREQ(root_->TownTable(0)->GetName(), "cara00");
  // Read after Start, because the walk-in itself moves the hero.
  const float start = root_->State().ownHero->GetX();
  Hold(CDoriTown::kKeyRight);
  Frames(10);
  Hold(CDoriTown::kKeyRight, false);
  EXPECT_GT(root_->State().ownHero->GetX(), start);
}

TEST_F(CaravanTest, LeavingForTheWorldMapStartsNoStage) {
  Seat(Town("WORLD"));
  CDoriCaravan& caravan = Start(0);
  Leave();
  caravan.Exit();
  // Stage 1 is still booked as the next stage here, but a leave to the world map does not start
  // it.
  EXPECT_EQ(root_->CurrentStage(), 0);
}

TEST_F(CaravanTest, AStageWithoutACaravanTownGoesOnToTheWorldMap) {
  // An empty name and a name with no table behind it are treated alike.
  for (const char* town : {"", "missing"}) {
    SCOPED_TRACE(town);
    Seat(Town(), {}, Stages(), town);
    CDoriCaravan& caravan = Start(1);
    EXPECT_EQ(caravan.noCaravan, 1);
    EXPECT_EQ(caravan.ObjectCount(), 0);
    // No fade is waited for here: a single frame already makes the request.
    Frame();
    EXPECT_EQ(Layer(2).requestedSceneId, CDoriZemra::kWorldMapSceneId);
    EXPECT_STREQ(Layer(2).requestText, CDoriZemra::kWorldMapControl);
    EXPECT_EQ(caravan.Draw(), 0);
    caravan_.reset();
  }
}

// The member flag is what the row asks for, while flagSet is the state given to event flag 150,
// whatever flag the row names.
struct EpilogueCase {
  const char* name;
  int32_t flag;
  bool flagSet;
  const char* expected;  // first line, null for none
};

TEST_F(CaravanTest, EpilogueRowIsTheFirstOfTheStageWhoseFlagHolds) {
  const EpilogueCase cases[] = {
      {"always", -1, false, "flagged"},
      {"set flag", 150, true, "flagged"},
      {"unset flag", 150, false, "plain"},
      // Flags outside 0..719 are never set.
      {"flag past the set", 720, false, "plain"},
      {"negative flag", -2, false, "plain"},
      {"huge flag", 0x7FFFFFFF, false, "plain"},
  };
  for (const EpilogueCase& c : cases) {
    SCOPED_TRACE(c.name);
    hgtools::EpilogueWriter rows;
    // This row comes first but belongs to stage 1, so picking by position alone would show its
    // line.
    rows.Add(1, tagEpilogueMess::kAlways, {"other stage"});
    rows.Add(0, c.flag, {"flagged"});
    rows.Add(0, tagEpilogueMess::kAlways, {"plain"});
    Seat(Town(), rows.Bytes());
    global_->eventFlags->Set(150, c.flagSet ? 1 : 0);
    CDoriCaravan& caravan = Start(1);
    ASSERT_EQ(caravan.lineCount, 1);
    EXPECT_STREQ(caravan.lines[0], c.expected);
    caravan_.reset();
  }
}

TEST_F(CaravanTest, EpilogueRowIsChosenAgainOnEachShownFrameOfTheArrival) {
  hgtools::EpilogueWriter rows;
  rows.Add(0, 150, {"flagged", "twice"});
  rows.Add(0, tagEpilogueMess::kAlways, {"plain"});
  Seat(Town(), rows.Bytes());
  CDoriCaravan& caravan = Start(1);
  ASSERT_EQ(caravan.lineCount, 1);
  global_->eventFlags->Set(150, 1);
  Frame();
  // Frame runs only input and Update, so the drawing that chooses the row again has to be called
  // here.
  caravan.Draw();
  ASSERT_EQ(caravan.lineCount, 2);
  EXPECT_STREQ(caravan.lines[0], "flagged");
  Tap(CDoriCaravan::kSkipKey);
  global_->eventFlags->Set(150, 0);
  caravan.Draw();
  EXPECT_EQ(caravan.lineCount, 2) << "the town keeps the lines it had";
}

TEST_F(CaravanTest, EpilogueWithoutARowOrOfAnotherRecordSizeShowsNoLines) {
  hgtools::EpilogueWriter rows;
  rows.Add(5, tagEpilogueMess::kAlways, {"elsewhere"});
  Seat(Town(), rows.Bytes());
  EXPECT_EQ(Start(1).lineCount, 0);
  caravan_.reset();
  // Read as a row, these three integers would begin with stage 0 and flag -1 and so match; the
  // record size is what rules the table out.
  Seat(Town(), roottest::TableOf(std::vector<int32_t>{0, -1, 3}));
  CDoriCaravan& caravan = Start(1);
  EXPECT_EQ(caravan.lineCount, 0);
  // The arrival keeps its 300 frames and its decide key even with no text to show.
  Frames(300);
  Tap(CDoriCaravan::kDecideKey);
  EXPECT_EQ(caravan.phase, CDoriCaravan::kUnload);
}

TEST_F(CaravanTest, ALineFillingItsFieldIsCutAtTheField) {
  tagEpilogueMess row{};
  row.stage = 0;
  row.flag = -1;
  std::memset(row.lines, 'x', sizeof row.lines);  // no line ends
  Seat(Town(), roottest::TableOf(std::vector<tagEpilogueMess>{row}));
  CDoriCaravan& caravan = Start(1);
  ASSERT_EQ(caravan.lineCount, tagEpilogueMess::kLines);
  // The last line is the telling one: its field ends the row, so a read without a bound would run
  // past the record. One byte of the field goes to the terminator.
  EXPECT_EQ(std::strlen(caravan.lines[7]), static_cast<size_t>(tagEpilogueMess::kLineSize - 1));
}

TEST_F(CaravanTest, AStreetKeepsAtMost48Objects) {
  TownTableWriter town;
  for (int i = 0; i < 60; ++i) town.Object(kStandable, 1, i * 8);
  Seat(town.Bytes());
  CDoriCaravan& caravan = Start(1);
  EXPECT_EQ(caravan.ObjectCount(), CDoriCaravan::kMaxObjects);
  // None of the 60 objects is of the wagon kind, which leaves the index at -1; the skip below must
  // cope with that and still reach the town.
  EXPECT_EQ(caravan.wagon, -1);
  Tap(CDoriCaravan::kSkipKey);
  EXPECT_EQ(caravan.phase, CDoriCaravan::kTown);
}

}  // namespace
