// Tests of the field scene: walking on a small map, encounters, tile events, the respawn drop and where a visit leaves the hero.
#include "tests/modes/dori/field/FieldTestFixture.h"

namespace {

using namespace fieldtest;

TEST_F(FieldTest, LeavingStoresThePositionTruncatedToItsTile) {
  EnterField(CDoriField::kPlain, 0.0f, 0.0f);
  // The place lies between tiles on purpose: 130.5 falls back to column 2 at 128 and 70.2 to row 1
  // at 64. Rounding to the nearest pixel would not be enough.
  Node().SetPos(130.5f, 70.2f);
  hero_->SetDirection(1);
  // The place is stored when the scene is left, so a change of scene is requested and one frame is
  // run to carry it out.
  Layer(2).SetNextSeq(0, CDoriZemra::kTownSceneId, "");
  NextFrame();
  EXPECT_EQ(root_->State().fieldX, 128.0f);
  EXPECT_EQ(root_->State().fieldY, 64.0f);
  EXPECT_EQ(root_->savedFieldDir, 1);
}

TEST_F(FieldTest, TheThirdCountedStepStartsABattleOnTheTerrainItEndsOn) {
  // The request's integer carries the terrain in its high half and the team in its low half.
  struct Case {
    int collision;  // of the tile the third step ends on
    int terrain;
  };
  const Case cases[] = {{0, 0}, {kHeroGround, 0}, {3, 1}, {8, 6}, {14, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collision);
    // The hero starts on (1, 5), so three steps to the right end on (4, 5), and it is that tile's
    // collision value which has to give the terrain.
    SetTile(2, 4, 5, c.collision);
    root_->encounterInterval = root_->encounterCountdown = 3;
    EnterField(CDoriField::kPlain, 64.0f, 320.0f);
    Frames(2);  // the field settles and lets input in
    Step(kRight);
    Step(kRight);
    EXPECT_EQ(Node().x, 192.0f);
    // Two of the three steps are counted and the field must still be running; the next step brings
    // the countdown to its end.
    EXPECT_EQ(Layer(2).currentSceneId, CDoriField::kSceneId);
    Step(kRight);
    Frames(2);
    EXPECT_EQ(Node().x, 256.0f);
    EXPECT_EQ(Layer(2).currentSceneId, kDoriBattleSceneId);
    // Collision 3 gives terrain 1, so the request is 65536 plus the team; collision 14 gives
    // terrain 12 and 786432 plus the team.
    EXPECT_EQ(Layer(2).requestInt, (c.terrain << 16) | kTeam);
  }
}

TEST_F(FieldTest, DashStepsDoNotCountTowardsTheEncounter) {
  // With a countdown of 1 a single counted step would start a battle, so staying on the field
  // through three dashes shows that none counted.
  root_->encounterInterval = root_->encounterCountdown = 1;
  EnterField(CDoriField::kPlain, 64.0f, 320.0f);
  Frames(2);
  compat::input::Scripted().SetKey(KeyTable()[kDash].key, true);
  for (int i = 0; i < 3; ++i) Step(kRight);
  compat::input::Scripted().SetKey(KeyTable()[kDash].key, false);
  // Guards against an empty pass: the hero must really have moved, and the HP spent below shows
  // that the steps were dashes.
  EXPECT_GT(Node().x, 64.0f);
  EXPECT_EQ(Layer(2).currentSceneId, CDoriField::kSceneId);
  EXPECT_LT(*hero_->GetHpPtr(), 50);
}

TEST_F(FieldTest, ArrivingOnATownTileShowsItsMessageAndRequestsTheTown) {
  // The first row belongs to tile 99 and must stay silent. It also moves the town row to index 2,
  // so the request cannot be mixed up with the row's place among the tile's own rows.
  LoadEvents({Row(99, CDoriField::kMessage, 1, "elsewhere"), Row(kTownTile, CDoriField::kMessage, 1, "A town"),
              Row(kTownTile, CDoriField::kTown, 1, "town00")});
  // Fifty steps are far more than the test walks, so no encounter gets in the way.
  root_->encounterInterval = root_->encounterCountdown = 50;
  EnterField(CDoriField::kPlain, 192.0f, 128.0f);
  Frames(2);
  Step(kUp);
  Frames(1);
  EXPECT_EQ(Layer(2).currentSceneId, CDoriZemra::kTownSceneId);
  EXPECT_EQ(Layer(2).requestInt, 2);  // the town row's index
  bool logged = false;
  for (const auto& entry : root_->messageLog) logged = logged || std::string(entry.text) == "A town";
  EXPECT_TRUE(logged);
}

TEST_F(FieldTest, BackFromATownItsTileWaitsUntilTheHeroStepsOffAndOnAgain) {
  LoadEvents({Row(kTownTile, CDoriField::kTown, 1, "town00")});
  root_->encounterInterval = root_->encounterCountdown = 50;
  // The hero enters on (3, 1), the town tile itself. Without the wait for a step off and on,
  // leaving a town would lead straight back into it.
  EnterField(CDoriField::kFromTown, 192.0f, 64.0f);
  Frames(20);
  EXPECT_NE(Layer(2).currentSceneId, CDoriZemra::kTownSceneId) << "standing on the town tile it came back to";
  Step(kDown);
  Frames(1);
  Step(kUp);
  Frames(1);
  EXPECT_EQ(Layer(2).currentSceneId, CDoriZemra::kTownSceneId);
}

TEST_F(FieldTest, AReturnTileOffTheMapLeavesTheHeroWhereItWasSaved) {
  struct Case {
    const char* text;
    float x, y;
  };
  // "4_5" becomes (256, 320). Column 10 is the first one past the map and -1 lies before it. The
  // largest int has to be refused before it is multiplied by the tile size, which would overflow.
  for (const Case& c : {Case{"4_5", 256.0f, 320.0f}, Case{"10_3", 128.0f, 64.0f}, Case{"-1_3", 128.0f, 64.0f},
                        Case{"2147483647_2147483647", 128.0f, 64.0f}}) {
    SCOPED_TRACE(c.text);
    EnterField(CDoriField::kReturnToTile, 128.0f, 64.0f, c.text);
    EXPECT_EQ(root_->State().fieldX, c.x);
    EXPECT_EQ(root_->State().fieldY, c.y);
  }
}

TEST_F(FieldTest, TheRespawnDropsTheHeroOntoTheStartInThirtyTwoFrames) {
  root_->startPos[0] = 256.0f;
  root_->startPos[1] = 192.0f;
  // The stage's respawn label waits long enough to be seen running.
  hgtools::UnrealTimeTableWriter script;
  // The label's weight keeps it running after it starts, so the running count can be read in the
  // frame of the landing.
  script.Label(CDoriField::kRespawnLabel, {.weight = 1000});
  eventtest::Provide(root_->stageScript.Table(), script.Bytes());
  root_->stageScript.Load("events.dat");
  ASSERT_EQ(root_->stageScript.RowCount(), 1);
  EnterField(CDoriZemra::kFieldRespawn, 0.0f, 0.0f);
  // The entry frame lifts the hero and takes the first of its 32 drop steps.
  EXPECT_EQ(*hero_->GetHpPtr(), CDoriField::kRespawnHp);
  EXPECT_EQ(Field()->state, CDoriField::kDrop);
  // The lift is 512 and the drop takes 32 equal steps of 16, so after the first step the hero is
  // at 192 - 512 + 16 = -304.
  EXPECT_EQ(Node().y, 192.0f - 512.0f + 16.0f);
  // Thirty more frames make 31 steps, which leaves the hero 16 above its place at 176. The next
  // frame is the 32nd step and the landing.
  Frames(30);
  EXPECT_EQ(Field()->state, CDoriField::kDrop);
  EXPECT_EQ(root_->stageScript.RunningCount(), 0) << "the label waits for the landing";
  Frames(1);
  EXPECT_EQ(Field()->state, CDoriField::kEntry);
  EXPECT_EQ(root_->stageScript.RunningCount(), 1) << "the landing starts the label";
  EXPECT_EQ(Node().x, 256.0f);
  EXPECT_EQ(Node().y, 192.0f);
  EXPECT_EQ(hero_->GetDirection(), CDoriZemra::kFacingDown);
}

TEST_F(FieldTest, RetryClearsOnlyTheStageFlags) {
  // Sets flags on both sides of each border: 100 to 199 are the stage's own and are cleared, while
  // 99 and 200 must survive.
  for (int flag : {99, 100, 150, 199, 200}) global_->eventFlags->Set(flag, 1);
  EnterField(CDoriField::kRetry, 0.0f, 0.0f);
  const std::pair<int, bool> expected[] = {{99, true}, {100, false}, {150, false}, {199, false}, {200, true}};
  for (const auto& [flag, on] : expected) EXPECT_EQ(global_->eventFlags->Test(flag), on) << flag;
}

TEST_F(FieldTest, WonBattlesAndDungeonsSetTheirFlags) {
  struct Case {
    int reason;
    const char* text;
    int flag;  // -1: none set
    float x, y;
  };
  const Case cases[] = {
      {CDoriField::kBattleWon, "120", 120, 64.0f, 64.0f},
      {CDoriField::kBattleWon, "", -1, 64.0f, 64.0f},
      {CDoriField::kDungeonWon, "130_2_3", 130, 128.0f, 192.0f},
      {CDoriField::kDungeonWon, "130_2", -1, 64.0f, 64.0f},  // not three parts: nothing
  };
  for (const Case& c : cases) {
    // The flag set is shared by the cases. It has to be empty beforehand because the cases without
    // a flag check the whole set and not one number.
    global_->eventFlags->Clear();
    EnterField(c.reason, 64.0f, 64.0f, c.text);
    if (c.flag >= 0) {
      EXPECT_TRUE(global_->eventFlags->Test(c.flag)) << c.text;
    } else {
      EXPECT_TRUE(global_->eventFlags->IsEmpty()) << c.text;
    }
    // "130_2_3" puts the hero on tile (2, 3), which is (128, 192). The text with two parts changes
    // neither the flag nor the place.
    EXPECT_EQ(Node().x, c.x) << c.text;
    EXPECT_EQ(Node().y, c.y) << c.text;
  }
}

TEST_F(FieldTest, SlowTilesAndDashesSetTheStepFrames) {
  // A slow tile doubles the step, a dash halves it, and a dash on a slow tile takes the normal
  // time divided by 1.5 with the fraction cut off. A dash costs 2 HP but does not go below 1.
  struct Case {
    int collision;
    bool dash;
    int hp, frames, hpAfter;
  };
  const Case cases[] = {
      {0, false, 50, kStepFrames, 50},
      {CDoriField::kSlowTile, false, 50, kStepFrames * 2, 50},
      {CDoriField::kSlowTile, true, 50, static_cast<int>(kStepFrames / 1.5f), 48},
      {0, true, 2, kStepFrames / 2, 1},  // a dash leaves 1 HP from 2
      {0, true, 1, kStepFrames, 1},      // and fails at 1 HP
  };
  root_->encounterInterval = root_->encounterCountdown = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.collision << (c.dash ? " dash " : " walk ") << c.hp);
    // The collision is set on (2, 5), the tile stepped onto from (1, 5), so it is the target tile
    // that sets the speed.
    SetTile(2, 2, 5, c.collision);
    EnterField(CDoriField::kPlain, 64.0f, 320.0f);
    Frames(2);
    *hero_->GetHpPtr() = c.hp;
    if (c.dash) compat::input::Scripted().SetKey(KeyTable()[kDash].key, true);
    // The key is held for one frame, just enough to begin the step. The frame count and the HP are
    // then read while the step is still under way.
    Frames(1, kRight);
    compat::input::Scripted().SetKey(KeyTable()[kDash].key, false);
    EXPECT_EQ(Field()->moveFrames, c.frames);
    EXPECT_EQ(Field()->dash, c.dash && c.hp > 1 ? 1 : 0);
    EXPECT_EQ(*hero_->GetHpPtr(), c.hpAfter);
    // Twice the normal step time covers the slowest case, so each of the steps has ended on (2, 5)
    // by now.
    Frames(2 * kStepFrames + 1);
    EXPECT_EQ(Node().x, 128.0f);
  }
}

