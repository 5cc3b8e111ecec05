// Tests of the evil-lord event commands that act on the battle: tiles and the "Dead" tile, flags, the countdown, the end of the battle, the caption, the camera and the triggers they fire.
#include <gtest/gtest.h>

#include <string>

#include "runtime/scene/CSeqManagerMeta.h"
#include "runtime/services/GlobalServices.h"
#include "runtime/scene/CPostSeq.h"
#include "tests/modes/evillord/events/SatanEventsFixture.h"
#include "world/effect/EffectPool.h"

namespace {

// Run hands the battle one command: its type, its parameter, up to four texts and last the number
// of the trigger to fire. Each test then reads the effect from the battle, the layers, the flags
// or the effect pool.
class SatanBattleEventsCommandTest : public satanevents::SatanEventsTest {
 protected:
  CSeqManager& Layer(int layer) { return global_->seqManager->Layer(layer); }
};

TEST_F(SatanBattleEventsCommandTest, TheTileCommandWritesInsideTheMapAndTheDeadTileStopsTheBattle) {
  UseMap(hgtools::TileMapWriter(4, 3));
  struct Case {
    const char* where;
    bool written;
  };
  // The text reads x_y_layer on a map 4 wide and 3 high. "4_0_4" and "0_3_4" lie one past the
  // edges, "1_1_6" names a layer that is refused, and "1_1" lacks its layer.
  const Case cases[] = {{"1_2_4", true},  {"3_0_5", true},  {"4_0_4", false}, {"-1_0_4", false},
                        {"0_3_4", false}, {"1_1_6", false}, {"1_1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Undoes the previous case's write, so the count of nines starts from none.
    battle_->maps[0]->Restore(true);
    Run(3, 0, c.where, "9");
    int written = 0;
    // All layers are searched, so a write that also strayed to another tile or layer would be
    // counted.
    for (int layer = 0; layer < CMapChip::kLayerCount; ++layer) {
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) written += battle_->maps[0]->GetChip(x, y, layer) == 9 ? 1 : 0;
      }
    }
    EXPECT_EQ(written, c.written ? 1 : 0);
  }

  // The commander on tile (1, 2): only a "Dead" tile under it stops the battle.
  PlaceCommander(32.0f + 31.0f, 64.0f + 0.5f);
  // The commander's x of 63 is the last whole pixel of column 1, and his y of 64.5 is just inside
  // row 2. Rounding x to the nearest tile instead of cutting it would put him on column 2, the
  // tile the next command changes.
  battle_->state = 2;
  Run(3, 0, "2_2_4", "0", "Dead");
  EXPECT_EQ(battle_->state, 2) << "another tile";
  Run(3, 0, "1_2_4", "0", "Alive");
  EXPECT_EQ(battle_->state, 2);
  Run(3, 0, "1_2_4", "0", "Dead");
  EXPECT_EQ(battle_->state, 7);
}

TEST_F(SatanBattleEventsCommandTest, TheFlagCommandWritesOnlyTheBattlesFlags) {
  struct Case {
    const char* number;
    int32_t parameter;
    int flag;
    bool set;
  };
  // Parameter 3 sets a flag. 199 is the highest number accepted, 200 and -1 are refused, and
  // parameter 7 leaves the flag alone.
  const Case cases[] = {
      {"5", 3, 5, true}, {"199", 3, 199, true}, {"200", 3, 200, false}, {"-1", 3, -1, false}, {"6", 7, 6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Run(4, c.parameter, c.number);
    EXPECT_EQ(Flag(c.flag), c.set);
  }
  // Parameter 4 clears; flag 5 is still set from the first case.
  Run(4, 4, "5");
  EXPECT_FALSE(Flag(5));
}

// Command 5 has to switch the timer and the kPlayRunning bit together, while command 17 switches
// only running2. In both, 3 means on and 4 means off.
TEST_F(SatanBattleEventsCommandTest, TheRunSwitchAndTimerViewTurnTheCountdownOnAndOff) {
  Run(5, 4);
  EXPECT_EQ(battle_->timer->running, 0);
  EXPECT_EQ(battle_->flagWord & CSatanBattle::kPlayRunning, 0u);
  // Tried while the countdown is off, so a parameter wrongly taken as "on" would show.
  Run(5, 9);
  EXPECT_EQ(battle_->timer->running, 0) << "another parameter changes nothing";
  Run(5, 3);
  EXPECT_EQ(battle_->timer->running, 1);
  EXPECT_NE(battle_->flagWord & CSatanBattle::kPlayRunning, 0u);

  Run(17, 4);
  EXPECT_EQ(battle_->timer->running2, 0);
  Run(17, 3);
  EXPECT_EQ(battle_->timer->running2, 1);
}

TEST_F(SatanBattleEventsCommandTest, TimeGivenOrTakenStaysWithinTheCountdown) {
  struct Case {
    int remain;
    const char* change;
    int after;
  };
  // The sum is held between 0 and 30000: 29000 + 5000 = 34000 becomes 30000, and 1000 - 5000 =
  // -4000 becomes 0. A text that is no number changes nothing.
  const Case cases[] = {{20000, "5000", 25000}, {29000, "5000", 30000}, {30000, "10", 30000},
                        {1000, "-5000", 0},     {1000, "-400", 600},    {12340, "x", 12340}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.remain << " + " << c.change);
    battle_->timer->SetRemain(c.remain);
    Run(18, 0, c.change);
    EXPECT_EQ(battle_->timer->GetRemain(), c.after);
  }
}

