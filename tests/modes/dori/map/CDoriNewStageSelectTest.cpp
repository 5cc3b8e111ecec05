// The world map under a seated quest root: a hop of fifteen frames and its saved cursor, the panels it opens and what they lead to, and the information box kept away from the hero.
#include "modes/dori/map/CDoriNewStageSelect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "modes/dori/CDoriStatusWindow.h"
#include "modes/dori/map/WorldMapRoutes.h"
#include "modes/dori/menu/ReadyStage.h"
#include "modes/dori/menu/StageBaseInfo.h"
#include "modes/dori/menu/StageSystemMenu.h"
#include "runtime/save/SaveData.h"
#include "runtime/scene/CPostSeq.h"
#include "tests/modes/dori/DefaultKeys.h"
#include "tests/modes/dori/root/RootFixture.h"
#include "tests/support/ScreenTexts.h"
#include "tools/writers/MapSettingWriter.h"
#include "tools/writers/ResultListWriter.h"
#include "world/chars/CCharDori.h"

namespace {

using testkeys::kDecide;
using testkeys::kDown;
using testkeys::kLeaderboard;
using testkeys::kLeft;
using testkeys::kPause;
using testkeys::kRight;
using testkeys::kUp;

// Stages 0-2 in a row: 0 and 1 opened with the route between them open from
// 0; stage 2 lies far to the right, so standing on it puts the hero on the
// right half of the screen.
class WorldMapTest : public roottest::PlayedSceneFixture {
 protected:
  WorldMapTest() {
    hgtools::MapSettingWriter stages;
    Add(stages, 0, "r_1", "40_60_0", 1);
    Add(stages, 1, "l_0|r_2", "88_60_0", 2);
    Add(stages, 2, "l_1", "400_300_0", -1);
    hgtools::ResultListWriter results;
    hgtools::ResultListWriter::SetGradeTitles(results.Add(0, {1, 2, 3, 4, 5}), {"S", "A", "B", "C", "D"});
    GlobalTables({{"mapsetting", stages.Bytes()}, {"DoriResultList", results.Bytes()}});
    root_ = SeatRoot(CDoriNewStageSelect::kSceneId);
    root_->ReloadTables();
    Save().stages[0].equipmentMarker = -1;
    Save().stages[0].routes = 1;
    Save().stages[1].equipmentMarker = -1;
    Save().stages[2].equipmentMarker = -1;
  }
  ~WorldMapTest() override {
    Layer(2).scene = nullptr;
    map_.reset();
  }
  static void Add(hgtools::MapSettingWriter& stages, int32_t id, const char* routes, const char* position,
                  int32_t next) {
    tagCscvMapSetting& record = stages.Add(id, "stage", id);
    std::snprintf(record.routes, sizeof record.routes, "%s", routes);
    std::snprintf(record.mapPosition, sizeof record.mapPosition, "%s", position);
    record.nextStageA = next;
  }
  CSeqSkeleton& PlayedScene() override { return *map_; }
  SaveData& Save() { return global_->Progress(); }

  CDoriNewStageSelect& Start() {
    map_ = std::make_unique<CDoriNewStageSelect>();
    Layer(2).scene = map_.get();
    map_->Init(1, CDoriZemra::kWorldMapControl);
    CutFade();
    return *map_;
  }
  // The fade layer is not drawn here, so its fades are cut short.
  static void CutFade() { CPostSeq::SetFade(0, CPostSeq::kFadeNone, CPostSeq::Current(), 0); }
  // The key down for one frame, then up.
  void Tap(int key) {
    Hold({key});
    Frame();
    Hold({key}, false);
  }
  Vec2 PointOf(int32_t stage) const { return map_->GetWalkerPos(stage); }