TEST_F(FieldTest, StepsOnTheQuietZoneNeverCount) {
  // One counted step would be enough for a battle, and the countdown still at 1 after four steps
  // shows that they were not counted at all.
  root_->encounterInterval = root_->encounterCountdown = 1;
  // The hero starts in column 9 at the top and ends four tiles lower at 256, with its steps inside
  // the quiet zone.
  EnterField(CDoriField::kPlain, 576.0f, 0.0f);
  Frames(2);
  for (int i = 0; i < 4; ++i) Step(1 /* down */);
  EXPECT_EQ(Node().y, 256.0f);
  EXPECT_EQ(root_->encounterCountdown, 1);
  EXPECT_EQ(Layer(2).currentSceneId, CDoriField::kSceneId);
}

TEST_F(FieldTest, AnArrivalRowFiresOnceUntilTheHeroLeavesTheTile) {
  tagCscvFieldEvent row = Row(kTownTile, 4, 1);
  row.setFlag = 150;
  LoadEvents({row});
  root_->encounterInterval = root_->encounterCountdown = 50;
  EnterField(CDoriField::kPlain, 192.0f, 128.0f);
  Frames(2);
  Step(kUp);
  EXPECT_TRUE(global_->eventFlags->Test(150));
  // The flag is cleared by hand so that a second firing would be seen. It stays clear for five
  // frames on the tile and comes back after a step off and on.
  global_->eventFlags->Set(150, 0);
  Frames(5);
  EXPECT_FALSE(global_->eventFlags->Test(150));  // standing there does not fire again
  Step(1 /* down */);
  Step(kUp);
  EXPECT_TRUE(global_->eventFlags->Test(150));
}