// Unlike the battle's own win or loss, which passes 1 and a control name with the request, the
// command passes 0 and an empty text.
TEST_F(SatanBattleEventsCommandTest, TheEndCommandRequestsTheResultOrTheGameOver) {
  struct Case {
    int32_t parameter;
    int scene;
  };
  for (const Case c : {Case{0, 52}, Case{1, 53}}) {
    AddLayers({{3, 99}, {4, 98}});
    Run(25, c.parameter);
    EXPECT_EQ(Layer(2).requestedSceneId, c.scene);
    EXPECT_EQ(Layer(2).requestInt, 0);
    EXPECT_STREQ(Layer(2).requestText, "");
    EXPECT_EQ(Layer(3).requestedSceneId, 1);
    EXPECT_EQ(Layer(4).requestedSceneId, 1);
  }
  // Fresh layers carry no request from the loop, so a requested scene of 0 proves that parameter 2
  // asked for nothing.
  AddLayers();
  Run(25, 2);
  EXPECT_EQ(Layer(2).requestedSceneId, 0) << "another parameter ends nothing";
}

TEST_F(SatanBattleEventsCommandTest, TheCaptionCommandAsksForTheCaptionSceneWithItsThreeValues) {
  Run(32, 0, "Telop_Stage1.dat", "30", "True");
  EXPECT_EQ(Layer(3).requestedSceneId, 78);
  EXPECT_EQ(Layer(3).requestInt, 3);
  // The values travel as one text split by line breaks, and requestInt tells how many there are.
  // The last one becomes 1 only for the exact spelling "True", and an empty number becomes 0.
  EXPECT_STREQ(Layer(3).requestText, "Telop_Stage1.dat\n30\n1");
  EXPECT_EQ(Layer(4).requestedSceneId, 1);
  Run(32, 0, "Telop_Stage2.dat", "", "true");
  EXPECT_STREQ(Layer(3).requestText, "Telop_Stage2.dat\n0\n0") << "only \"True\" keeps the battle running";
}

TEST_F(SatanBattleEventsCommandTest, TheCameraPanStepsFromTheCameraToTheClampedTileAndOffLetsGo) {
  UseMap(hgtools::TileMapWriter(40, 30));
  Run(8, 3, "10_5", "2.0", "4");
  EXPECT_EQ(battle_->pan.active, 1);
  // Tile (10, 5) begins at pixel (320, 160), so the target is 320 - 224 = 96 and 160 - 119 = 41.
  EXPECT_FLOAT_EQ(battle_->pan.targetX, 320.0f - 224.0f);
  EXPECT_FLOAT_EQ(battle_->pan.targetY, 160.0f - 119.0f);
  EXPECT_EQ(battle_->pan.framesLeft, 4);
  // A step is the distance from the present camera divided by the frames. For the zoom that is
  // (2.0 - 1.0) / 4 = 0.25.
  EXPECT_FLOAT_EQ(battle_->pan.stepX, (96.0f - battle_->cameraX) / 4.0f);
  EXPECT_FLOAT_EQ(battle_->pan.stepZoom, 0.25f);

  Run(9, 3, "0_0", "-1", "0");
  EXPECT_FLOAT_EQ(battle_->pan.targetZoom, 1.0f) << "zoom -1 means 1";
  EXPECT_EQ(battle_->pan.framesLeft, 1) << "0 frames means 1";
  // Tile (0, 0) would give 0 - 224 = -224, which the clamp raises to 0.
  EXPECT_FLOAT_EQ(battle_->pan.targetX, 0.0f) << "clamped to the map";

  // Set by hand so that the return to 1 when the pan is let go can be seen.
  battle_->cameraZoom = 1.5f;
  Run(8, 4);
  EXPECT_EQ(battle_->pan.active, 0);
  EXPECT_FLOAT_EQ(battle_->cameraZoom, 1.0f);
  EXPECT_FLOAT_EQ(battle_->pan.stepX, 0.0f);
}