  std::unique_ptr<CDoriNewStageSelect> map_;
};

TEST_F(WorldMapTest, AHopTakesFifteenFramesAndStoresTheStageReached) {
  CDoriNewStageSelect& map = Start();
  EXPECT_EQ(map.Cursor(), 0);
  EXPECT_EQ(map.Walker().x, PointOf(0).x);
  EXPECT_EQ(map.GetRouteMask(), 2u);

  Tap(kRight);
  EXPECT_EQ(map.Mode(), CDoriNewStageSelect::kWalking);
  EXPECT_EQ(map.Cursor(), 1);
  EXPECT_EQ(Save().worldMapCursor, 1) << "written with the move";
  Hold({kLeft});
  Frames(13);
  Hold({kLeft}, false);
  EXPECT_LT(map.Walker().x, PointOf(1).x) << "still on the way after fourteen frames";
  EXPECT_EQ(map.Cursor(), 1) << "a direction during the walk does nothing";
  Frame();
  EXPECT_EQ(map.Walker().x, PointOf(1).x) << "there on the fifteenth";
  EXPECT_EQ(map.Walker().y, PointOf(1).y);
  Frame();
  EXPECT_EQ(map.Mode(), CDoriNewStageSelect::kMapControl);
  EXPECT_FALSE(map.Walking());

  // Stage 1 leads on to 2 (route not open from 1, 2 has none): refused.
  Tap(kRight);
  EXPECT_EQ(map.Mode(), CDoriNewStageSelect::kMapControl);
  EXPECT_EQ(map.Cursor(), 1);
  Tap(kLeft);
  EXPECT_EQ(map.Cursor(), 0) << "back along the route stage 0 opened";
  EXPECT_EQ(Save().worldMapCursor, 0);
}

TEST_F(WorldMapTest, ASavedCursorOutsideTheStagesStartsOnStageZero) {
  Save().worldMapCursor = 75;
  CDoriNewStageSelect& map = Start();
  EXPECT_EQ(map.Cursor(), 0);
  EXPECT_EQ(map.Walker().x, PointOf(0).x);
  EXPECT_EQ(map.Walker().y, PointOf(0).y);
}

// The box's first line shows the stage's place, its number plus one in at
// least two digits; the stage list's largest number shows as the largest place.
TEST_F(WorldMapTest, TheBoxShowsTheStagesPlaceAndTheLargestNumberAsTheLargestPlace) {
  struct Case {
    int32_t number;
    const char* ending;
  };
  const Case cases[] = {{0, " 01"}, {41, " 42"}, {INT32_MAX, " 2147483647"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    hgtools::MapSettingWriter stages;
    tagCscvMapSetting& record = stages.Add(0, "stage", c.number);
    std::snprintf(record.mapPosition, sizeof record.mapPosition, "40_60_0");
    GlobalTables({{"mapsetting", stages.Bytes()}});
    root_->ReloadTables();
    map_.reset();
    Start();
    const std::string line = hgtest::SlotText(*global_->fontDevice, 0);
    ASSERT_GE(line.size(), std::strlen(c.ending)) << line;
    EXPECT_EQ(line.substr(line.size() - std::strlen(c.ending)), c.ending) << line;
  }
}

TEST_F(WorldMapTest, DecideOpensTheReadyPanelAndStartingRequestsTheFieldWithTheStageStarted) {
  Save().worldMapCursor = 1;
  CDoriNewStageSelect& map = Start();
  Frame();
  Tap(kDecide);
  ASSERT_EQ(map.Mode(), CDoriNewStageSelect::kPanel);
  EXPECT_EQ(map.Panel(), CDoriNewStageSelect::kReadyPanel);
  EXPECT_EQ(map.Ready()->Stage(), 1);
  EXPECT_EQ(map.Info()->slideState, SlideInfoBase::kClosing) << "the box slides out";
  Frames(10);
  Tap(kDecide);  // the start row
  CutFade();
  for (int i = 0; i < 40 && Layer(2).requestedSceneId == 0; ++i) Frame();
  EXPECT_EQ(Layer(2).requestedSceneId, CDoriNewStageSelect::kFieldSceneId);
  EXPECT_EQ(Layer(2).requestInt, 0);
  EXPECT_EQ(root_->CurrentStage(), 1) << "the cursor stage started";
  EXPECT_FALSE(map.StartWithGhost());
}

TEST_F(WorldMapTest, TheReadyPanelsStatusRowOpensTheHerosWindowAndTheMapWaitsForItToClose) {
  SetDoriStatusWindowFactory(&CDoriStatusWindow::Make);
  CDoriNewStageSelect& map = Start();
  Frame();
  Tap(kDecide);
  Frames(10);
  Tap(kDown);
  Frame();
  ASSERT_EQ(map.Ready()->RowAt(map.Ready()->cursor), ReadyStage::kStatusRow);
  Tap(kDecide);
  for (int i = 0; i < 20 && map.Panel() != CDoriNewStageSelect::kStatusWindow; ++i) Frame();
  ASSERT_EQ(map.Panel(), CDoriNewStageSelect::kStatusWindow);
  EXPECT_NE(Hero().statusWindow, nullptr);
  Frames(5);
  EXPECT_EQ(map.Mode(), CDoriNewStageSelect::kPanel) << "while the window is open";
  Hero().CloseStatusWindow();
  Frame();
  EXPECT_EQ(map.Mode(), CDoriNewStageSelect::kMapControl);
  SetDoriStatusWindowFactory(nullptr);
}

TEST_F(WorldMapTest, SaveInTheSystemMenuAsksForTheSaveDialogInLayerThree) {
  CDoriNewStageSelect& map = Start();
  Frame();
  Tap(kPause);
  ASSERT_EQ(map.Mode(), CDoriNewStageSelect::kPanel);
  ASSERT_EQ(map.Panel(), CDoriNewStageSelect::kSystemMenu);
  Frames(9);
  for (int row = 0; row < 3; ++row) {
    Tap(kDown);
    Frame();
  }
  ASSERT_EQ(map.SystemMenu()->EntryAt(map.SystemMenu()->Cursor()), StageSystemMenu::kSave);
  Tap(kDecide);
  EXPECT_EQ(Layer(3).requestedSceneId, StageSystemMenu::kSaveSceneId);

  // Cancel closes the menu; the map takes its keys again and the box comes back.
  Layer(3).requestedSceneId = 0;
  Tap(6);
  Frames(9);
  EXPECT_EQ(map.Mode(), CDoriNewStageSelect::kMapControl);
  EXPECT_EQ(map.Info()->slideState, SlideInfoBase::kOpening);
}

TEST_F(WorldMapTest, TheLeaderboardKeyOpensTheBoardOfTheStageUntilItsSceneGoes) {
  CDoriNewStageSelect& map = Start();
  Frame();
  Tap(kLeaderboard);
  EXPECT_EQ(Layer(3).requestedSceneId, CDoriNewStageSelect::kLeaderboardSceneId);
  EXPECT_EQ(Layer(3).requestInt, 0);
  EXPECT_EQ(map.Panel(), CDoriNewStageSelect::kLeaderboards);
  Layer(3).currentSceneId = CDoriNewStageSelect::kLeaderboardSceneId;
  Frames(3);
  EXPECT_EQ(map.Mode(), CDoriNewStageSelect::kPanel);
  Layer(3).currentSceneId = 1;
  Frame();
  EXPECT_EQ(map.Mode(), CDoriNewStageSelect::kMapControl);
}

TEST_F(WorldMapTest, TheBoxKeepsToTheHalfOfTheScreenAwayFromTheHero) {
  CDoriNewStageSelect& map = Start();
  // The hero stands on the left half: the box leaves the left edge for the
  // right, asked after the first frame's slide.
  Frames(19);
  EXPECT_TRUE(map.Info()->rightSide);
  EXPECT_TRUE(map.Info()->AtRest());
  Save().worldMapCursor = 2;
  map_.reset();
  CDoriNewStageSelect& far = Start();
  EXPECT_GT(far.Walker().x - far.Camera().x, 640.0f);
  Frames(18);
  EXPECT_FALSE(far.Info()->rightSide) << "with the hero on the right half it stays left";
}

}  // namespace