TEST_F(FieldTest, ATableLoadedAgainWithTheSameRowCountRunsItsOwnRows) {
  root_->encounterInterval = root_->encounterCountdown = 50;
  // The town's row is first here and second in the table loaded later, so a remembered row index
  // would point at the row of tile 8.
  LoadEvents({Row(kTownTile, CDoriField::kMessage, 1, "old town"), Row(8, CDoriField::kMessage, 1, "old other")});
  EnterField(CDoriField::kPlain, 192.0f, 128.0f);
  Frames(2);
  Step(kUp);
  ASSERT_EQ(Logged("old town"), 1);
  // The next stage's table: as many rows, the town's row second, at the old
  // table's address (loaded over it in place, as a freed and reloaded table
  // often is).
  CCscvTable& events = root_->tables[CDoriZemra::kFieldEventSlot];
  // The address is kept to show below that the new rows lie at the same place. With the same
  // address and the same count, neither can reveal that the table has changed.
  const uint8_t* before = events.GetData(0);
  LoadRows(events,
           std::vector<tagCscvFieldEvent>{Row(8, CDoriField::kMessage, 1, "new other"),
                                          Row(kTownTile, CDoriField::kMessage, 1, "new town")},
           "FieldEvent");
  ASSERT_EQ(events.GetData(0), before);
  CDoriField* field = Field();
  // Forgets the last tile handled. Otherwise the hero would count as still standing there and the
  // rows would not run.
  field->lastEventTile[0] = field->lastEventTile[1] = -1;
  field->RunTileEvents(kTownTile);
  EXPECT_EQ(Logged("new other"), 0);  // never another tile's row
  // The saved place is set to the town tile before Init, which begins the visit anew on the new
  // table.
  root_->State().fieldX = 192.0f;
  root_->State().fieldY = 64.0f;
  field->Init(CDoriField::kPlain, "");
  field->RunTileEvents(kTownTile);
  // Counted over both runs, the new town's message appears once. The old one stays at its single
  // entry from the first table.
  EXPECT_EQ(Logged("new town"), 1);
  EXPECT_EQ(Logged("new other"), 0);
  EXPECT_EQ(Logged("old town"), 1);
}