// A tick that returns true holds the frame and one that returns false lets it play. With a reload
// of 4, one frame plays and four are held, so play runs at a fifth of its speed.
TEST_F(SatanBattleEventsCommandTest, SlowMotionSetsTheCountdownReload) {
  ClearCountdown();
  Run(14, 3, "4");
  EXPECT_FALSE(TickCountdown()) << "the first tick reloads";
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(TickCountdown());
  EXPECT_FALSE(TickCountdown());
  // Switching off changes only the reload value. The count of 4 loaded by the tick just before
  // still has to run down.
  Run(14, 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(TickCountdown()) << "the count under way runs out";
  EXPECT_FALSE(TickCountdown());
  EXPECT_FALSE(TickCountdown()) << "then every frame plays";
}

TEST_F(SatanBattleEventsCommandTest, EveryCommandFiresItsTriggerEvenOnesThatDoNothingHere) {
  hgtools::EventListWriter triggers;
  // Trigger 7 sets flag 40, which is how the test sees that it fired.
  triggers.Add(7, 2, {40.0f, -1.0f});
  LoadTriggers(triggers);
  for (const int32_t type : {2, 11, 20, 22, 26, 28, 29, 30, 31, 33, 4}) {
    SCOPED_TRACE(type);
    // Cleared for each type, or the first trigger would make the later checks pass by itself.
    global_->eventFlags->Set(40, 0);
    Run(type, 99, "", "", "", "", 7);
    EXPECT_TRUE(Flag(40));
  }
  global_->eventFlags->Set(40, 0);
  Run(2, 0);
  EXPECT_FALSE(Flag(40)) << "no trigger";
}

TEST_F(SatanBattleEventsCommandTest, TheBannerCountsItsFramesAndMarksTheCommanderOnlyWithAText) {
  // The effect pool is shared by the whole process. Emptying it first makes the new mark land in
  // slot 0, and emptying it at the end leaves nothing for later tests.
  EffectClearAll();
  PlaceCommander(100.0f, 60.0f);
  Run(0, 6, "", "Stage 1");
  EXPECT_EQ(battle_->bannerFrames, 80);
  const EffectSlot& mark = EffectSlotAt(0);
  ASSERT_EQ(mark.active, 1);
  EXPECT_EQ(mark.type, 109);
  EXPECT_FLOAT_EQ(mark.x, 100.0f);
  EXPECT_FLOAT_EQ(mark.z, 50.0f);
  EXPECT_EQ(mark.world, 1);
  Run(0, 6, "", "");
  EXPECT_EQ(battle_->bannerFrames, -1) << "no text, no banner";
  // The first mark still fills slot 0, so a second one would have appeared in slot 1.
  EXPECT_EQ(EffectSlotAt(1).active, 0);
  EffectClearAll();
}

TEST_F(SatanBattleEventsCommandTest, TheEffectCommandPlacesItsEffectInTheWorldUnlessTheCameraIsOff) {
  EffectClearAll();
  // The parameter is the effect's type, the first text its x_y position, and the third and fourth
  // texts become p1 and p2. The second command differs by "CAMERA_OFF", which clears the world
  // mark of slot 1.
  Run(1, 12, "40_50", "", "1.5", "2");
  Run(1, 13, "7_8", "CAMERA_OFF");
  const EffectSlot& world = EffectSlotAt(0);
  EXPECT_EQ(world.type, 12);
  EXPECT_FLOAT_EQ(world.x, 40.0f);
  EXPECT_FLOAT_EQ(world.y, 50.0f);
  EXPECT_EQ(world.group, 2);
  EXPECT_FLOAT_EQ(world.p1, 1.5f);
  EXPECT_FLOAT_EQ(world.p2, 2.0f);
  EXPECT_EQ(world.world, 1);
  EXPECT_EQ(EffectSlotAt(1).world, 0);
  EffectClearAll();
}

TEST_F(SatanBattleEventsCommandTest, TheFadeCommandFadesInOrOutInTheColourGiven) {
  Run(16, 0, "255_0_0", "20");
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeIn);
  // The text gives red, green, blue and alpha, but the stored colour has alpha in the top byte.
  EXPECT_EQ(FadeLayer()->currentColour, 0xFFFF0000u) << "from the colour, a missing alpha counting as 255";
  Run(16, 1, "0_0_0_255", "20");
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeOut);
  // Reset by hand, as the fade-out above would otherwise still be showing.
  FadeLayer()->fadeType = CPostSeq::kFadeNone;
  Run(16, 2, "0_0_0_255", "20");
  EXPECT_EQ(FadeLayer()->fadeType, CPostSeq::kFadeNone) << "another parameter fades nothing";
}

}  // namespace