TEST_F(FieldTest, RowTextsThatFillTheirFieldsAreCutInsideThem) {
  tagCscvFieldEvent row = Row(kTownTile, CDoriField::kMessage, 1);
  // Both texts are filled to the last byte with no terminator, so copying them as plain strings
  // would read on into the next field.
  std::memset(row.text1, 'a', sizeof row.text1);
  std::memset(row.text2, 'b', sizeof row.text2);
  LoadEvents({row});
  root_->encounterInterval = root_->encounterCountdown = 50;
  EnterField(CDoriField::kPlain, 192.0f, 128.0f);
  Frames(2);
  Step(kUp);
  // One character is given up for the terminator, so kTextSize - 1 letters must reach the log from
  // both texts.
  EXPECT_EQ(Logged(std::string(tagCscvFieldEvent::kTextSize - 1, 'a').c_str()), 1);
  EXPECT_EQ(Logged(std::string(tagCscvFieldEvent::kTextSize - 1, 'b').c_str()), 1);
}

TEST_F(FieldTest, RowFlagsOutsideTheFlagSetAreIgnored) {
  tagCscvFieldEvent row = Row(kTownTile, 4, 1);
  // 720 is the first number past the flag set and 719 the last one inside it. The second row's
  // flag shows that the first row's bad values did not stop the run.
  row.setFlag = 720;
  row.clearFlag = 100000;
  row.requiredFlag = -1;
  tagCscvFieldEvent second = Row(kTownTile, 4, 1);
  second.setFlag = 719;
  LoadEvents({row, second});
  root_->encounterInterval = root_->encounterCountdown = 50;
  EnterField(CDoriField::kPlain, 192.0f, 128.0f);
  Frames(2);
  Step(kUp);
  EXPECT_TRUE(global_->eventFlags->Test(719));  // the next row still runs
}

TEST_F(FieldTest, WarpRowsMoveTheHeroOnlyToATileOfTheMap) {
  struct Case {
    // Two parts on the map are needed: "5_6" leads to (320, 384). One part, three parts or a
    // column past the edge leave the hero on the town tile at (192, 64).
    const char* text;
    float x, y;
  };
  for (const Case& c : {Case{"5_6", 320.0f, 384.0f}, Case{"5", 192.0f, 64.0f}, Case{"5_6_7", 192.0f, 64.0f},
                        Case{"20_3", 192.0f, 64.0f}}) {
    SCOPED_TRACE(c.text);
    LoadEvents({Row(kTownTile, CDoriField::kWarp, 1, "", c.text)});
    root_->encounterInterval = root_->encounterCountdown = 50;
    EnterField(CDoriField::kPlain, 192.0f, 128.0f);
    Frames(2);
    Step(kUp);
    EXPECT_EQ(Node().x, c.x);
    EXPECT_EQ(Node().y, c.y);
  }
}

TEST_F(FieldTest, SlideRowsPushTheHeroOneTileTheirWay) {
  struct Case {
    // The first number is the direction: 1 pushes to the right and 3 to the left, with the "_9"
    // changing nothing. 7 is no direction, so the hero stays and keeps facing 2 from its step up.
    const char* text;
    float x, y;
    int direction;
  };
  for (const Case& c : {Case{"1", 256.0f, 64.0f, 1}, Case{"3_9", 128.0f, 64.0f, 3}, Case{"7", 192.0f, 64.0f, 2}}) {
    SCOPED_TRACE(c.text);
    LoadEvents({Row(kTownTile, CDoriField::kSlide, 1, "", c.text)});
    root_->encounterInterval = root_->encounterCountdown = 50;
    EnterField(CDoriField::kPlain, 192.0f, 128.0f);
    Frames(2);
    Step(kUp);
    // Gives the slide time to finish, as the push moves the hero over several frames and not in
    // one jump.
    Frames(10);
    EXPECT_EQ(Node().x, c.x);
    EXPECT_EQ(Node().y, c.y);
    EXPECT_EQ(hero_->GetDirection(), c.direction);
  }
}

// Gains and losses act on the elapsed time: a loss takes 10000 to 15000 of the 30000 and a gain
// takes it to 5000, which shows 25000. From 2000 a gain would go below zero, so it stops there
// with the full 30000 left.
TEST_F(FieldTest, TimeRowsMoveTheRemainingTimeWithinTheLimit) {
  struct Case {
    int kind;
    const char* amount;
    float elapsedBefore;
    float shownAfter;
  };
  const Case cases[] = {
      {CDoriField::kTimeLoss, "5000", 10000.0f, 15000.0f},
      {CDoriField::kTimeGain, "5000", 10000.0f, 25000.0f},
      {CDoriField::kTimeGain, "5000", 2000.0f, 30000.0f},  // never past the limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " from " << c.elapsedBefore);
    LoadEvents({Row(kTownTile, c.kind, 1, c.amount, "time")});
    root_->encounterInterval = root_->encounterCountdown = 50;
    EnterField(CDoriField::kPlain, 192.0f, 128.0f);
    CGameTimer& timer = root_->QuestTimer();
    timer.limit = 30000;
    // The clock stands still, so a change in the time shown comes from the row and not from the
    // frames run.
    timer.running = 0;
    timer.elapsed = c.elapsedBefore;
    timer.shownRemaining = 30000.0f - c.elapsedBefore;
    Frames(2);
    Step(kUp);
    EXPECT_EQ(timer.shownRemaining, c.shownAfter);
  }
}

TEST_F(FieldTest, ItemRowsGiveOnceAndAHeldItemSkipsTheRowsFlags) {
  // Both kinds are given once. Coming back with the item held, kind 0 logs "Possessed" and the
  // row's flag and action still run, while kind 1 logs "PocketMax" and skips them.
  struct Case {
    int kind;
    const char* second;
    bool restRunsAgain;  // the row's flag and its action
  };
  const Case cases[] = {{0, "Possessed", true}, {1, "PocketMax", false}};
  constexpr int32_t kAction = 9;
  constexpr int32_t kGoldGiven = 10;
  hgtools::EventListWriter list;
  // The action gives 10 gold, which makes the hero's gold a count of how often the row's action
  // has run.
  list.Add(kAction, tagCscvEventList::kGold, {static_cast<float>(kGoldGiven)});
  CCscvTable& actions = root_->tables[CDoriZemra::kEventListSlot];
  // The table is filled from bytes built in memory and then checked against the record size and
  // the structure tag, as a loaded file would be.
  actions.Storage().Assign(hgtools::ContainerWriter().Add("Events", "", list.Bytes()).Bytes());
  ASSERT_TRUE(actions.LoadChecked("Events.dat", tagCscvEventList::kRecordSize, tagCscvEventList::kStructTag));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    LoadItems({doritest::Item(0, c.kind, 5)});
    global_->eventFlags->Clear();
    // The hero is shared by both cases, so the item and the gold from the first are taken away
    // before the second begins.
    hero_->TakeHeldItem(0);
    hero_->SetGold(0);
    tagCscvFieldEvent row = Row(kTownTile, CDoriField::kItem, 1, "item0");
    row.setFlag = 150;
    row.action = kAction;
    LoadEvents({row});
    root_->encounterInterval = root_->encounterCountdown = 50;
    EnterField(CDoriField::kPlain, 192.0f, 128.0f);
    Frames(2);
    Step(kUp);
    EXPECT_GE(Logged("GetItem"), 1);
    EXPECT_TRUE(global_->eventFlags->Test(150));
    EXPECT_EQ(hero_->GetGold(), kGoldGiven);
    // Clears the flag and steps off and on, so the row fires again with the item already held and
    // a flag set now comes from this second run.
    global_->eventFlags->Set(150, 0);
    Step(1 /* down */);
    Step(kUp);
    EXPECT_EQ(Logged(c.second), 1);
    EXPECT_EQ(global_->eventFlags->Test(150), c.restRunsAgain);
    // Gold is 20 when the action ran on both arrivals and 10 when the second was skipped.
    EXPECT_EQ(hero_->GetGold(), c.restRunsAgain ? 2 * kGoldGiven : kGoldGiven);
  }
}

TEST_F(FieldTest, WonDungeonsHandBackFlagTileAndLabel) {
  // The three numbers are read together, and one that is no number or does not fit drops the whole
  // text. Once read, the flag and the tile are judged apart: "720_2_3" still moves the hero, and
  // "150_20_3" still sets its flag.
  struct Case {
    const char* text;
    int flag;  // -1: none set
    float x, y;
  };
  const Case cases[] = {
      {"150_2_3/Label", 150, 128.0f, 192.0f},
      {"150_2_3", 150, 128.0f, 192.0f},
      {"150_2_x", -1, 64.0f, 64.0f},      // not numbers: nothing
      {"720_2_3", -1, 128.0f, 192.0f},    // a flag past the set is ignored
      {"-1_2_3", -1, 128.0f, 192.0f},
      {"150_20_3", 150, 64.0f, 64.0f},    // a tile off the map keeps the place
      {"150_99999999999_3", -1, 64.0f, 64.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    global_->eventFlags->Clear();
    EnterField(CDoriField::kDungeonWon, 64.0f, 64.0f, c.text);
    if (c.flag >= 0) {
      EXPECT_TRUE(global_->eventFlags->Test(c.flag));
    } else {
      EXPECT_TRUE(global_->eventFlags->IsEmpty());
    }
    EXPECT_EQ(Node().x, c.x);
    EXPECT_EQ(Node().y, c.y);
  }
}

TEST_F(FieldTest, ABattleFlagTextThatIsNoNumberSetsNothing) {
  // Digits followed by a letter, no digits at all, a value too large for 32 bits and the first
  // number past the flag set must all leave the set empty.
  for (const char* text : {"12a", "abc", "99999999999", "720"}) {
    global_->eventFlags->Clear();
    EnterField(CDoriField::kBattleWon, 64.0f, 64.0f, text);
    EXPECT_TRUE(global_->eventFlags->IsEmpty()) << text;
  }
}

TEST_F(FieldTest, TheMinimapFollowsTheMapAndTheRootsRefresh) {
  root_->encounterInterval = root_->encounterCountdown = 50;
  EnterField(CDoriField::kPlain, 64.0f, 64.0f);
  EXPECT_EQ(Field()->minimapSize, 10);
  EXPECT_EQ(Field()->minimapScale, 12.0f);
  // Ten tiles at a scale of 12 make 120 pixels. With a margin of 64 the left edge on a 1280 wide
  // screen is 1096.
  EXPECT_EQ(Field()->MinimapLeft(), 1280.0f - 120.0f - 64.0f);
  // The size is spoilt on purpose so that the rebuild can be seen: it is back at 10 after the next
  // frame and the request is cleared.
  Field()->minimapSize = 0;
  root_->RefreshMinimap();
  EXPECT_EQ(Field()->minimapRebuild, 1);  // drawn on the next frame, not at once
  Frames(1);
  ASSERT_NE(Field(), nullptr);
  EXPECT_EQ(Field()->minimapSize, 10);
  EXPECT_EQ(Field()->minimapRebuild, 0);
}

TEST_F(FieldTest, OnlyAMountUpInTheAirHoldsABattleBack) {
  struct Case {
    const char* what;
    bool flying, board, battle;
  };
  for (const Case& c : {Case{"on foot, a flying mount waiting elsewhere", true, false, true},
                        Case{"up on a flying mount", true, true, false}, Case{"on a ground mount", false, true, true}}) {
    SCOPED_TRACE(c.what);
    root_->encounterInterval = root_->encounterCountdown = 50;
    EnterField(CDoriField::kPlain, 64.0f, 320.0f);
    GiveMount(c.flying, c.board, 6, 6);
    // Sets the encounter up directly, so the test does not depend on counting steps while riding.
    ASSERT_TRUE(Field()->SetupEncounter(64.0f, 320.0f, 0, -1));
    Frames(2);
    EXPECT_EQ(Layer(2).currentSceneId, c.battle ? kDoriBattleSceneId : CDoriField::kSceneId);
    if (!c.battle) {
      // A battle held back by the flight is kept pending and not thrown away.
      EXPECT_EQ(Field()->battlePending, 1);
    }
  }
}

TEST_F(FieldTest, TheTileHintWindowFollowsTheLook) {
  // The UI keeps a pointer to this table, so the table is declared first and is destroyed after
  // it.
  CCscvTable parts;
  sysuitest::LoadPartTable(parts, CSystemUI::kParts);
  CSystemUI ui(global_->drawMgr, &parts);
  global_->systemUI = &ui;
  LoadEvents({Row(kTownTile, CDoriField::kTown, 1, "town00")});
  EnterField(CDoriField::kPlain, 192.0f, 128.0f);
  // Moves the node without a step, so no arrival takes place and the town row does not lead the
  // hero away before the hint is drawn.
  Node().SetPos(192.0f, 64.0f);  // standing on the town tile
  // The window's packets: those at the hint depth.
  auto windowPackets = [&] {
    std::vector<DrawPacket> packets;
    for (int i = 0; i < global_->drawMgr->PacketCount(); ++i) {
      const DrawPacket& packet = global_->drawMgr->OrderedPacket(i);
      if (packet.depth == 200.0f) packets.push_back(packet);
    }
    global_->drawMgr->Flush();
    return packets;
  };
  float cameraX = 0.0f, cameraY = 0.0f;
  CWin32Graphics::Instance()->GetCameraOffset(cameraX, cameraY);
  const float width = static_cast<float>(GetTextSlotWidth(0));
  // The anchor is the middle of the tile's lower edge: half a tile across and a full tile down,
  // less the camera's offset. The window is centred on it by its text width.
  const float px = 192.0f - cameraX + 32.0f;
  const float py = 64.0f - cameraY + 64.0f;
  const float x0 = px - width / 2.0f;
  for (const bool classic : {false, true}) {
    SCOPED_TRACE(classic ? "classic" : "new look");
    SetClassicLook(classic);
    global_->drawMgr->Flush();
    Field()->DrawTileHint();
    const std::vector<DrawPacket> drawn = windowPackets();
    if (classic) {
      // The expected window is drawn with the same UI call. The classic look puts a strip 6 high
      // 12 below the anchor; the new one is 32 high, starts at the anchor and is 4 wider on both
      // sides.
      ui.DrawWindowRect(0, x0, py + 12.0f, 200.0f, width, 6.0f, 0xFFFFFFFFu);
    } else {
      ui.DrawWindowRect(0, x0 - 4.0f, py, 200.0f, width + 8.0f, 32.0f, 0xFFFFFFFFu);
    }
    const std::vector<DrawPacket> expected = windowPackets();
    // Two empty lists would compare as equal, so an empty one fails. The equal sizes are also
    // needed before the loop reads both by one index.
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].x, expected[i].x) << i;
      EXPECT_EQ(drawn[i].y, expected[i].y) << i;
      EXPECT_EQ(drawn[i].scaleX, expected[i].scaleX) << i;
      EXPECT_EQ(drawn[i].scaleY, expected[i].scaleY) << i;
    }
  }
  SetClassicLook(false);
  // The UI lives on this test's stack, so the global pointer is cleared before it is destroyed.
  global_->systemUI = nullptr;
}

TEST_F(FieldTest, ATownTakesTheHeroOffItsMountButTheMountStaysReadyForTheReturn) {
  LoadEvents({Row(kTownTile, CDoriField::kTown, 1, "town00")});
  root_->encounterInterval = root_->encounterCountdown = 50;
  EnterField(CDoriField::kPlain, 192.0f, 128.0f);
  GiveMount(false, true, 3, 2);
  Frames(2);
  Step(kUp);
  Frames(1);
  ASSERT_EQ(Layer(2).currentSceneId, CDoriZemra::kTownSceneId);
  // Riding and mounted are separate: the town ends the ride but leaves the mount marked as
  // mounted, and that is what puts the hero back in the saddle at the next entry.
  EXPECT_FALSE(hero_->riding);
  EXPECT_EQ(hero_->ride->mounted, 1);
  EnterField(CDoriField::kPlain, 192.0f, 128.0f);
  EXPECT_TRUE(hero_->riding);
}

TEST_F(FieldTest, AWaitingLandingIsCheckedWithoutAnyDirectionHeld) {
  root_->encounterInterval = root_->encounterCountdown = 50;
  EnterField(CDoriField::kPlain, 192.0f, 128.0f);
  Frames(2);  // the field settles and lets input in
  // The hero and its mount are on (3, 2), so this changes the ground right beneath them after the
  // field has settled.
  SetTile(2, 3, 2, kHeroGround);
  GiveMount(true, true, 3, 2);
  hero_->ride->lift = 1.0f;  // up in the air, the landing asked for
  hero_->ride->landingRequested = 1;
  // The frame runs with no key down. A landing checked just as part of a step would leave the
  // mount waiting in the air.
  Frames(1);
  EXPECT_EQ(hero_->ride->mounted, 0);  // coming down
}

TEST_F(FieldTest, ASlideOntoGroundOnlyTheHeroTakesLandsAFlyingMountAtOnce) {
  LoadEvents({Row(kTownTile, CDoriField::kSlide, 1, "", "1")});
  root_->encounterInterval = root_->encounterCountdown = 50;
  EnterField(CDoriField::kPlain, 192.0f, 64.0f);
  SetTile(2, 4, 1, kHeroGround);  // the slide's target; the mount's own mask holds nothing
  GiveMount(true, true, 3, 1);
  hero_->ride->lift = 1.0f;
  ASSERT_TRUE(hero_->riding);
  // With the target equal to the present place the hero counts as standing, so the slide begins
  // from a finished step.
  Node().targetX = Node().x;
  Node().targetY = Node().y;
  // Clears the memory of the last tile so the slide row can fire although the hero entered on it
  // and did not step there.
  Field()->lastEventTile[0] = Field()->lastEventTile[1] = -1;
  ASSERT_TRUE(Field()->RunTileEvents(kTownTile));
  // No frame has run since the slide began, so the landing happened inside the call itself and
  // does not wait for the hero to arrive.
  EXPECT_FALSE(hero_->riding);
  EXPECT_EQ(hero_->ride->mounted, 0);
}

TEST_F(FieldTest, AScriptedStepHoldsTheInputUntilTheHeroArrives) {
  hgtools::EventListWriter list;
  // The action asks for one tile to the right, taking the hero from 192 to 256.
  list.Add(1, tagCscvEventList::kStep, {1, 0, 0, 0});
  CCscvTable& events = root_->tables[CDoriZemra::kEventListSlot];
  events.Storage().Assign(hgtools::ContainerWriter().Add("Events", "", list.Bytes()).Bytes());
  ASSERT_TRUE(events.LoadChecked("Events.dat", tagCscvEventList::kRecordSize, tagCscvEventList::kStructTag));
  root_->encounterInterval = root_->encounterCountdown = 50;
  EnterField(CDoriField::kPlain, 192.0f, 128.0f);
  Frames(2);
  // Input has to be on before the action, or finding it off afterwards would prove nothing.
  ASSERT_EQ(Field()->inputEnabled, 1);
  EXPECT_TRUE(root_->RunEventActions(1));
  EXPECT_EQ(Field()->inputEnabled, 0);
  // Twelve frames are enough for the step to finish, after which the input comes back without
  // another action.
  Frames(12);
  EXPECT_EQ(Node().x, 256.0f);
  EXPECT_EQ(Field()->inputEnabled, 1);
}

TEST(FieldMinimap, ColoursComeFromLayerFourThenLayerFive) {
  // A colour from layer 4 decides. Layer 5 is asked when layer 4 gives none: 5 over 2 ends with
  // the same 1 as 0 over 2, and two empty layers give 0.
  const struct {
    int layer4, layer5, colour;
  } cases[] = {{1, 0, 4}, {10, 0, 6}, {130, 0, 3}, {158, 0, 1}, {186, 0, 5}, {0, 2, 1}, {0, 241, 3}, {5, 2, 1}, {0, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(CDoriField::MinimapColour(c.layer4, c.layer5), c.colour) << c.layer4 << "/" << c.layer5;
}

}  // namespace
